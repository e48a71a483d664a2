#pragma once
// A rewarded offer with a decline button that appears only a while after the panel is shown
// (the chest panel in game time, the death panel in real time because the game is paused under
// it). Hiding the panel hides the button again and cancels a wait still running.
#include "engine/core/Core.h"
#include "game/ui/RewardedPanel.h"

class DeclinablePanel : public RewardedPanel {
public:
    static constexpr float kDeclineDelay = 2.f;

    // The decline button's object.
    engine::Ref<engine::GameObject> noThanks;

    void ShowInternal() override;
    void HideInternal() override;

protected:
    explicit DeclinablePanel(bool realTime) : realTime_(realTime) {}

private:
    engine::Routine ShowNoThanks();

    bool realTime_;
    engine::RoutineHandle wait_;
};
