#pragma once
// A body part dropped by a farm monster or thrown by a resource box. It lies in the physics world
// for 1 s, then flies to the player at 10 units per second and, within 0.5, adds one part of its
// kind to the carried count. It also drives the spider and scorpion counting messages of the
// tutorial.
#include "engine/core/Core.h"
#include "game/save/GameTypes.h"

class FarmPart : public engine::Component {
public:
    // The player's transform (found at start).
    engine::Ref<engine::Transform> Player;
    // Kind of the part.
    ResType type = ResType::Ant;

    void Start() override;
    engine::Routine MoveToPlayer();
    // Makes `count` flights at once and ends them unstarted, so that their routine frames wait in
    // the engine's free lists: parts made later start their flight without taking heap memory.
    static void KeepRoutineRoom(size_t count);

private:
    void Collected();
};
