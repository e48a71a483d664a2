#include "game/util/CoroutineTemplate.h"

// An empty action throws when it is reached; the engine logs it and ends the routine there.

engine::Routine CoroutineTemplate::WaitAndDo(float time, Action action) {
    co_await engine::WaitSeconds(time);
    action();
}

engine::Routine CoroutineTemplate::DoAfterNextFrame(Action action) {
    co_await engine::NextFrame();
    action();
}

CoroutineItem CoroutineTemplate::WaitAndDoCoroutine(engine::Component* owner, float time, Action action) {
    return CoroutineItem(owner, [time, action = std::move(action)] { return WaitAndDo(time, action); }, true);
}

CoroutineItem CoroutineTemplate::DoAfterNextFrameCoroutine(engine::Component* owner, Action action) {
    return CoroutineItem(owner, [action = std::move(action)] { return DoAfterNextFrame(action); }, true);
}
