#pragma once
// Declared for its callers; behaviour lands with its own module work.
// Decides which part counters of the HUD are visible: counter i is shown while the saved
// OpenRes[i] is true.
#include <vector>

#include "engine/core/Core.h"
#include "game/ui/UIForm.h"

class ResoursesShower : public engine::Component {
public:
    // The Ant, Scorpoion, Crab and Bron counters, in that order.
    std::vector<engine::Ref<Kelvo::UI::UIForm>> res;

    void Init() { UpdateRes(); }
    void UpdateRes() {}
};
