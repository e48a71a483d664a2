/*
 * Moves a number toward a point above its start until the timed removal set in Start ends it.
 */
#include "game/world/Plus.h"

#include "engine/ui/Text.h"

void Plus::Start() {
    start = transform()->position();
    started_ = true;
    engine::Destroy(gameObject(), speed / kLifeDivisor);
}

void Plus::StartMove(const std::string& s, bool /*active*/) {
    if (text) text->text = s;
    StartRoutine(Up());
}

engine::Vector3 Plus::Target() const { return start + transform()->up() * (offset + kRise); }

engine::Routine Plus::Up() {
    if (!started_) start = transform()->position();
    for (;;) {
        // A speed of 0 or less gives 1, a jump straight to the target. At speed 10 a 0.02 s frame
        // closes 0.002 of the gap.
        const float k = speed > 0.f ? engine::Mathf::Clamp01(engine::Time::deltaTime() / speed) : 1.f;
        const engine::Vector3 pos = transform()->position();
        transform()->SetPosition(pos + (Target() - pos) * k);
        co_await engine::NextFrame();
    }
}
