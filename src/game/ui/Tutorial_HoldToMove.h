#pragma once
// A hand that shows "press, drag, let go": each cycle it presses (pressTime), drags by
// moveOffset (moveTime), releases (pressTime), glides back (moveTime) and rests (interval), so a
// cycle lasts 2 x moveTime + 2 x pressTime + interval.
#include "engine/core/Core.h"
#include "game/ui/TutorialItem.h"

namespace engine {
class RectTransform;
}

namespace Kelvo::UI {

class Tutorial_HoldToMove : public TutorialItem {
public:
    static constexpr float kPressedScale = 0.8f;

    engine::Ref<engine::RectTransform> hand;
    float moveTime = 0.5f;
    float pressTime = 0.2f;
    float interval = 0.5f;
    // How far one drag takes the hand, in canvas units.
    engine::Vector2 moveOffset{0.f, 300.f};

    void Play() override;
    float CycleSeconds() const { return 2.f * moveTime + 2.f * pressTime + interval; }

private:
    engine::Routine Loop();
    void Place(engine::Vector2 position, float scale);
    engine::Vector2 start{};
    bool startKnown = false;
    // The place last given to the hand by this animation.
    engine::Vector2 placedAt_{};
    bool placed_ = false;
};

}  // namespace Kelvo::UI
