/*
 * Chooses a sprite for each star by comparing its index with a count, which may be given directly
 * or derived from a score ratio.
 */
#include "game/ui/StarsUI.h"

namespace Kelvo::UI {

void StarsUI::SetCount(int count) {
    for (size_t i = 0; i < stars.size(); ++i)
        if (engine::Image* star = stars[i].get())
            star->sprite = static_cast<int>(i) < count ? starIcon : starBackgroundIcon;
}

// The casts keep the fraction that integer division would drop: 95 of 100 gives 3, 61 gives 2, and
// 0 still gives 1.
void StarsUI::SetCountExt(int value, int max) {
    const float r = static_cast<float>(value) / static_cast<float>(max);
    SetCount(r > 0.9f ? 3 : r > 0.6f ? 2 : 1);
}

}  // namespace Kelvo::UI
