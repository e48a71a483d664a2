/*
 * Builds a playable test scene in stages and hands back structs of plain pointers into it. The
 * constructor puts up the application, UI and level, after which a test lays the floor and adds a
 * player, enemies or spawn points, each in its own engine build. One routine, Dress, fits out
 * enemies placed directly as well as those a spawn point makes from a template, so both have the
 * same parts and links. Tests drive the engine through te, change the counters on scene, and read
 * results from the returned structs or from the searches over the scene's objects. Frames are left
 * to the test, except for the one MakePlayer runs.
 */
#pragma once
// A small arena for the enemy and monster-body tests: the saved record, the application controller
// (kept from starting) with its joystick, the UI root with the damage flash, the death panel and
// the coin counter, a level registry with the three floating-number templates, a 60 x 60 floor on
// "Ground" with its top at y = 0 and a navigation mesh on it, the player with both bodies (the
// monster body shown), and builders for every enemy kind wired as an enemy template would be.
// The record, controller, level, floor and player root come from common/GameTestWorld.h.
//
// Objects are built inside one engine build, as a scene file would create them, so every
// reference is set before any component wakes. Enemies stand on the floor (origin at y = 0).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/GameTestWorld.h"
#include "common/TestEngine.h"
#include "engine/anim/Anim.h"
#include "engine/input/Devices.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/GameC.h"
#include "game/app/MenuUI.h"
#include "game/monsters/EnemyBullet.h"
#include "game/monsters/Laser.h"
#include "game/monsters/Melle.h"
#include "game/monsters/MelleNoRegdoll.h"
#include "game/monsters/MonsterBody.h"
#include "game/monsters/RespawnPoint.h"
#include "game/monsters/Rush.h"
#include "game/monsters/ShootNoRegdoll.h"
#include "game/monsters/SubmachineGunner.h"
#include "game/player/Player.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerBodyMonster.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "game/ui/DeadPanel.h"
#include "game/ui/Resurses.h"
#include "game/ui/SetDamag.h"
#include "game/world/Money.h"
#include "game/world/Plus.h"
#include "game/world/GameScene.h"

namespace arena_test {

using namespace engine;
using game_test::Build;
using game_test::kDeadEnemyLayer;
using game_test::kGroundLayer;
using game_test::kStand;

enum class Kind { Melle, MelleNoRegdoll, ShootNoRegdoll, SubmachineGunner, Rush };
// The name doubles as the object name in MakeEnemy and the prefab name in Template, which lets a
// test find a kind's enemies with CountNamed(KindName(kind)). The "?" is reached only by a value
// outside the enum.
inline const char* KindName(Kind k) {
    switch (k) {
        case Kind::Melle: return "Melle";
        case Kind::MelleNoRegdoll: return "MelleNoRegdoll";
        case Kind::ShootNoRegdoll: return "ShootNoRegdoll";
        case Kind::SubmachineGunner: return "SubmachineGunner";
        case Kind::Rush: return "Rush";
    }
    return "?";
}
// The list drives the loops and the parameterised tests, so a kind added to the enum but not here
// is not covered by them. It is built at the first call and then shared by reference.
inline const std::vector<Kind>& AllKinds() {
    static const std::vector<Kind> all{Kind::Melle, Kind::MelleNoRegdoll, Kind::ShootNoRegdoll,
                                       Kind::SubmachineGunner, Kind::Rush};
    return all;
}
// The animator parameter of the kind's poses.
inline const char* StateParam(Kind k) { return k == Kind::Melle || k == Kind::MelleNoRegdoll ? "State" : "state"; }

// Editor values of an enemy under test.
struct EnemyValues {
    float goDistance = 12.f;
    float hp = 50.f;
    // Base damage before the level factor: the level test expects 10 to stay 10 at level 15 and to
    // become 30 at level 35.
    float damag = 10.f;
    // Seconds from death until the enemy comes back or removes itself.
    float respTime = 5.f;
    int dropCost = 7;
    float agentSpeed = 3.f;
    bool shockResist = false;
    bool boss = false;
    // Number of shooting points made in Dress; 0 leaves ShootPos empty.
    int muzzles = 1;
};

// The pointers do not own anything and are good only while the scene keeps the objects. Parts a
// kind lacks stay at their defaults: ragdoll is empty for the kinds with a single body, and laser
// and target are null for Melle and MelleNoRegdoll.
struct EnemyRig {
    DamagMonster* enemy = nullptr;
    Kind kind = Kind::Melle;
    NavMeshAgent* agent = nullptr;
    Animator* animator = nullptr;
    Rigidbody* rb = nullptr;                // the one body (or the root body of a ragdoll kind)
    std::vector<Rigidbody*> ragdoll;        // Melle and SubmachineGunner
    Collider* collider = nullptr;
    GameObject* hpPanel = nullptr;
    Image* hpBar = nullptr;
    GameObject* model = nullptr;
    ParticleSystem* deadParticle = nullptr;
    ParticleSystem* shockEffect = nullptr;
    Laser* laser = nullptr;
    Transform* target = nullptr;
    // The parameter's spelling differs by kind ("State" or "state"), so kind must be set before
    // this is asked; Dress does that first.
    int State() const { return animator->GetInteger(StateParam(kind)); }
    Vector3 Position() const { return enemy->transform()->position(); }
};

// The hp display is the monster body's.
struct PlayerRig : game_test::PlayerRigBase {
    // Marker 1.5 in front of the monster body, at the height of the player root.
    Transform* forward = nullptr;
    std::vector<GameObject*> parts;  // one part object per kind, Ant..Bron
    // Index i holds the object named Attack(i+1), so effects[0] is Attack1.
    ParticleSystem* effects[4] = {};
};

// Serves both as a local variable in a test and as a base of a test fixture, so everything a test
// needs is public.
class ArenaWorld : public game_test::GameTestWorld {
public:
    // The base is complete before this body runs, so te can be used. The member initialisers have
    // also run by then, so the pointers BuildMain stores in deadPanel, flash and flashImage are
    // not set back to null.
    explicit ArenaWorld(uint64_t seed = 1) : GameTestWorld(seed) { Build(te.engine(), [&] { BuildMain(); }); }
    // The time scale is set through a static call and not held by this world, so a test that
    // changed it would otherwise slow or stop the next one.
    ~ArenaWorld() { Time::SetTimeScale(1.f); }

