#pragma once
// Declared for its callers; behaviour lands with its own module work.
// One of the two animated doors of the base: the farm door and the arena door (id 1). Opening the
// arena door reports a stage start.
#include "engine/core/Core.h"

namespace engine {
class Animator;
}  // namespace engine

class Door : public engine::Component {
public:
    // "state": 1 = open, 2 = closed.
    engine::Ref<engine::Animator> animator;
    // Optional indicator shown while the arena door is open.
    engine::Ref<engine::GameObject> arrow;
    // 1 marks the arena door.
    int id = 0;

    void Open() {}
    void Close() {}
    void FinishOpen() {}
};
