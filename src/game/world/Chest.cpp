/*
 * Ties one chest to the scene's wave events and turns the panel's choice into thrown coins and a
 * new wave. Control runs through the animator: OpenPanel stores the multiplier and sets "State",
 * and the payout waits for the clip's "Open" event, which Awake binds to Open(). Two flags guard
 * that path: isOpen stops the trigger offering the panel again, and thrown_ stops a second payout.
 * OnDisable clears both.
 */
#include "game/world/Chest.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerBodyMonster.h"
#include "game/services/DebugZorp.h"
#include "game/world/ChestCoin.h"
#include "game/world/ChestPanel.h"
#include "game/world/GamePanels.h"
#include "game/world/GameScene.h"
#include "game/world/WorldLinks.h"

using engine::Vector3;

namespace {
constexpr int kOpening = 1;
constexpr int kClosed = 0;
constexpr int kRays = 3;
}  // namespace

void Chest::Awake() {
    if (animator) animator->On("Open", this, [this] { Open(); });
}

void Chest::OnEnable() {
    if (text) text->text = std::to_string(cost);
    GameScene* scene = WorldLinks::Scene();
    if (!scene) return;
    scene->Chest = this;
    // The count belongs to one scene object, so it restarts from zero when the chest meets a
    // different one.
    if (subscribed_.get() != scene) {
        subscribed_ = scene;
        subscriptions_ = 0;
    }
    scene->FinishWaveComplite.Subscribe(this, &Chest::Finish);
    ++subscriptions_;
}

void Chest::OnDisable() {
    if (animator) animator->SetInteger("State", kClosed);
    isOpen = false;
    // Closed again means without its arrow: when the waves come round to this chest once more,
    // it lights up only when that wave is complete.
    if (arrow) arrow->SetActive(false);
    thrown_ = false;
}

void Chest::OnDestroy() {
    if (GameScene* scene = subscribed_.get())
        for (; subscriptions_ > 0; --subscriptions_) scene->FinishWaveComplite.Unsubscribe(this, &Chest::Finish);
}

void Chest::Finish() {
    // A chest stays subscribed while its wave object is off; only the chest of the current wave
    // (the one switched on) answers, so a later wave's completion never lights it in advance.
    if (!isActiveAndEnabled()) return;
    if (arrow) arrow->SetActive(true);
}

void Chest::OnTriggerEnter(engine::Collider* other) {
    if (!WorldLinks::Carried<PlayerBodyMonster>(other)) return;
    GameScene* scene = WorldLinks::Scene();
    if (!scene || !scene->FinishWave || isOpen) return;
    GamePanels::Show(GamePanels::Chest());
}

void Chest::OpenPanel(int i) {
    index = i;
    if (animator) animator->SetInteger("State", kOpening);
    isOpen = true;
    // Rearmed here so that the "Open" event of this opening is accepted.
    thrown_ = false;
}

void Chest::Open() {
    if (thrown_) return;
    thrown_ = true;
    // With cost 50 and index 3, cost becomes 150 and 150 / 5 = 30 coins are thrown. The flag is
    // already set, so a repeated event cannot multiply again.
    cost *= index;
    ChestCoin::Throw(coin, spawnPoint ? spawnPoint.get() : transform(), cost);
    MOveToBase();
}

void Chest::MOveToBase() {
    if (GameScene* scene = WorldLinks::Scene()) scene->TeleportNewZone();
}

// Casts one ray straight down from each origin and counts those that meet the "Ground" layer. An
// unset origin counts as a miss, and Find ends only on three hits.
int Chest::GroundHits() const {
    const engine::Ref<engine::Transform> origins[kRays] = {left, right, midle};
    const uint32_t ground = engine::LayerMask::GetMask(std::string("Ground"));
    int hits = 0;
    for (int i = 0; i < kRays; ++i) {
        if (!origins[i]) continue;
        auto hit = engine::Physics::Raycast(origins[i]->position(), Vector3::down(), engine::Physics::Infinity, ground);
        if (!hit) continue;
        ++hits;
        DebugZorp::Massage(engine::LayerMask::LayerToName(hit->collider->gameObject()->layer) + " " +
                           std::to_string(i + 1));
    }
    return hits;
}

engine::Routine Chest::Find() {
    for (;;) {
        const int hits = GroundHits();
        GameScene* scene = WorldLinks::Scene();
        if (scene && scene->CenterArea) {
            engine::Transform* t = transform();
            Vector3 target = scene->CenterArea->position();
            // Keeping the chest's own height makes the slide horizontal.
            target.y = t->position().y;
            t->SetPosition(Vector3::MoveTowards(t->position(), target, kSlideSpeed * engine::Time::deltaTime()));
        }
        co_await engine::NextFrame();
        // The hits were taken before this frame's slide, so the chest moves one more step before
        // its body is released.
        if (hits >= kRays) break;
    }
    if (rb) rb->isKinematic = false;
}
