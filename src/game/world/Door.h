#pragma once
// One of the two animated doors of the base: the farm door and the arena door (id 1). Opening the
// arena door starts a stage: it is reported to analytics (which also restarts the stage clock)
// with the number of the wave about to be fought, and the door's indicator is shown.
#include "engine/core/Core.h"

namespace engine {
class Animator;
}  // namespace engine

class Door : public engine::Component {
public:
    static constexpr int kArenaDoor = 1;
    static constexpr int kOpen = 1;
    static constexpr int kClosed = 2;

    // "state": 1 = open, 2 = closed.
    engine::Ref<engine::Animator> animator;
    // Optional indicator shown while the arena door is open.
    engine::Ref<engine::GameObject> arrow;
    // 1 marks the arena door.
    int id = 0;

    void Awake() override;

    void Open();
    void Close();
    // May be bound to the opening clip's end; nothing happens then.
    void FinishOpen();

private:
    void SetState(int state);
};
