/*
 * Builds the arena enemies as prefabs whose lambdas assemble a fresh object on each creation.
 * Every lambda first calls Common, which adds the shared components and returns the enemy
 * component, then adds either a Ragdoll or a SolidModel, and finally Ranged for the kinds that
 * aim. The later helpers write into the component Common returned, so Common has to come first.
 * Stats are looked up inside the lambdas, so a prefab made before DesignValues::Use still picks up
 * the installed set when it creates an enemy.
 */
#include "content/EnemyPrefabs.h"

#include <string>
#include <vector>

#include "content/DesignValues.h"
#include "content/LevelAnimators.h"
#include "content/LevelPrefabs.h"
#include "content/RagdollPose.h"
#include "content/SceneKit.h"
#include "engine/anim/Anim.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/monsters/Laser.h"
#include "game/monsters/Melle.h"
#include "game/monsters/MelleNoRegdoll.h"
#include "game/monsters/MonsterBody.h"
#include "game/monsters/Rush.h"
#include "game/monsters/ShootNoRegdoll.h"
#include "game/monsters/SubmachineGunner.h"

using namespace engine;

namespace {

// Sizes at scale 1, with the object's origin at the feet; Common and SolidModel multiply height
// and radius by the kind's scale.
constexpr float kHeight = 1.8f;
constexpr float kRadius = 0.45f;
constexpr float kAgentRadius = 0.5f;
constexpr float kAgentAcceleration = 20.f;
constexpr float kAgentTurn = 540.f;
constexpr float kMuzzleHeight = 1.2f;

const Color kMelleColor{0.55f, 0.35f, 0.2f, 1.f};
const Color kHeavyColor{0.35f, 0.35f, 0.4f, 1.f};
const Color kShooterColor{0.2f, 0.45f, 0.25f, 1.f};
const Color kGunnerColor{0.25f, 0.3f, 0.55f, 1.f};
const Color kChargerColor{0.6f, 0.15f, 0.15f, 1.f};
const Color kBossColor{0.35f, 0.05f, 0.05f, 1.f};

// The kind's numbers as the running game has them.
const DesignValues::EnemyValues& Stats(DesignValues::Foe f) { return DesignValues::Current().Enemy(f); }

// The parts every kind shares; returns the enemy component, already wired.
template <class T>
T* Common(GameObject& go, const DesignValues::EnemyValues& st, LevelAnimators::Controller controller, float scale = 1.f) {
    // The kinds without a ragdoll fetch this body with GetComponent<Rigidbody> once Common has
    // returned.
    SceneKit::KinematicBody(&go);
    auto* capsule = go.AddComponent<CapsuleCollider>();
    capsule->isTrigger = true;
    capsule->radius = kRadius * scale;
    capsule->height = kHeight * scale;
    // Lifting the centre by half the height puts the capsule's bottom at the origin: 0.9 for a
    // height of 1.8, or 1.26 for 2.52 at scale 1.4.
    capsule->center = {0, kHeight * scale * 0.5f, 0};
    auto* agent = go.AddComponent<NavMeshAgent>();
    agent->speed = st.speed;
    // Not multiplied by scale, so all kinds navigate with the same radius.
    agent->radius = kAgentRadius;
    agent->acceleration = kAgentAcceleration;
    agent->angularSpeed = kAgentTurn;
    auto* animator = go.AddComponent<Animator>();
    animator->SetController(std::move(controller));

    auto* m = go.AddComponent<T>();
    m->Agent = agent;
    m->animator = animator;
    m->GoDistance = st.goDistance;
    m->Hp = st.hp;
    m->Damag = st.damag;
    m->RespTime = st.respTime;
    m->DropMoneyInst = LevelPrefabs::MoneyDrop();
    m->DropCost = st.dropCost;
    // The bar floats 0.5 above the capsule's top, at 2.3 for scale 1 and 3.02 for scale 1.4.
    GameObject* bar = SceneKit::WorldCanvas(go, "HpBarPanel", {0, kHeight * scale + 0.5f, 0}, {1.4f, 0.18f});
    m->HpBarPanel = bar;
    m->HpBar = SceneKit::Bar(*bar, "HpBar", {0.9f, 0.15f, 0.15f, 1.f});
    m->HitPlace = SceneKit::Child(go, "HitPlace", {0, kHeight * scale * 0.6f, 0})->transform();
    m->DeadParticle = SceneKit::Effect(SceneKit::Child(go, "DeadParticle", {0, 0.5f, 0}), 1.f);
    m->ShockEffect = SceneKit::Effect(SceneKit::Child(go, "ShockEffect", {0, kHeight * scale, 0}), 0.5f, true);
    // The relay needs the enemy component, so it is added after m exists.
    go.AddComponent<MonsterBody>()->monster = m;
    return m;
}

// A model of one capsule body and a head.
void SolidModel(GameObject& go, DamagMonster& m, Color color, float scale = 1.f) {
    GameObject* body = SceneKit::Child(go, "Model");
    // At scale 1 the body is 1.35 tall and centred at 0.675, so it stands on the origin; the head,
    // centred at 1.62 with radius 0.25, starts just above it at 1.37.
    SceneKit::Pill(body, kRadius * scale, kHeight * 0.75f * scale, color, {0, kHeight * 0.375f * scale, 0});
    SceneKit::Ball(body, 0.25f * scale, color * 0.8f, {0, kHeight * 0.9f * scale, 0});
    m.mrs.push_back(body);
}

// A ragdoll of two bodies (torso and head), kinematic while alive, put back in pose at respawn.
std::vector<Ref<Rigidbody>> Ragdoll(GameObject& go, DamagMonster& m, Color color) {
    std::vector<Ref<Rigidbody>> bodies;
    auto add = [&](const char* name, Vector3 at, Vector3 size, bool ball) {
        GameObject* part = SceneKit::Child(go, name, at);
        auto* rb = part->AddComponent<Rigidbody>();
        // Kinematic parts follow their parent's transform; simulated ones would fall away from the
        // walking enemy.
        rb->isKinematic = true;
        if (ball) {
            auto* c = part->AddComponent<SphereCollider>();
            // A ball uses only size.x, as its diameter; the other two numbers matter for boxes
            // alone.
            c->radius = size.x * 0.5f;
            SceneKit::Ball(part, size.x * 0.5f, color * 0.8f);
        } else {
            SceneKit::SolidBox(part, size);
            SceneKit::Box(part, size, color);
        }
        bodies.push_back(rb);
        m.mrs.push_back(part);
    };
    // The torso spans 0.35 to 1.45 in height and the head 1.425 to 1.875, so the two overlap
    // slightly at the neck.
    add("Torso", {0, 0.9f, 0}, {0.7f, 1.1f, 0.45f}, false);
    add("Head", {0, 1.65f, 0}, {0.45f, 0.45f, 0.45f}, true);
    // The pose component and the caller's rbs refer to the same bodies, in the order torso, head.
    go.AddComponent<RagdollPose>()->bodies = bodies;
    return bodies;
}

// The aiming laser (hidden until the first aim), the aim point and the muzzles.
void Ranged(GameObject& go, RangedMonster& m, int muzzles) {
    GameObject* laserObject = SceneKit::Child(go, "Laser", {0, kMuzzleHeight, 0.3f}, false);
    laserObject->transform()->SetLocalEulerAngles({90.f, 0.f, 0.f});  // the beam's local Y points forward
    auto* laser = laserObject->AddComponent<Laser>();
    GameObject* beam = SceneKit::Child(*laserObject, "CenterLaser");
    // The box is 1 long and shifted by 0.5, so it runs from 0 to 1 along local Y; scaling the beam
    // in Y then stretches it forward from its start rather than both ways.
    SceneKit::Box(beam, {0.05f, 1.f, 1.f}, {1.f, 0.1f, 0.1f, 0.8f}, {0, 0.5f, 0});
    // The box is 1 deep, so the Z scale is the beam's depth itself.
    beam->transform()->SetLocalScale({1.f, 1.f, Laser::kRestDepth});
    laser->centerLaser = beam->transform();
    m.laser = laser;
    m.startShoot = SceneKit::Effect(SceneKit::Child(go, "StartShoot", {0, kMuzzleHeight, 0.5f}), 0.3f);
    m.target = SceneKit::Child(go, "Target", {0, 1.f, 3.f})->transform();
    m.castTime = DesignValues::Current().castTime;
    m.Bullet = LevelPrefabs::Bullet();
    for (int i = 0; i < muzzles; ++i) {
        // Spreads the muzzles evenly from -0.25 to 0.25: three give -0.25, 0 and 0.25. A single
        // muzzle sits in the middle and is handled apart, since muzzles - 1 would divide by zero.
        const float x = muzzles == 1 ? 0.f : -0.25f + 0.5f * static_cast<float>(i) / static_cast<float>(muzzles - 1);
        m.ShootPos.push_back(SceneKit::Child(go, "Muzzle" + std::to_string(i), {x, kMuzzleHeight, 0.6f})->transform());
    }
}

}  // namespace

