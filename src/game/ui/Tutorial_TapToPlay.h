#pragma once
// A hand that taps: each cycle it presses down (moveTime), then lifts while a circle ripples out
// from the tap point, growing and fading (moveTime), and rests (interval).
#include "engine/core/Core.h"
#include "game/ui/TutorialItem.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace Kelvo::UI {

class Tutorial_TapToPlay : public TutorialItem {
public:
    static constexpr float kPressedScale = 0.8f;

    engine::Ref<engine::RectTransform> hand;
    engine::Ref<engine::Image> circle;
    float moveTime = 0.3f;
    float interval = 0.6f;

    void Play() override;
    float CycleSeconds() const { return 2.f * moveTime + interval; }

private:
    engine::Routine Loop();
    void SetHandScale(float scale);
    void SetCircle(float scale, float alpha);
};

}  // namespace Kelvo::UI
