#pragma once
// The two ready-made routines the game uses: run an action after a delay of game time, or after
// the next frame. Both start at once on the owner and return the item that can stop them.
#include <functional>

#include "game/util/CoroutineItem.h"

class CoroutineTemplate {
public:
    using Action = std::function<void()>;

    static CoroutineItem WaitAndDoCoroutine(engine::Component* owner, float time, Action action);
    static CoroutineItem DoAfterNextFrameCoroutine(engine::Component* owner, Action action);

    // Waits `time` seconds of game time (frozen while the time scale is 0), then runs the action.
    static engine::Routine WaitAndDo(float time, Action action);
    // Waits one frame, then runs the action.
    static engine::Routine DoAfterNextFrame(Action action);
};
