#pragma once
// The chest of an arena wave. It registers as the level's current chest when its wave object is
// switched on, lights its arrow when the wave's kills are complete, and offers the chest panel to
// the monster body once the wave is complete. The panel's choice sets the multiplier; the opening
// clip's "Open" event then multiplies `cost` in place, throws cost / 5 coins and sends the game on
// to the next wave (GameScene::TeleportNewZone).
//
// States: closed -> ready (wave complete, arrow) -> opening (isOpen, "State" 1) -> opened.
// Switching the chest off (its wave object goes off) closes it again.
#include "engine/core/Core.h"

namespace engine {
class Animator;
class Collider;
class Rigidbody;
class Text;
}  // namespace engine

class GameScene;

class Chest : public engine::Component {
public:
    static constexpr float kSlideSpeed = 20.f;

    // Ray origins of the ground search.
    engine::Ref<engine::Transform> left;
    engine::Ref<engine::Transform> right;
    engine::Ref<engine::Transform> midle;
    // Made dynamic when the ground search ends.
    engine::Ref<engine::Rigidbody> rb;
    // Coin thrown out on opening (a template with a ChestCoin and a Rigidbody).
    engine::Prefab coin;
    engine::Ref<engine::Transform> spawnPoint;
    // Coins in the chest; multiplied in place when the chest opens.
    int cost = 0;
    // "State": 1 = opening, 0 = closed.
    engine::Ref<engine::Animator> animator;
    // Shows cost.
    engine::Ref<engine::Text> text;
    // Shown when the wave is complete.
    engine::Ref<engine::GameObject> arrow;
    // Multiplier chosen in the panel.
    int index = 1;
    bool isOpen = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // The wave's kills are complete: lights the arrow, only while the chest's wave is the
    // current one (its object switched on).
    void Finish();
    // The panel's choice: open with multiplier i.
    void OpenPanel(int i);
    // End of the opening clip: throw the coins and go on.
    void Open();
    void MOveToBase();
    // Ground search: slides toward GameScene::CenterArea until all three rays hit "Ground",
    // then lets the body fall. Not started by the game itself.
    engine::Routine Find();

private:
    int GroundHits() const;

    // FinishWaveComplite is joined at every enable and left only on removal; the count lets the
    // removal leave it as often as it was joined.
    engine::Ref<GameScene> subscribed_;
    int subscriptions_ = 0;
    // The coins of this opening were thrown (an "Open" event repeated by the clip is ignored).
    bool thrown_ = false;
};
