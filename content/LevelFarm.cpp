/*
 * Fills the farm zones with monsters, gates, tutorial targets and triggers. Build makes one set of
 * monsters per DesignValues entry, one at each home point that Homes gives for the kind, then adds
 * the gates in id order, the tutorial marks and the hints. The tutorial picks its spider targets
 * from the same Homes list the spiders are placed by, so moving a spider home moves its target
 * too. Everything hangs under the level root, and the gates, targets and light are also entered in
 * the GameScene for use during play.
 */
#include "content/LevelFarm.h"

#include <string>

#include "content/LevelAnimators.h"
#include "content/LevelLayout.h"
#include "content/LevelNames.h"
#include "content/LevelPrefabs.h"
#include "content/SceneKit.h"
#include "engine/anim/Anim.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/monsters/Ant.h"
#include "game/world/DisableObject.h"
#include "game/world/GameScene.h"
#include "game/world/Gate.h"
#include "game/world/InterstitialPoint.h"
#include "game/world/TutorHelper.h"

using namespace engine;
using L = LevelLayout;

namespace {

const Color kGatePiece{0.5f, 0.35f, 0.2f, 1.f};
const Color kLock{0.25f, 0.25f, 0.25f, 1.f};
const Color kLight{1.f, 0.95f, 0.4f, 0.35f};

// Home points inside a zone, on a 3 x 2 grid kept clear of the zone's walls and doorways.
std::vector<Vector3> Grid(const L::Area& a, float margin) {
    // The margin comes off both sides, then each home takes the middle of its cell, lower z row
    // first. The crab farm (12 to 40 both ways) with margin 5 leaves 18 by 18, so x is 20, 26 or
    // 32 and z is 21.5 or 30.5.
    std::vector<Vector3> homes;
    const float w = a.x1 - a.x0 - 2.f * margin, d = a.z1 - a.z0 - 2.f * margin;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            homes.push_back({a.x0 + margin + w * (static_cast<float>(col) + 0.5f) / 3.f, 0.f,
                             a.z0 + margin + d * (static_cast<float>(row) + 0.5f) / 2.f});
    return homes;
}

}  // namespace

// Both branches give six points, the number kMonstersPerZone states, so change them together. The
// order of the spider list matters too, because tutorialSpiders selects from it by index.
std::vector<Vector3> LevelFarm::Homes(ResType kind) {
    // The spider zone keeps its middle lane free for the way to the gates.
    if (kind == ResType::Ant)
        return {{-6.f, 0.f, 20.f}, {6.f, 0.f, 20.f}, {-7.f, 0.f, 30.f}, {7.f, 0.f, 30.f}, {-3.f, 0.f, 36.f}, {3.f, 0.f, 36.f}};
    return Grid(L::AreaOf(L::FarmOf(kind)), 5.f);
}

void LevelFarm::Build(LevelBuild& b) {
    for (const DesignValues::FarmMonsterValues& v : DesignValues::Current().farmMonsters) {
        int n = 0;
        for (Vector3 home : Homes(v.kind)) Monster(b, v, home, n++);
    }
    for (int id = 0; id < 3; ++id) b.scene->gates.push_back(BuildGate(b, id));
    TutorialMarks(b);
    Hints(b);
}

