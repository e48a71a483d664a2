#pragma once
// A hand that swipes: each cycle it sweeps by swipeOffset in moveTime, then fades out while it
// returns to the start in another moveTime.
#include "engine/core/Core.h"
#include "game/ui/TutorialItem.h"

namespace engine {
class Image;
}

namespace Kelvo::UI {

class Tutorial_Swipe : public TutorialItem {
public:
    engine::Ref<engine::Image> hand;
    float moveTime = 0.6f;
    engine::Vector2 swipeOffset{400.f, 0.f};

    void Play() override;
    float CycleSeconds() const { return 2.f * moveTime; }

private:
    engine::Routine Loop();
    void Place(engine::Vector2 position, float alpha);
    engine::Vector2 start{};
    bool startKnown = false;
};

}  // namespace Kelvo::UI
