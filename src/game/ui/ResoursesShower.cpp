#include "game/ui/ResoursesShower.h"

#include "game/save/SLS.h"

void ResoursesShower::Init() { UpdateRes(); }

void ResoursesShower::UpdateRes() {
    const std::vector<bool>& open = SLS::Data().Game.OpenRes;
    for (size_t i = 0; i < 4; ++i) {
        Kelvo::UI::UIForm* form = i < res.size() ? res[i].get() : nullptr;
        if (!form) continue;
        // A record read from an older text may hold fewer flags: a missing flag reads as locked.
        if (i < open.size() && open[i]) form->Show();
        else form->Hide();
    }
}
