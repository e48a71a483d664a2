#pragma once
// Decides which part counters of the HUD are visible: counter i (Ant, Scorpoion, Crab, Bron) is
// shown while the saved OpenRes[i] is true and hidden otherwise.
#include <vector>

#include "engine/core/Core.h"
#include "game/ui/UIForm.h"

class ResoursesShower : public engine::Component {
public:
    // The Ant, Scorpoion, Crab and Bron counters, in that order.
    std::vector<engine::Ref<Kelvo::UI::UIForm>> res;

    // Called by the UI root's initialisation.
    void Init();
    // Also called by a reception point when it opens.
    void UpdateRes();
};
