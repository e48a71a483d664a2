/*
 * Wraps the base form: the animator flag goes on after the show and off before the base hide.
 */
#include "game/ui/Tutorial_Animated.h"

namespace Kelvo::UI {

void Tutorial_Animated::Play() {
    Show();
    if (animator) animator->SetBool(kPlayParameter, true);
}

void Tutorial_Animated::HideInternal() {
    if (animator) animator->SetBool(kPlayParameter, false);
    TutorialItem::HideInternal();
}

}  // namespace Kelvo::UI