Prefab EnemyPrefabs::Melle() {
    return Prefab{"Melle", [](GameObject& go) {
                      // The leading :: names the game's component class; a plain Melle here would
                      // find this static method instead.
                      auto* m = Common<::Melle>(go, Stats(DesignValues::Foe::Melle), LevelAnimators::Melee());
                      m->rbs = Ragdoll(go, *m, kMelleColor);
                  }};
}

Prefab EnemyPrefabs::MelleNoRegdoll() {
    return Prefab{"MelleNoRegdoll", [](GameObject& go) {
                      // Common and SolidModel must get the same scale, or the visible model no
                      // longer fills its trigger capsule.
                      auto* m = Common<::MelleNoRegdoll>(go, Stats(DesignValues::Foe::Heavy), LevelAnimators::MeleeNoRagdoll(), 1.15f);
                      m->rb = go.GetComponent<Rigidbody>();
                      SolidModel(go, *m, kHeavyColor, 1.15f);
                  }};
}

Prefab EnemyPrefabs::ShootNoRegdoll() {
    return Prefab{"ShootNoRegdoll", [](GameObject& go) {
                      auto* m = Common<::ShootNoRegdoll>(go, Stats(DesignValues::Foe::Shooter), LevelAnimators::Shooter());
                      m->rb = go.GetComponent<Rigidbody>();
                      SolidModel(go, *m, kShooterColor);
                      Ranged(go, *m, 1);
                  }};
}

