#pragma once
// One wave slot of the stage track.
#include "engine/core/Core.h"

class StageIcon : public engine::Component {
public:
    // Marks the current wave.
    engine::Ref<engine::GameObject> Curent;
    // Marks a wave already passed.
    engine::Ref<engine::GameObject> Next;
    // Marks the boss wave.
    engine::Ref<engine::GameObject> Boss;
};
