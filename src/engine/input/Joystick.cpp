/*
 * With followPointer set, Update grabs the stick on a press, feeds the offset from the press point
 * to SetInput while held, and centres it on release.
 */
#include "engine/input/Joystick.h"

#include <cmath>

#include "engine/input/Input.h"

namespace engine {

void Joystick::SetInput(float h, float v) {
    if (!std::isfinite(h)) h = 0.f;
    if (!std::isfinite(v)) v = 0.f;
    Vector2 in{h, v};
    const float m = in.magnitude();
    // Only longer input is scaled: (3, 4) has length 5 and becomes (0.6, 0.8), while (0.3, 0.4)
    // stays.
    input_ = m > 1.f ? in / m : in;
}

Vector2 Joystick::Filtered() const { return input_.magnitude() < deadZone ? Vector2::zero() : input_; }

void Joystick::Update() {
    if (!followPointer) return;
    const Vector3 p3 = Input::mousePosition();
    const Vector2 p{p3.x, p3.y};
    const bool inArea = activeArea.width <= 0.f || activeArea.height <= 0.f || activeArea.Contains(p);
    if (Input::GetMouseButtonDown(0) && inArea) {
        grabbed_ = true;
        origin_ = p;
    }
    if (grabbed_ && Input::GetMouseButton(0)) {
        // A drag of 75 pixels with a range of 150 gives 0.5.
        const Vector2 d = (p - origin_) / (handleRange > 0.f ? handleRange : 1.f);
        SetInput(d.x, d.y);
    }
    if (grabbed_ && (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0))) {
        grabbed_ = false;
        ResetInput();
    }
}

void Joystick::OnDisable() {
    grabbed_ = false;
    ResetInput();
}

}  // namespace engine