Prefab EnemyPrefabs::SubmachineGunner() {
    return Prefab{"SubmachineGunner", [](GameObject& go) {
                      auto* m = Common<::SubmachineGunner>(go, Stats(DesignValues::Foe::Gunner), LevelAnimators::Shooter());
                      m->rbs = Ragdoll(go, *m, kGunnerColor);
                      Ranged(go, *m, kGunnerMuzzles);
                  }};
}

Prefab EnemyPrefabs::Rush(ChargerRole role) {
    // These names are spelled as DesignValues::FoeName spells the three charger kinds.
    const char* name = role == ChargerRole::Boss ? "RushBoss" : role == ChargerRole::Last ? "RushLast" : "Rush";
    // The role is captured by value because the lambda runs after this call has returned.
    return Prefab{name, [role](GameObject& go) {
                      // Boss and last chargers share size, colour and ShockResist, while their
                      // stats and their Boss and last flags stay separate.
                      const bool big = role != ChargerRole::Plain;
                      const DesignValues::EnemyValues& st = Stats(role == ChargerRole::Boss   ? DesignValues::Foe::BossCharger
                                                                  : role == ChargerRole::Last ? DesignValues::Foe::LastCharger
                                                                                              : DesignValues::Foe::Charger);
                      const float scale = big ? 1.4f : 1.f;
                      auto* m = Common<::Rush>(go, st, LevelAnimators::Charger(), scale);
                      m->rb = go.GetComponent<Rigidbody>();
                      m->Boss = role == ChargerRole::Boss;
                      m->last = role == ChargerRole::Last;
                      m->ShockResist = big;
                      SolidModel(go, *m, big ? kBossColor : kChargerColor, scale);
                      Ranged(go, *m, 1);
                  }};
}
