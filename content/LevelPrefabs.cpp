/*
 * Describes the level's small spawnable objects as Prefab values, each a name paired with a
 * function that fits out the object it is handed. Calling a factory therefore builds no object;
 * the components are added when that function runs. The functions capture colours and kinds by
 * value, so a prefab can outlive the call that made it. Pickups and coins share ThrownBall,
 * numbers share FloatingNumber and one-off effects share OneOffEffect, so a change in one of those
 * helpers reaches every template built on it.
 */
#include "content/LevelPrefabs.h"

#include "content/DesignValues.h"
#include "content/GameLayers.h"
#include "content/SceneKit.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/monsters/EnemyBullet.h"
#include "game/world/AutoDestroy.h"
#include "game/world/ChestCoin.h"
#include "game/world/Coin.h"
#include "game/world/FarmPart.h"
#include "game/world/Money.h"
#include "game/world/Plus.h"

using namespace engine;

namespace {

const Color kGold{1.f, 0.82f, 0.15f, 1.f};

// The label starts empty and is handed to Plus, so the spawner has to supply the number through
// that component. The three public variants differ in name and colour alone.
Prefab FloatingNumber(const char* name, Color color) {
    return Prefab{name, [color](GameObject& go) {
                      auto* plus = go.AddComponent<Plus>();
                      plus->offset = LevelPrefabs::kPlusOffset;
                      plus->speed = LevelPrefabs::kPlusSpeed;
                      GameObject* canvas = SceneKit::WorldCanvas(go, "Canvas", {}, {1.5f, 0.6f});
                      Text* text = SceneKit::Label(*canvas, "Text", "", 28);
                      text->color = color;
                      plus->text = text;
                  }};
}

// A small ball that is thrown, bounces on the ground and passes through characters.
Rigidbody* ThrownBall(GameObject& go, float radius, Color color) {
    // The collider is solid and not a trigger, so passing through characters depends on the
    // collision rules of this layer.
    go.layer = GameLayers::kPickup;
    auto* rb = go.AddComponent<Rigidbody>();
    rb->mass = LevelPrefabs::kPickupMass;
    auto* ball = go.AddComponent<SphereCollider>();
    ball->radius = radius;
    SceneKit::Ball(&go, radius, color);
    return rb;
}

Prefab OneOffEffect(const char* name, Color color) {
    return Prefab{name, [color](GameObject& go) {
                      SceneKit::Effect(&go, LevelPrefabs::kEffectSeconds, false, true);
                      SceneKit::Ball(&go, 0.3f, color);
                      go.AddComponent<AutoDestroy>()->sec = LevelPrefabs::kEffectSeconds;
                  }};
}

}  // namespace

// There is no default case, so a compiler can warn when a new kind is left out. Null, and any
// number cast to a kind that matches no case, ends up white.
Color LevelPrefabs::KindColor(ResType kind) {
    switch (kind) {
        case ResType::Ant: return {0.45f, 0.25f, 0.6f, 1.f};
        case ResType::Scorpoion: return {0.95f, 0.55f, 0.1f, 1.f};
        case ResType::Crab: return {0.9f, 0.2f, 0.2f, 1.f};
        case ResType::Bron: return {0.1f, 0.7f, 0.65f, 1.f};
        case ResType::Coin: return kGold;
        case ResType::Null: break;
    }
    return Color::white();
}

// Returns string literals, so the pointer stays valid for the whole run. The text becomes part of
// object names such as "Part_Ant", so changing a spelling renames those objects too.
const char* LevelPrefabs::KindName(ResType kind) {
    switch (kind) {
        case ResType::Ant: return "Ant";
        case ResType::Scorpoion: return "Scorpoion";
        case ResType::Crab: return "Crab";
        case ResType::Bron: return "Bron";
        case ResType::Coin: return "Coin";
        case ResType::Null: break;
    }
    return "Null";
}

Prefab LevelPrefabs::PlusPlayer() { return FloatingNumber("PlusPlayer", {1.f, 0.25f, 0.25f, 1.f}); }
Prefab LevelPrefabs::PlusEnemy() { return FloatingNumber("PlusEnemy", Color::white()); }
Prefab LevelPrefabs::PlusPlayeHp() { return FloatingNumber("PlusPlayeHp", {0.3f, 1.f, 0.35f, 1.f}); }

Prefab LevelPrefabs::Part(ResType kind) {
    return Prefab{std::string("Part_") + KindName(kind), [kind](GameObject& go) {
                      ThrownBall(go, kPartRadius, KindColor(kind));
                      go.AddComponent<FarmPart>()->type = kind;
                  }};
}

// The same ball as Part but without FarmPart, so it looks like a pickup and lacks the pickup's
// behaviour.
Prefab LevelPrefabs::PartVisual(ResType kind) {
    return Prefab{std::string("PartVisual_") + KindName(kind),
                  [kind](GameObject& go) { ThrownBall(go, kPartRadius, KindColor(kind)); }};
}

Prefab LevelPrefabs::FlyingCoin() {
    return Prefab{"Coin", [](GameObject& go) {
                      ThrownBall(go, kCoinRadius, kGold);
                      go.AddComponent<Coin>();
                  }};
}

Prefab LevelPrefabs::ChestCoin() {
    return Prefab{"ChestCoin", [](GameObject& go) {
                      ThrownBall(go, kCoinRadius, kGold);
                      // The leading :: is needed because inside this class ChestCoin names the
                      // factory method, not the component.
                      go.AddComponent<::ChestCoin>();
                  }};
}

Prefab LevelPrefabs::MoneyDrop() {
    return Prefab{"Money", [](GameObject& go) {
                      // Raised by half its height of 0.6, so the pill rests on the object's origin
                      // instead of sinking into the ground.
                      SceneKit::Pill(&go, 0.3f, 0.6f, kGold, {0, 0.3f, 0});
                      go.AddComponent<Money>();
                  }};
}

Prefab LevelPrefabs::Bullet() {
    return Prefab{"Bullet", [](GameObject& go) {
                      auto* rb = go.AddComponent<Rigidbody>();
                      // Without gravity the bullet flies straight. At mass 1 an impulse changes
                      // its speed by the impulse's own number, so another mass would alter what
                      // bulletForce means.
                      rb->useGravity = false;
                      rb->mass = 1.f;
                      SceneKit::TriggerBall(&go, 0.2f);
                      SceneKit::Ball(&go, 0.2f, {1.f, 0.9f, 0.3f, 1.f});
                      auto* bullet = go.AddComponent<EnemyBullet>();
                      bullet->rb = rb;
                      // Read when the bullet is built, not when the prefab is made, so it uses the
                      // design values current at that moment.
                      bullet->speed = DesignValues::Current().bulletForce;
                      go.AddComponent<AutoDestroy>()->sec = kBulletLifetime;
                  }};
}

Prefab LevelPrefabs::HitEffect() { return OneOffEffect("HitEffect", {1.f, 1.f, 0.6f, 0.8f}); }
Prefab LevelPrefabs::TeleportEffect() { return OneOffEffect("Teleport", {0.4f, 0.7f, 1.f, 0.8f}); }
