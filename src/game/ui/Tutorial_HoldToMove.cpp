/*
 * Animates the hand with one endless routine that runs press, drag, release and glide back in
 * turn. Every phase goes through Place, which remembers the last position and skips writes that
 * would change nothing.
 */
#include "game/ui/Tutorial_HoldToMove.h"

#include "engine/ui/RectTransform.h"
#include "game/util/Extensions.h"

namespace Kelvo::UI {

void Tutorial_HoldToMove::Play() {
    Show();
    if (!hand) return;
    // The rest position is read once. A replay during a drag would otherwise take the moved
    // position as the start and shift the whole gesture.
    if (!startKnown) {
        start = hand->anchoredPosition();
        startKnown = true;
    }
    // Ends the loop of an earlier play, since two loops would both move the hand. Clearing placed_
    // then forces the first Place to write the position, whatever moved the hand meanwhile.
    StopAllRoutines();
    placed_ = false;
    StartRoutine(Loop());
}

void Tutorial_HoldToMove::Place(engine::Vector2 position, float scale) {
    if (!hand) return;
    // Each phase of the cycle changes either the place or the size while the other holds: a
    // write of the value already there would only make the interface lay itself out again.
    if (!placed_ || !Extensions::SameBits(position, placedAt_)) {
        hand->SetAnchoredPosition(position);
        placedAt_ = position;
        placed_ = true;
    }
    engine::Transform* t = hand->transform();
    const engine::Vector3 size{scale, scale, 1.f};
    if (!Extensions::SameBits(t->localScale(), size)) t->SetLocalScale(size);
}

engine::Routine Tutorial_HoldToMove::Loop() {
    const engine::Vector2 end = start + moveOffset;
    // Maps progress 0 to 1 onto scale 1 to 0.8: halfway, 1 - 0.2 x 0.5 = 0.9.
    auto press = [this](float k) { Place(start, 1.f + (kPressedScale - 1.f) * k); };
    auto drag = [this, end](float k) { Place(engine::Vector2::Lerp(start, end, k), kPressedScale); };
    auto release = [this, end](float k) { Place(end, kPressedScale + (1.f - kPressedScale) * k); };
    auto back = [this, end](float k) { Place(engine::Vector2::Lerp(end, start, k), 1.f); };
    for (;;) {
        for (Progress p(pressTime); p.Running(); co_await engine::NextFrame()) press(p.k());
        // The timed loop can end with its last drawn step short of 1, so the end pose is set
        // explicitly. It equals the next phase's pose at 0, so the hand does not jump.
        press(1.f);
        for (Progress p(moveTime); p.Running(); co_await engine::NextFrame()) drag(p.k());
        drag(1.f);
        for (Progress p(pressTime); p.Running(); co_await engine::NextFrame()) release(p.k());
        release(1.f);
        for (Progress p(moveTime); p.Running(); co_await engine::NextFrame()) back(p.k());
        back(1.f);
        co_await engine::WaitSeconds(interval);
    }
}

}  // namespace Kelvo::UI