    // The box is 1 high and centred at y = -0.5, which puts its top at -0.5 + 0.5 = 0. It has to
    // exist before the bake, which needs a surface. A failed ASSERT_TRUE leaves only this
    // function: the failure is recorded, but the calling test goes on.
    void Floor() {
        AddFloor({0, -0.5f, 0}, {60, 1, 60});
        ASSERT_TRUE(BakeNavigation());
    }

    // The player standing at `at` in monster form (the human body hidden).
    PlayerRig MakePlayer(Vector3 at) {
        PlayerRig r;
        Build(te.engine(), [&] { r = AddPlayer(at); });
        // The player has lived through one frame when the caller gets it. MakeEnemy runs none, so
        // the clock moves here but not there.
        te.Frame();
        return r;
    }

    // Nothing here raises MonstersOnScene as a spawn point does, so a test that checks the count
    // sets it by hand. No frame is run, which lets the test still adjust the scene before the
    // enemy's first one.
    EnemyRig MakeEnemy(Kind kind, Vector3 at, EnemyValues v = {}) {
        EnemyRig r;
        Build(te.engine(), [&] {
            GameObject* go = te.Create(KindName(kind));
            go->transform()->SetPosition(at);
            r = Dress(*go, kind, v);
        });
        return r;
    }

    // An enemy template of the kind, for spawn points.
    Prefab Template(Kind kind, EnemyValues v = {}) {
        // The function keeps kind and v as copies but holds this as a pointer, so the prefab must
        // not outlive the world. The rig from Dress is dropped; tests reach such an enemy through
        // the point's curMonster.
        return Prefab{KindName(kind), [this, kind, v](GameObject& go) { Dress(go, kind, v); }};
    }

    // The active state and the prefab are both set inside the build, because an enabled point
    // makes its enemy as it wakes: curMonster is already there when this returns. With active
    // false nothing is created until the test switches the object on.
    RespawnPoint* MakeSpawnPoint(Vector3 at, Prefab prefab, bool active) {
        RespawnPoint* p = nullptr;
        Build(te.engine(), [&] {
            GameObject* go = te.Create("RespawnPoint");
            go->transform()->SetPosition(at);
            go->SetActive(active);
            p = go->AddComponent<RespawnPoint>();
            p->monsterPrefab = std::move(prefab);
        });
        return p;
    }

