#pragma once
// Base of the panels that offer something for a rewarded advertisement (gate, chest, piggy bank,
// resource box, death panel). The offer follows one pattern: ask the ads facade whether an ad is
// ready for the placement, and only then show it with a callback that learns whether the reward
// was granted. Each panel decides what the answer does and when it hides itself.
#include <functional>
#include <string>

#include "game/ui/UIForm.h"

class RewardedPanel : public Kelvo::UI::UIForm {
protected:
    // Shows the placement's rewarded advertisement if one is ready and returns true; onAnswer is
    // called once, later, with whether the reward was granted. Returns false (and never calls
    // onAnswer) when no advertisement is ready or there is no ads facade.
    static bool OfferRewarded(const std::string& placement, std::function<void(bool)> onAnswer);
};