Ant* LevelFarm::Monster(LevelBuild& b, const DesignValues::FarmMonsterValues& v, Vector3 at, int n) {
    const Color color = LevelPrefabs::KindColor(v.kind);
    GameObject* go = SceneKit::Obj(b.s, b.rootTransform(), std::string(LevelPrefabs::KindName(v.kind)) + std::to_string(n), at);
    SceneKit::KinematicBody(go);
    auto* shape = go->AddComponent<CapsuleCollider>();
    // Contacts do not push a trigger on a kinematic body, which leaves moving the monster to the
    // NavMeshAgent below.
    shape->isTrigger = true;
    shape->radius = 0.5f;
    shape->height = 1.f;
    shape->center = {0, 0.5f, 0};
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->speed = v.speed;
    agent->acceleration = 16.f;
    agent->angularSpeed = 540.f;
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(LevelAnimators::FarmMonster());
    auto* ant = go->AddComponent<Ant>();
    ant->Agent = agent;
    ant->animator = animator;
    ant->GoDistance = v.goDistance;
    ant->Hp = v.hp;
    ant->Damag = v.damag;
    ant->RespTime = v.respTime;
    ant->DropPart = LevelPrefabs::Part(v.kind);
    ant->DropCount = v.dropCount;
    ant->DeadParticles = SceneKit::Effect(SceneKit::Child(*go, "DeadParticles", {0, 0.5f, 0}), 1.f);
    GameObject* bar = SceneKit::WorldCanvas(*go, "HpBarPanel", {0, 1.6f, 0}, {1.2f, 0.16f});
    ant->HpBarPanel = bar;
    ant->HpBar = SceneKit::Bar(*bar, "HpBar", {0.9f, 0.15f, 0.15f, 1.f});
    ant->HitPlace = SceneKit::Child(*go, "HitPlace", {0, 0.6f, 0})->transform();
    // Box and ball share one parent, so the single entry in mrs covers the visible body while the
    // hp bar, hit place and death effect stay outside it.
    GameObject* model = SceneKit::Child(*go, "Model");
    SceneKit::Box(model, {1.f, 0.5f, 1.2f}, color, {0, 0.35f, 0});
    SceneKit::Ball(model, 0.25f, color * 0.7f, {0, 0.5f, 0.7f});
    ant->mrs.push_back(model);
    return ant;
}

Gate* LevelFarm::BuildGate(LevelBuild& b, int id) {
    const Vector3 c = L::kGates[static_cast<size_t>(id)];
    // Swaps the x and z extents of the trigger and the pieces. Gates 0 and 1 stand in walls that
    // run along z. LevelGeometry::GateBlockers makes the same choice by id, so the two have to
    // agree.
    const bool alongX = id == 2;  // the gate's wall runs along x
    GameObject* go = SceneKit::Obj(b.s, b.rootTransform(), LevelNames::Gate(id), c);
    // Standing at the gate on either side pays into it.
    SceneKit::TriggerBox(go, alongX ? Vector3{L::kGapWidth, 3.f, 4.f} : Vector3{4.f, 3.f, L::kGapWidth}, {0, 1.5f, 0});
    auto* gate = go->AddComponent<Gate>();
    gate->id = id;
    gate->cost = DesignValues::Current().gateCosts[static_cast<size_t>(id)];
    // Only gate 0 starts active with its price panel shown. Gates 1 and 2 start with the panel off
    // and a lock hanging in its place, 3.8 up.
    gate->isActive = id == 0;
    gate->coin = LevelPrefabs::FlyingCoin();
    constexpr int kPieces = 3;
    const float piece = L::kGapWidth / kPieces;
    for (int i = 0; i < kPieces; ++i) {
        // Centre of piece i, measured from the middle of the gap: a gap of 5 in three pieces gives
        // about -1.67, 0 and 1.67.
        const float offset = -L::kGapWidth * 0.5f + piece * (static_cast<float>(i) + 0.5f);
        GameObject* p = SceneKit::Child(*go, "Piece" + std::to_string(i), alongX ? Vector3{offset, 1.5f, 0} : Vector3{0, 1.5f, offset});
        const Vector3 size = alongX ? Vector3{piece - 0.05f, 3.f, 0.8f} : Vector3{0.8f, 3.f, piece - 0.05f};
        SceneKit::SolidBox(p, size);
        SceneKit::Box(p, size, kGatePiece);
        gate->parts.push_back(SceneKit::KinematicBody(p));
    }
    GameObject* panel = SceneKit::WorldCanvas(*go, "Panel", {0, 3.8f, 0}, {2.4f, 0.7f});
    panel->SetActive(id == 0);
    gate->panel = panel;
    gate->textCost = SceneKit::Label(*panel, "TextCost", std::to_string(gate->cost), 32);
    if (id > 0) {
        GameObject* lock = SceneKit::Child(*go, "Lock", {0, 3.8f, 0});
        SceneKit::Box(lock, {0.8f, 0.8f, 0.4f}, kLock);
        gate->Lock = lock;
    }
    return gate;
}

