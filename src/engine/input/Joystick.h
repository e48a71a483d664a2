#pragma once
// The on-screen joystick: a horizontal and a vertical deflection, each from -1 to 1, with the
// pair kept inside the unit circle as a real stick is. Tests and the autoplay bot set it
// directly; with followPointer it follows the primary pointer like a floating stick: a press
// (inside activeArea, when one is given) sets the centre, dragging handleRange pixels away gives
// full deflection, and the release centres it.
#include "engine/core/Core.h"
#include "engine/render/Rect.h"

namespace engine {

class Joystick final : public Component {
public:
    float deadZone = 0.f;        // deflections shorter than this read as zero
    bool followPointer = false;
    float handleRange = 150.f;   // pixels
    Rect activeArea{};           // screen rectangle where a press grabs the stick; empty: anywhere

    float Horizontal() const { return Filtered().x; }
    float Vertical() const { return Filtered().y; }
    Vector2 Direction() const { return Filtered(); }
    bool pressed() const { return grabbed_; }

    void SetInput(float horizontal, float vertical);
    void ResetInput() { input_ = Vector2::zero(); }

    void Update() override;
    void OnDisable() override;

private:
    Vector2 Filtered() const;
    Vector2 input_{};
    Vector2 origin_{};
    bool grabbed_ = false;
};

}  // namespace engine
