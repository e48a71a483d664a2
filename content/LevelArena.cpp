/*
 * Turns the design table of waves into scene objects: each entry becomes an inactive wave with
 * spawn points, a chest and two crates. Build adds every wave and its kill count to GameScene in
 * the same step, so the two lists stay matched by index. Enemies are not created here, since a
 * spawn point only stores the prefab to use. Foes and chest cost come from the wave's entry, while
 * the heart's chance and healing are read from the current DesignValues.
 */
#include "content/LevelArena.h"

#include <string>

#include "content/EnemyPrefabs.h"
#include "content/GameLayers.h"
#include "content/LevelAnimators.h"
#include "content/LevelLayout.h"
#include "content/LevelNames.h"
#include "content/LevelPrefabs.h"
#include "content/SceneKit.h"
#include "engine/anim/Anim.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/monsters/RespawnPoint.h"
#include "game/world/Chest.h"
#include "game/world/DestroyObject.h"
#include "game/world/GameScene.h"
#include "game/world/Heart.h"
#include "game/world/TutorHelper.h"

using namespace engine;
using L = LevelLayout;

namespace {

const Color kChestColor{0.55f, 0.35f, 0.1f, 1.f};
const Color kCrate{0.7f, 0.55f, 0.3f, 1.f};
const Color kHeart{1.f, 0.2f, 0.35f, 1.f};
const Color kArrow{0.2f, 1.f, 0.3f, 0.9f};

// Spawn points in the order the waves use them: a ring round the arena's middle, the side near the
// arena start left free.
const Vector3 kSpawns[] = {{-10.f, 0.f, -26.f}, {10.f, 0.f, -26.f}, {-14.f, 0.f, -34.f}, {14.f, 0.f, -34.f},
                           {-8.f, 0.f, -42.f},  {8.f, 0.f, -42.f},  {-15.f, 0.f, -47.f}, {15.f, 0.f, -47.f},
                           {-4.f, 0.f, -49.f},  {4.f, 0.f, -49.f}};
const Vector3 kCrates[] = {{-16.f, 0.f, -20.f}, {16.f, 0.f, -20.f}};

Prefab Template(LevelArena::Foe f) {
    using Foe = LevelArena::Foe;
    switch (f) {
        case Foe::Melle: return EnemyPrefabs::Melle();
        case Foe::Heavy: return EnemyPrefabs::MelleNoRegdoll();
        case Foe::Shooter: return EnemyPrefabs::ShootNoRegdoll();
        case Foe::Gunner: return EnemyPrefabs::SubmachineGunner();
        case Foe::Charger: return EnemyPrefabs::Rush();
        case Foe::BossCharger: return EnemyPrefabs::Rush(EnemyPrefabs::ChargerRole::Boss);
        case Foe::LastCharger: return EnemyPrefabs::Rush(EnemyPrefabs::ChargerRole::Last);
    }
    // A foe value without a case above ends up as a melee enemy, so a newly added kind needs its
    // own case to appear as itself.
    return EnemyPrefabs::Melle();
}

}  // namespace

const std::vector<LevelArena::WaveValues>& LevelArena::Waves() { return DesignValues::Current().waves; }

void LevelArena::Build(LevelBuild& b) {
    GameScene& g = *b.scene;
    int index = 0;
    for (const WaveValues& v : Waves()) {
        g.Wave.push_back(Wave(b, index++, v));
        g.WaveCount.push_back(v.kills);
    }
    g.CenterArea = SceneKit::Obj(b.s, b.rootTransform(), "CenterArea", L::kArenaCenter)->transform();
    GameObject* hint = SceneKit::Obj(b.s, b.rootTransform(), "TutorHelperArena", L::kArenaStart);
    SceneKit::TriggerBox(hint, {6.f, 3.f, 3.f}, {0, 1.5f, 0});
    hint->AddComponent<TutorHelper>()->massage = "消灭怪物，打开宝箱 / Defeat the monsters, open the chest";
}

GameObject* LevelArena::Wave(LevelBuild& b, int index, const WaveValues& v) {
    // Wave objects start off; the level scene switches on the current one.
    GameObject* wave = SceneKit::Obj(b.s, b.rootTransform(), LevelNames::Wave(index), {}, false);
    int n = 0;
    for (Foe f : v.foes) {
        // The index wraps round the ten points: foes 0 to 9 get one each, and an eleventh, with n
        // = 10, shares point 0 with the first. n is raised only in the next statement, so the name
        // and the position use the same number.
        const Vector3 at = kSpawns[static_cast<size_t>(n) % std::size(kSpawns)];
        GameObject* point = SceneKit::Child(*wave, "RespawnPoint" + std::to_string(n++), at);
        point->AddComponent<RespawnPoint>()->monsterPrefab = Template(f);
    }
    Chest(*wave, v.chestCost);
    for (size_t i = 0; i < std::size(kCrates); ++i) Crate(*wave, static_cast<int>(i), kCrates[i]);
    return wave;
}