    // Every floating number of a template now in the scene, oldest first.
    std::vector<std::string> Numbers(const std::string& templateName) {
        std::vector<std::string> out;
        // An object marked for removal can still be in the list until the frame is over, so it is
        // passed over here and in the searches below.
        for (auto& go : te.scene().objects())
            if (go->name == templateName && !go->destroyRequested())
                if (auto* p = go->GetComponent<Plus>(); p && p->text) out.push_back(p->text->text);
        return out;
    }
    int CountNamed(const std::string& objectName) {
        int n = 0;
        // The comparison and the check join into one bool, which adds 1 or 0. The name must match
        // in full, so "RushTarget" does not count as "Rush".
        for (auto& go : te.scene().objects()) n += go->name == objectName && !go->destroyRequested();
        return n;
    }
    // Found by component and not by name, so a drop counts whatever its object is called.
    std::vector<Money*> Drops() {
        std::vector<Money*> out;
        for (auto& go : te.scene().objects())
            if (auto* m = go->GetComponent<Money>(); m && !go->destroyRequested()) out.push_back(m);
        return out;
    }
    std::vector<EnemyBullet*> Bullets() {
        std::vector<EnemyBullet*> out;
        for (auto& go : te.scene().objects())
            if (auto* b = go->GetComponent<EnemyBullet>(); b && !go->destroyRequested()) out.push_back(b);
        return out;
    }

    DeadPanel* deadPanel = nullptr;
    SetDamag* flash = nullptr;
    Image* flashImage = nullptr;

private:
    // BuildApp goes first because the flash and the death panel hang under the object it returns,
    // and BuildLevel comes before the number templates because they are stored on the scene.
    void BuildMain() {
        GameObject* ui = BuildApp();
        menu->Resurses = ui->AddComponent<Resurses>();
        GameObject* flashObject = te.Create("SetDamag", ui->transform());
        flashImage = flashObject->AddComponent<Image>();
        flash = flashObject->AddComponent<SetDamag>();
        flash->Image = flashImage;
        menu->SetDamag = flash;
        GameObject* panel = te.Create("DeadPanel", ui->transform());
        // Switched off before its component is added, so the arena begins with the panel hidden.
        panel->SetActive(false);
        deadPanel = panel->AddComponent<DeadPanel>();
        menu->DeadPanel = deadPanel;
        BuildLevel();
        // The names given here are the ones Numbers is asked for, so renaming a template means
        // changing the tests as well.
        scene->PlusPlayer = NumberTemplate("PlusPlayer");
        scene->PlusEnemy = NumberTemplate("PlusEnemy");
        scene->PlusPlayeHp = NumberTemplate("PlusPlayeHp");
    }

    // Must run inside a build. Both bodies hang kStand below the root; Forward then sits kStand
    // above the monster body, which brings it back to the root's height (-kStand + kStand = 0).
    PlayerRig AddPlayer(Vector3 at) {
        PlayerRig r;
        const game_test::PlayerRoot root = AddPlayerRoot(r, at, 1.2f);

        GameObject* human = Child(*root.object, "Human", {0, -kStand, 0});
        human->SetActive(false);
        auto* humanAnimator = human->AddComponent<Animator>();
        r.body = human->AddComponent<PlayerBody>();
        r.body->animator = humanAnimator;

        GameObject* monsterObject = Child(*root.object, "Monster", {0, -kStand, 0});
        r.monsterAnimator = monsterObject->AddComponent<Animator>();
        AddBodyReach(*monsterObject, 1.2f);
        r.forward = Child(*monsterObject, "Forward", {0, kStand, 1.5f})->transform();
        r.hpText = Child(*monsterObject, "HpText")->AddComponent<Text>();
        r.hpBar = Child(*monsterObject, "HpBar")->AddComponent<Image>();
        r.monster = monsterObject->AddComponent<PlayerBodyMonster>();
        PlayerBodyMonster& m = *r.monster;
        m.animator = r.monsterAnimator;
        m.hpText = r.hpText;
        m.hpBar = r.hpBar;
        m.Forward = r.forward;
        // The relay test relies on these numbers: with one part shown it expects 100 + 10 hp
        // before a blow lands.
        m.maxHp = 100.f;
        m.damag = 10.f;
        m.regenerateInterval = 4.f;
        m.boosters = {{0, 0}, {1, 10}, {2, 20}, {3, 30}, {4, 40}};
        const char* kinds[] = {"AntPart", "ScorpionPart", "CrabPart", "BronPart"};
        // The names, the lists and the effects share the index k, so their order must agree: k = 2
        // puts CrabPart into the Crab list and makes Attack3.
        std::vector<Ref<GameObject>>* lists[] = {&m.partsStatic.Ant, &m.partsStatic.Scorpion, &m.partsStatic.Crab,
                                                 &m.partsStatic.Bron};
        for (int k = 0; k < 4; ++k) {
            GameObject* part = Child(*monsterObject, kinds[k]);
            r.parts.push_back(part);
            lists[k]->push_back(part);
            r.effects[k] = Child(*monsterObject, std::string("Attack") + std::to_string(k + 1))
                               ->AddComponent<ParticleSystem>();
            // Silent at wake and not looping, so an effect that is playing was started by the code
            // under test.
            r.effects[k]->playOnAwake = false;
            r.effects[k]->loop = false;
        }
        m.particleAttakeOne = r.effects[0];
        m.particleAttakeTwo = r.effects[1];
        m.particleAttakeThree = r.effects[2];
        m.particleAttakeFour = r.effects[3];

        // Comes last because it takes the rig with both bodies already filled in.
        AddPlayerController(r, root, humanAnimator);
        return r;
    }

