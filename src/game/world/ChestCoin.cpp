#include "game/save/RecordLimits.h"
#include "game/world/ChestCoin.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/Player.h"
#include "game/world/GameScene.h"
#include "game/world/ThrownBody.h"
#include "game/save/GameData.h"
#include "game/world/WorldLinks.h"

using engine::Vector3;

namespace {
constexpr float kSpread = 0.3f;
constexpr float kSideForce = 50.f;
constexpr float kSideRange = 3.f;
constexpr float kLiftForce = 500.f;
}  // namespace

void ChestCoin::Update() {
    f += engine::Time::deltaTime();
    if (f <= kHomingDelay) return;
    GameScene* scene = WorldLinks::Scene();
    if (!scene || !scene->Player) return;
    if (!homing_) StartHoming();
    engine::Transform* t = transform();
    const Vector3 target = scene->Player->transform()->position();
    t->SetPosition(Vector3::MoveTowards(t->position(), target, kSpeed * engine::Time::deltaTime()));
    if (Vector3::Distance(t->position(), target) >= kReach) return;
    GameData& g = WorldLinks::Game();
    g.Coins.SetValue(record_limits::Add(g.Coins.Value(), kValue));
    engine::Destroy(gameObject());
}

void ChestCoin::StartHoming() {
    homing_ = true;
    // Visited in place: coins start homing one by one, in play, and need no list for it.
    gameObject()->ForEachComponent<engine::Collider>([](engine::Collider* c) { c->isTrigger = true; });
    // The flight is driven from here: left dynamic, the body would keep falling under gravity
    // through the ground it no longer touches and outrun the homing.
    if (auto* rb = GetComponent<engine::Rigidbody>()) {
        rb->isKinematic = true;
        rb->SetVelocity({});
    }
}

int ChestCoin::Throw(const engine::Prefab& coin, engine::Transform* spawnPoint, int cost) {
    if (cost < kValue || !spawnPoint) return 0;
    const int count = cost / kValue;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* c = engine::Instantiate(coin, spawnPoint->position() + ThrownBody::RandomOffset(kSpread));
        if (!c) continue;
        const float u = engine::Random::Range(-kSideRange, kSideRange);
        const float w = engine::Random::Range(-kSideRange, kSideRange);
        ThrownBody::Throw(c, Vector3(u * kSideForce, kLiftForce, w * kSideForce));
    }
    return count;
}
