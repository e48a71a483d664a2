/*
 * Drives the hand's size and the circle's size and alpha from one endless routine. The hand
 * shrinks first, then grows back together with the ripple, and the pause that follows has the hand
 * at full size and the circle transparent.
 */
#include "game/ui/Tutorial_TapToPlay.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/util/Extensions.h"

namespace Kelvo::UI {

void Tutorial_TapToPlay::Play() {
    Show();
    // A replay replaces the running loop; two at once would write conflicting sizes.
    StopAllRoutines();
    StartRoutine(Loop());
}

void Tutorial_TapToPlay::SetHandScale(float scale) {
    if (hand) hand->transform()->SetLocalScale({scale, scale, 1.f});
}

void Tutorial_TapToPlay::SetCircle(float scale, float alpha) {
    if (!circle) return;
    circle->transform()->SetLocalScale({scale, scale, 1.f});
    circle->color = Extensions::WithAlpha(circle->color, alpha);
}

engine::Routine Tutorial_TapToPlay::Loop() {
    auto press = [this](float k) { SetHandScale(1.f + (kPressedScale - 1.f) * k); };
    auto ripple = [this](float k) {
        SetHandScale(kPressedScale + (1.f - kPressedScale) * k);
        // At k = 0.25 the circle has scale 0.25 and alpha 0.75, while the hand is at 0.85.
        SetCircle(k, 1.f - k);
    };
    for (;;) {
        // Hides the circle during the press, including one left half grown by a loop that was
        // stopped.
        SetCircle(0.f, 0.f);
        for (Progress p(moveTime); p.Running(); co_await engine::NextFrame()) press(p.k());
        press(1.f);
        for (Progress p(moveTime); p.Running(); co_await engine::NextFrame()) ripple(p.k());
        ripple(1.f);
        co_await engine::WaitSeconds(interval);
    }
}

}  // namespace Kelvo::UI