void LevelFarm::TutorialMarks(LevelBuild& b) {
    GameScene& g = *b.scene;
    // The entrance of the spider zone, then four spiders in turn.
    const std::vector<Vector3> spiders = Homes(ResType::Ant);
    g.Tutorial[0] = SceneKit::Obj(b.s, b.rootTransform(), "Tutorial0", L::kFarmDoor + Vector3{0, 0, 4.f})->transform();
    const std::array<int, 4>& order = DesignValues::Current().tutorialSpiders;
    for (int i = 1; i <= 4; ++i) {
        // The remainder keeps an index past the end inside the list: with six homes, 7 picks home
        // 1. Targets count from 1 but order counts from 0, hence i - 1.
        const Vector3 at = spiders[static_cast<size_t>(order[static_cast<size_t>(i - 1)]) % spiders.size()];
        g.Tutorial[static_cast<size_t>(i)] = SceneKit::Obj(b.s, b.rootTransform(), "Tutorial" + std::to_string(i), at)->transform();
    }
    // The first gate: where the camera tour ends, and where the pointer leads.
    const Vector3 gate0 = L::kGates[0];
    g.Tutorial[8] = SceneKit::Obj(b.s, b.rootTransform(), "Tutorial8", gate0)->transform();
    // Gate 0 is in the west wall, so adding 3 to x stays on the spider farm's side, at (-9, 0,
    // 26). The light below repeats this offset and has to move with it.
    g.Tutorial[9] = SceneKit::Obj(b.s, b.rootTransform(), "Tutorial9", gate0 + Vector3{3.f, 0, 0})->transform();
    GameObject* light = SceneKit::Obj(b.s, b.rootTransform(), "Lighting4", gate0 + Vector3{3.f, 0, 0}, false);
    SceneKit::TriggerBox(light, {2.f, 2.f, 2.f}, {0, 1.f, 0});
    SceneKit::Box(light, {2.f, 0.1f, 2.f}, kLight, {0, 0.05f, 0});
    light->AddComponent<DisableObject>();
    g.Lighting[4] = light;
}

void LevelFarm::Hints(LevelBuild& b) {
    // Entering a farm zone may bring an interstitial (once advertisements are allowed).
    const Vector3 entrances[] = {L::kFarmDoor + Vector3{0, 0, 5.f}, L::kGates[0] + Vector3{-4.f, 0, 0},
                                 L::kGates[1] + Vector3{4.f, 0, 0}, L::kGates[2] + Vector3{0, 0, 4.f}};
    // Each point lies 4 or 5 past its door or gate, inside the zone being entered: gate 2 at z =
    // 40 gives z = 44.
    int n = 0;
    for (Vector3 at : entrances) {
        GameObject* go = SceneKit::Obj(b.s, b.rootTransform(), "InterstitialPoint" + std::to_string(n++), at);
        SceneKit::TriggerBox(go, {4.f, 3.f, 1.f}, {0, 1.5f, 0});
        go->AddComponent<InterstitialPoint>();
    }
    GameObject* hint = SceneKit::Obj(b.s, b.rootTransform(), "TutorHelperGate", L::kGates[0] + Vector3{-5.f, 0, 0});
    SceneKit::TriggerBox(hint, {4.f, 3.f, 4.f}, {0, 1.5f, 0});
    hint->AddComponent<TutorHelper>()->massage = "蝎子在这里 / Scorpions live here";
}
