#pragma once
// A resource box of the base, switched on by the BoxSpawner. The player standing at it is offered
// (ResouresChestPanel) dropParts parts of kind curentRes for a rewarded advertisement; a granted
// reward plays the opening clip, whose "FinishOpen" event throws the parts (ordinary FarmPart
// pickups), and 3 s later the box closes and switches itself off until the spawner's next tick.
#include <vector>

#include "engine/core/Core.h"
#include "game/save/GameTypes.h"
#include "game/world/PlayerTrigger.h"

namespace engine {
class Animator;
}  // namespace engine

class ResoursesChest : public PlayerTrigger {
public:
    static constexpr float kCloseDelay = 3.f;

    // Kind of the parts inside; indexes parts and the panel's sprites.
    ResType curentRes = ResType::Ant;
    // Part templates (each with a FarmPart and a Rigidbody), indexed by ResType value.
    std::vector<engine::Prefab> parts;
    engine::Ref<engine::Transform> spawnPoint;
    // "State": 1 = opening, 0 = closed.
    engine::Ref<engine::Animator> animator;
    // Number of parts given.
    int dropParts = 0;
    bool isOpen = false;

    void Awake() override;

    // A granted reward: hide the offer and play the opening clip.
    void Open();
    // End of the opening clip: throw the parts, then close.
    void FinishOpen();
    engine::Routine Close();

protected:
    void OnPlayerEnter(Player& player) override;
    void OnPlayerExit(Player& player) override;

private:
    void ThrowPart(const engine::Prefab& part, engine::Transform* from);
};