    // Must run inside a build, on an object already created and placed. The body and the other
    // shared parts are made before AddKind, which reads r.rb and r.kind and adds the ragdoll and
    // laser; the enemy's own fields are filled afterwards, once it exists.
    EnemyRig Dress(GameObject& go, Kind kind, const EnemyValues& v) {
        EnemyRig r;
        r.kind = kind;
        r.rb = go.AddComponent<Rigidbody>();
        // The living enemy is moved by its agent and not by physics. The death tests expect this
        // flag to clear on a single-body kind and to be set again on its return.
        r.rb->isKinematic = true;
        r.rb->useGravity = false;
        auto* shape = go.AddComponent<CapsuleCollider>();
        // A trigger while alive; on single-body kinds death makes it solid. The capsule is 1.6
        // high around y = 0.8, so it reaches from 0 to 1.6 and stands exactly on the floor.
        shape->isTrigger = true;
        shape->radius = 0.4f;
        shape->height = 1.6f;
        shape->center = {0, 0.8f, 0};
        r.collider = shape;
        r.agent = go.AddComponent<NavMeshAgent>();
        r.agent->speed = v.agentSpeed;
        // High enough to reach the default speed of 3 in 3 / 40 = 0.075 s, so little test time
        // goes into speeding up.
        r.agent->acceleration = 40.f;
        r.agent->angularSpeed = 720.f;
        r.model = Child(go, "Model");
        r.animator = r.model->AddComponent<Animator>();
        // Sits on the same object as the animator, whose events it passes on to the enemy; its
        // monster link is set below, when the enemy has been made.
        auto* relay = r.model->AddComponent<MonsterBody>();
        r.hpPanel = Child(go, "HpBarPanel", {0, 2.2f, 0});
        r.hpBar = Child(*r.hpPanel, "HpBar")->AddComponent<Image>();
        r.deadParticle = Child(go, "DeadParticle")->AddComponent<ParticleSystem>();
        // Must be silent at first, since a test checks that it starts only 2 s after death.
        r.deadParticle->playOnAwake = false;
        r.deadParticle->loop = false;
        r.shockEffect = Child(go, "ShockEffect")->AddComponent<ParticleSystem>();
        r.shockEffect->playOnAwake = false;
        GameObject* hitPlace = Child(go, "HitPlace", {0, 1, 0});

        DamagMonster* m = AddKind(go, kind, r);
        relay->monster = m;
        m->Agent = r.agent;
        m->animator = r.animator;
        m->GoDistance = v.goDistance;
        m->Hp = v.hp;
        m->Damag = v.damag;
        m->RespTime = v.respTime;
        m->DropCost = v.dropCost;
        // The coin object is created bare; its cost comes from the enemy's DropCost at the moment
        // of the drop.
        m->DropMoneyInst = Prefab{"Money", [](GameObject& d) { d.AddComponent<Money>(); }};
        m->HpBarPanel = r.hpPanel;
        m->HpBar = r.hpBar;
        m->DeadParticle = r.deadParticle;
        m->ShockEffect = r.shockEffect;
        // The list of what is hidden 3 s after death and shown again on return.
        m->mrs.push_back(r.model);
        m->HitPlace = hitPlace->transform();
        m->ShockResist = v.shockResist;
        m->Boss = v.boss;
        // Muzzles stand 0.3 apart: i = 0, 1, 2 gives x = 0, 0.3, 0.6. At z = 0.6 a bullet of
        // radius 0.1 begins at 0.5, outside the capsule's 0.4.
        for (int i = 0; i < v.muzzles; ++i)
            m->ShootPos.push_back(Child(go, "Muzzle" + std::to_string(i), {0.3f * static_cast<float>(i), 1.f, 0.6f})
                                      ->transform());
        m->Bullet = Prefab{"Bullet", [](GameObject& b) {
                               auto* rb = b.AddComponent<Rigidbody>();
                               rb->useGravity = false;
                               auto* s = b.AddComponent<SphereCollider>();
                               s->isTrigger = true;
                               s->radius = 0.1f;
                               auto* bullet = b.AddComponent<EnemyBullet>();
                               bullet->rb = rb;
                               bullet->speed = 200.f;
                           }};
        r.enemy = m;
        return r;
    }