void LevelArena::Chest(GameObject& wave, int cost) {
    GameObject* go = SceneKit::Child(wave, LevelNames::kChest, L::kChest);
    SceneKit::TriggerBox(go, {2.6f, 2.f, 2.6f}, {0, 1.f, 0});
    // The leading colons pick the game's Chest component, because inside this class the plain name
    // means the function being defined.
    auto* chest = go->AddComponent<::Chest>();
    chest->rb = SceneKit::KinematicBody(go);
    GameObject* body = SceneKit::Child(*go, "Body");
    SceneKit::SolidBox(body, {1.6f, 1.1f, 1.1f}, {0, 0.55f, 0});
    SceneKit::Box(body, {1.6f, 1.1f, 1.1f}, kChestColor, {0, 0.55f, 0});
    chest->left = SceneKit::Child(*go, "Left", {-0.7f, 0.5f, 0})->transform();
    chest->right = SceneKit::Child(*go, "Right", {0.7f, 0.5f, 0})->transform();
    chest->midle = SceneKit::Child(*go, "Midle", {0, 0.5f, 0})->transform();
    chest->spawnPoint = SceneKit::Child(*go, "SpawnPoint", {0, 1.5f, 0})->transform();
    chest->coin = LevelPrefabs::ChestCoin();
    chest->cost = cost;
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(LevelAnimators::Chest());
    chest->animator = animator;
    // The label is a text copy of the cost made at build time, so a later change of chest->cost
    // does not reach it by itself.
    chest->text = SceneKit::Label(*SceneKit::WorldCanvas(*go, "Info", {0, 2.f, 0}, {1.6f, 0.5f}), "Text", std::to_string(cost), 28);
    GameObject* arrow = SceneKit::Child(*go, "Arrow", {0, 3.f, 0}, false);
    SceneKit::Box(arrow, {0.6f, 0.9f, 0.6f}, kArrow);
    chest->arrow = arrow;
}

void LevelArena::Crate(GameObject& wave, int n, Vector3 at) {
    GameObject* go = SceneKit::Child(wave, "Crate" + std::to_string(n), at);
    SceneKit::TriggerBox(go, {1.4f, 1.4f, 1.4f}, {0, 0.7f, 0});
    auto* prop = go->AddComponent<DestroyObject>();
    prop->spawnPercent = DesignValues::Current().heartChance;
    // Four pieces that fly apart; they rest on the ground and never block anyone.
    for (int i = 0; i < 4; ++i) {
        // The pieces form two columns and two rows: i % 2 gives the column and the integer
        // division i / 2 the row. Piece 0 sits at (-0.35, 0.35) and piece 3 at (0.35, 1.05). Steps
        // of 0.7 between boxes of 0.65 leave a gap of 0.05.
        const Vector3 offset{(i % 2 ? 0.35f : -0.35f), 0.35f + (i / 2) * 0.7f, 0};
        GameObject* piece = SceneKit::Child(*go, "Piece" + std::to_string(i), offset);
        piece->layer = GameLayers::kPickup;
        SceneKit::SolidBox(piece, {0.65f, 0.65f, 1.2f});
        SceneKit::Box(piece, {0.65f, 0.65f, 1.2f}, kCrate);
        auto* rb = piece->AddComponent<Rigidbody>();
        // A kinematic body ignores gravity and forces, so the stack keeps its shape until this
        // flag is cleared. DestroyObject reaches the bodies through its parts list.
        rb->isKinematic = true;
        prop->parts.push_back(rb);
    }
    // The heart inside: a body that falls and rests on the ground, and a reach the monster body
    // touches to take it.
    GameObject* heartObject = SceneKit::Child(*go, LevelNames::kHeart, {0, 0.8f, 0}, false);
    heartObject->layer = GameLayers::kPickup;
    auto* heartBody = heartObject->AddComponent<Rigidbody>();
    // The heart starts inactive and kinematic, so it neither shows nor falls while the crate is
    // whole. Both have to be undone for it to drop.
    heartBody->isKinematic = true;
    heartObject->AddComponent<SphereCollider>()->radius = 0.3f;
    SceneKit::Ball(heartObject, 0.3f, kHeart);
    // The reach is a child of the heart, so it travels with the falling body, and its 0.8 is well
    // beyond the 0.3 of the solid sphere.
    SceneKit::TriggerBall(SceneKit::Child(*heartObject, "Reach"), 0.8f);
    auto* heart = heartObject->AddComponent<Heart>();
    heart->healsPoint = DesignValues::Current().heartHeal;
    prop->heart = heart;
}
