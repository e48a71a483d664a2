/*
 * Sweeps the hand out at full opacity and brings it back while it fades, in one endless routine.
 * Play does nothing beyond showing the form when there is no hand.
 */
#include "game/ui/Tutorial_Swipe.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/util/Extensions.h"

namespace Kelvo::UI {

void Tutorial_Swipe::Play() {
    Show();
    engine::RectTransform* rt = hand ? hand->rectTransform() : nullptr;
    if (!rt) return;
    // Kept from the first play, so that replaying in mid-swipe does not make the current position
    // the new start.
    if (!startKnown) {
        start = rt->anchoredPosition();
        startKnown = true;
    }
    StopAllRoutines();
    StartRoutine(Loop());
}

void Tutorial_Swipe::Place(engine::Vector2 position, float alpha) {
    engine::RectTransform* rt = hand ? hand->rectTransform() : nullptr;
    if (!rt) return;
    rt->SetAnchoredPosition(position);
    hand->color = Extensions::WithAlpha(hand->color, alpha);
}

engine::Routine Tutorial_Swipe::Loop() {
    const engine::Vector2 end = start + swipeOffset;
    auto sweep = [this, end](float k) { Place(engine::Vector2::Lerp(start, end, k), 1.f); };
    // With the default offset, a quarter of the way back the hand is 300 units from the start with
    // alpha 0.75. It reaches the start fully transparent, and the next sweep restores alpha 1
    // there.
    auto back = [this, end](float k) { Place(engine::Vector2::Lerp(end, start, k), 1.f - k); };
    for (;;) {
        for (Progress p(moveTime); p.Running(); co_await engine::NextFrame()) sweep(p.k());
        sweep(1.f);
        for (Progress p(moveTime); p.Running(); co_await engine::NextFrame()) back(p.k());
        back(1.f);
    }
}

}  // namespace Kelvo::UI