    // Adds the component and the links that differ by kind: rbs for the ragdoll kinds, rb for the
    // others, and a laser for the three ranged ones. Dress uses the result straight away, so a new
    // kind needs its case here.
    DamagMonster* AddKind(GameObject& go, Kind kind, EnemyRig& r) {
        switch (kind) {
            case Kind::Melle: {
                auto* m = go.AddComponent<Melle>();
                AddRagdoll(go, r);
                // Only the bones go in; the root body stays out of the list.
                for (Rigidbody* b : r.ragdoll) m->rbs.push_back(b);
                return m;
            }
            case Kind::MelleNoRegdoll: {
                auto* m = go.AddComponent<MelleNoRegdoll>();
                m->rb = r.rb;
                return m;
            }
            case Kind::ShootNoRegdoll: {
                auto* m = go.AddComponent<ShootNoRegdoll>();
                m->rb = r.rb;
                AddLaser(go, *m, r);
                return m;
            }
            case Kind::SubmachineGunner: {
                auto* m = go.AddComponent<SubmachineGunner>();
                AddRagdoll(go, r);
                for (Rigidbody* b : r.ragdoll) m->rbs.push_back(b);
                AddLaser(go, *m, r);
                return m;
            }
            case Kind::Rush: {
                auto* m = go.AddComponent<Rush>();
                m->rb = r.rb;
                AddLaser(go, *m, r);
                return m;
            }
        }
        return nullptr;
    }

    // Two bones at heights 0.5 and 1.1. With radius 0.2 they cover 0.3 to 0.7 and 0.9 to 1.3, so
    // they touch neither each other nor the floor.
    void AddRagdoll(GameObject& go, EnemyRig& r) {
        for (int i = 0; i < 2; ++i) {
            GameObject* bone = Child(go, "Bone" + std::to_string(i), {0, 0.5f + 0.6f * static_cast<float>(i), 0});
            auto* rb = bone->AddComponent<Rigidbody>();
            rb->useGravity = false;
            bone->AddComponent<SphereCollider>()->radius = 0.2f;
            r.ragdoll.push_back(rb);
        }
    }

    void AddLaser(GameObject& go, RangedMonster& m, EnemyRig& r) {
        GameObject* laserObject = Child(go, "Laser", {0, 1, 0});
        // Off from the start, so a beam that shows was switched on by the enemy.
        laserObject->SetActive(false);
        r.laser = laserObject->AddComponent<Laser>();
        GameObject* beam = Child(*laserObject, "CenterLaser");
        // The depth is taken from Laser itself, so the beam starts at the length that class treats
        // as rest.
        beam->transform()->SetLocalScale({0.2f, 1.f, Laser::kRestDepth});
        r.laser->centerLaser = beam->transform();
        // Created without a parent, so it does not follow the enemy's movement and is not removed
        // along with it.
        r.target = te.Create(std::string(KindName(r.kind)) + "Target")->transform();
        m.laser = r.laser;
        m.target = r.target;
        m.castTime = 0.5f;
    }
};

}  // namespace arena_test
