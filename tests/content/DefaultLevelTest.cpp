// The default level as it loads: its registry holds everything the level's components reach, with
// the sizes they rely on; the game's layers and collision matrix; waves holding every enemy kind
// with the boss and the last charger; a shape on every visible model; a navigation mesh that keeps
// farm monsters in their zones and enemies in the arena; and the zone routes the bot walks.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/TestEngine.h"
#include "content/DesignValues.h"
#include "content/EnemyPrefabs.h"
#include "content/GameLayers.h"
#include "content/LevelArena.h"
#include "content/LevelBase.h"
#include "content/LevelFarm.h"
#include "content/LevelLayout.h"
#include "content/MainScene.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Shape.h"
#include "game/app/GameC.h"
#include "game/monsters/FarmMonster.h"
#include "game/monsters/Ant.h"
#include "game/monsters/DamagMonster.h"
#include "game/monsters/RespawnPoint.h"
#include "game/monsters/Rush.h"
#include "game/world/Chest.h"
#include "game/world/ColbaPlaceHolder.h"
#include "game/world/Door.h"
#include "game/world/GameScene.h"
#include "game/world/Gate.h"
#include "game/world/ReceptionPoint.h"
#include "game/world/TransformationStation.h"

using namespace engine;
using testing_support::QuietLog;
using testing_support::TestEngine;
using L = LevelLayout;

namespace {

// Loads the whole default level anew for each test through the same scene loading the game uses,
// so a test may change or spawn objects without affecting the next one.
class DefaultLevel : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene has to be registered before it can be loaded by name.
        MainScene::RegisterAll();
        t.engine().LoadSceneAsync(MainScene::kName, LoadSceneMode::Single);
        // Loading is asynchronous, so frames are run until the controller has found its level, for
        // at most 120 frames, which is 2 s at 1/60 s each.
        for (int i = 0; i < 120 && !Scene(); ++i) t.Frame();
        // A fatal failure here keeps the test body from running, which is why the tests
        // dereference Scene() without a check.
        ASSERT_NE(Scene(), nullptr);
        // Two more frames let the level's components run before a test reads their state.
        t.Frame(2);
    }
    // Null while there is no controller yet or it has no level; SetUp polls this.
    static GameScene* Scene() { return GameC::Instance() ? GameC::Instance()->GameScene.get() : nullptr; }
    // Where a path from `from` toward `to` ends (the start when none is found).
    static Vector3 PathEnd(Vector3 from, Vector3 to) {
        NavMeshPath path;
        // An unreachable goal can still give a path, whose last corner is as far as the walker
        // gets. With no path the start comes back, which also counts as not having left the zone.
        if (!NavMesh::CalculatePath(from, to, path) || path.corners.empty()) return from;
        return path.corners.back();
    }

    // Declared before the engine, so it is built first and destroyed last, and the console stays
    // quiet during the engine's start and shutdown too.
    QuietLog quiet;
    TestEngine t;
};

// Searches the object and its children, inactive ones included, so a part that is switched off at
// the start still counts.
bool HasShape(GameObject* go) { return go && !go->GetComponentsInChildren<Shape>(true).empty(); }

}  // namespace

// Compares the registry with the design values and the wave table instead of copied numbers, so
// retuning a cost or a kill count does not break it. List sizes are asserted before indexing,
// because a short list would otherwise be read past its end.
TEST_F(DefaultLevel, TheRegistryHoldsWhatTheLevelsComponentsReach) {
    GameScene& g = *Scene();
    ASSERT_EQ(g.Tutorial.size(), 10u);
    for (size_t i = 0; i < g.Tutorial.size(); ++i) EXPECT_TRUE(g.Tutorial[i]) << "tutorial target " << i;
    ASSERT_EQ(g.Lighting.size(), 6u);
    for (size_t i = 0; i < g.Lighting.size(); ++i) {
        ASSERT_TRUE(g.Lighting[i]) << "light " << i;
        EXPECT_FALSE(g.Lighting[i]->activeSelf()) << "lights wait for their tutorial moment";
    }
    ASSERT_EQ(g.points.size(), 4u);
    for (int id = 0; id < 4; ++id) {
        ReceptionPoint& p = *g.points[static_cast<size_t>(id)];
        EXPECT_EQ(p.id, id);
        // Point ids start at 0 and their kinds at 1: point 0 takes kind 1 and point 3 takes kind
        // 4.
        EXPECT_EQ(p.curentType, static_cast<ResType>(id + 1));
        EXPECT_EQ(p.cost, DesignValues::Defaults().points[static_cast<size_t>(id)].cost);
        // Only the first point is open when the level starts; the other three are expected closed.
        EXPECT_EQ(p.IsOpen, id == 0);
    }
    EXPECT_TRUE(g.points[0]->isActive);
    ASSERT_EQ(g.colbas.size(), 4u);
    ASSERT_TRUE(g.Station);
    for (int id = 0; id < 4; ++id) {
        EXPECT_EQ(g.colbas[static_cast<size_t>(id)]->id, id);
        // The station and the registry must hold the same slot objects in the same order, so that
        // an index means the same slot in both.
        EXPECT_EQ(g.Station->colbas[static_cast<size_t>(id)].get(), g.colbas[static_cast<size_t>(id)].get());
    }
    ASSERT_EQ(g.gates.size(), 3u);
    for (int id = 0; id < 3; ++id) {
        EXPECT_EQ(g.gates[static_cast<size_t>(id)]->id, id);
        EXPECT_EQ(g.gates[static_cast<size_t>(id)]->cost, DesignValues::Defaults().gateCosts[static_cast<size_t>(id)]);
        // Only gate 0 is active at the start.
        EXPECT_EQ(g.gates[static_cast<size_t>(id)]->isActive, id == 0);
    }
    ASSERT_EQ(g.Wave.size(), LevelArena::Waves().size());
    // Wave and WaveCount are parallel lists: entry i of one belongs to entry i of the other.
    ASSERT_EQ(g.WaveCount.size(), g.Wave.size());
    for (size_t i = 0; i < g.Wave.size(); ++i) {
        EXPECT_EQ(g.WaveCount[i], LevelArena::Waves()[i].kills);
        EXPECT_EQ(g.Wave[i]->activeSelf(), i == 0) << "only the current wave is on";
    }
    EXPECT_TRUE(g.PlusPlayer && g.PlusEnemy && g.PlusPlayeHp);
    EXPECT_TRUE(g.Camera && g.Player && g.MachineTransform && g.CenterArea);
    ASSERT_TRUE(g.Farm && g.Fight);
    // The station closes Farm when a transformation starts and Fight when it resets, so swapped
    // references would close the wrong door. The ids tell the two apart.
    EXPECT_EQ(g.Fight->id, Door::kArenaDoor);
    EXPECT_NE(g.Farm->id, Door::kArenaDoor);
}

// Checks the layer numbers against their names, since masks are made from names and objects carry
// numbers. For a pair of layers, true means the two pass through each other.
TEST_F(DefaultLevel, LayersAndTheirCollisionsAreTheGames) {
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), GameLayers::kGround);
    EXPECT_EQ(LayerMask::NameToLayer("DeadEnemy"), GameLayers::kDeadEnemy);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(GameLayers::kDeadEnemy, GameLayers::kDefault)) << "the fallen do not block";
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(GameLayers::kDeadEnemy, GameLayers::kGround));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(GameLayers::kPickup, GameLayers::kDefault));
    // Pickups pass through default-layer objects but still land on the floor.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(GameLayers::kPickup, GameLayers::kGround));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(GameLayers::kNavBlock, GameLayers::kDefault));
    // The player stands on "Ground" wherever it can walk.
    for (Vector3 p : {L::kPlayerStart, L::kSpiderFarm.Center(), L::kScorpionFarm.Center(), L::kArena.Center()}) {
        // The ray starts 5 above the point and is 10 long, so it reaches 5 below it; the mask lets
        // it pass through everything that is not ground.
        auto hit = Physics::Raycast(p + Vector3{0, 5, 0}, Vector3::down(), 10.f, LayerMask::GetMask("Ground"));
        ASSERT_TRUE(hit) << p.x << "," << p.z;
        EXPECT_NEAR(hit->point.y, 0.f, 1e-3f);
    }
}

// Reads the enemy templates from the spawn points, so no wave has to be played. Waves after the
// first are switched off, hence the lookups that include inactive objects.
TEST_F(DefaultLevel, TheWavesBringEveryKindWithTheBossAndTheLastCharger) {
    std::set<std::string> kinds;
    int bosses = 0, lasts = 0;
    for (size_t i = 0; i < Scene()->Wave.size(); ++i) {
        GameObject* wave = Scene()->Wave[i].get();
        EXPECT_TRUE(wave->GetComponentInChildren<Chest>(true)) << "wave " << i << " has its chest";
        const auto points = wave->GetComponentsInChildren<RespawnPoint>(true);
        // One spawn point for each foe in the wave table.
        EXPECT_EQ(points.size(), LevelArena::Waves()[i].foes.size());
        for (RespawnPoint* p : points) {
            // The two special chargers count as plain Rush here, so the set holds five kinds; they
            // are counted by name just below.
            kinds.insert(p->monsterPrefab.name == "RushBoss" || p->monsterPrefab.name == "RushLast" ? "Rush" : p->monsterPrefab.name);
            // The comparison adds 1 when it is true, so the totals run over all waves and must
            // each end at exactly 1.
            bosses += p->monsterPrefab.name == "RushBoss";
            lasts += p->monsterPrefab.name == "RushLast";
        }
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"Melle", "MelleNoRegdoll", "ShootNoRegdoll", "SubmachineGunner", "Rush"}));
    EXPECT_EQ(bosses, 1);
    EXPECT_EQ(lasts, 1);
    // The templates carry what the boss and last flags mean.
    GameObject* boss = Instantiate(EnemyPrefabs::Rush(EnemyPrefabs::ChargerRole::Boss), {0, 0, -40});
    GameObject* last = Instantiate(EnemyPrefabs::Rush(EnemyPrefabs::ChargerRole::Last), {4, 0, -40});
    EXPECT_TRUE(boss->GetComponent<Rush>()->Boss);
    EXPECT_FALSE(boss->GetComponent<Rush>()->last);
    EXPECT_TRUE(last->GetComponent<Rush>()->last);
}

TEST_F(DefaultLevel, EveryVisibleModelHasAShape) {
    for (FarmMonster* m : Scene()->gameObject()->GetComponentsInChildren<FarmMonster>(true)) {
        // The list of model parts is reached through Ant, so every farm monster of the level has
        // to derive from it.
        auto* ant = dynamic_cast<Ant*>(m);
        ASSERT_NE(ant, nullptr);
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(ant->mrs.empty());
        for (auto& part : ant->mrs) EXPECT_TRUE(HasShape(part.get())) << m->gameObject()->name;
    }
    const Prefab templates[] = {EnemyPrefabs::Melle(), EnemyPrefabs::MelleNoRegdoll(), EnemyPrefabs::ShootNoRegdoll(),
                                EnemyPrefabs::SubmachineGunner(), EnemyPrefabs::Rush()};
    float x = -10.f;
    for (const Prefab& p : templates) {
        // x grows before it is used, so the five enemies stand at -6, -2, 2, 6 and 10, clear of
        // one another.
        GameObject* e = Instantiate(p, {x += 4.f, 0, -40});
        auto* m = e->GetComponent<DamagMonster>();
        ASSERT_NE(m, nullptr) << p.name;
        ASSERT_FALSE(m->mrs.empty()) << p.name;
        for (auto& part : m->mrs) EXPECT_TRUE(HasShape(part.get())) << p.name;
    }
    for (auto& p : Scene()->points) EXPECT_TRUE(HasShape(p->gameObject())) << p->gameObject()->name;
    for (auto& s : Scene()->colbas) EXPECT_TRUE(HasShape(s->gameObject())) << s->gameObject()->name;
    for (auto& gt : Scene()->gates) EXPECT_TRUE(HasShape(gt->gameObject())) << gt->gameObject()->name;
}

TEST_F(DefaultLevel, TheNavigationMeshKeepsMonstersInTheirZones) {
    ASSERT_TRUE(NavMesh::available());
    // A spider's way to the base ends at the closed doorway; a scorpion's to the spider farm at its gate.
    const Vector3 spider = LevelFarm::Homes(ResType::Ant)[0];
    // The farm lies on the greater z side of its door, so the path may end at most half a unit
    // past the middle of the doorway.
    EXPECT_GT(PathEnd(spider, L::kPlayerStart).z, L::kFarmDoor.z - 0.5f);
    const Vector3 scorpion = LevelFarm::Homes(ResType::Scorpoion)[0];
    // The scorpion farm lies west of gate 0, toward smaller x, with the same half unit of
    // tolerance.
    EXPECT_LT(PathEnd(scorpion, L::kSpiderFarm.Center()).x, L::kGates[0].x + 0.5f);
    // An arena enemy never leaves the arena, but reaches all of it.
    EXPECT_LT(PathEnd(L::kArenaCenter, L::kPlayerStart).z, L::kArenaDoor.z + 0.5f);
    // Positive checks: PathEnd returns the start when no path is found, which would satisfy the
    // limits above, so the arena and the spider farm must also be walkable to within 1 unit of a
    // goal inside.
    EXPECT_LT(Vector3::Distance(PathEnd(L::kArenaCenter, L::kArenaStart), L::kArenaStart), 1.f);
    EXPECT_LT(Vector3::Distance(PathEnd(spider, L::kSpiderFarm.Center()), L::kSpiderFarm.Center()), 1.f);
}

TEST(LevelLayoutRoutes, PassagesLeadFromZoneToZone) {
    // Reduces a route to the centres of its passages, so a comparison checks both which gaps are
    // crossed and in what order.
    auto gaps = [](L::Zone a, L::Zone b) {
        std::vector<Vector3> out;
        for (const auto& p : L::Route(a, b)) out.push_back(p.center);
        return out;
    };
    EXPECT_TRUE(gaps(L::Zone::Base, L::Zone::Base).empty());
    // Every farm zone tested from outside is reached through the farm door first and then its own
    // gate: 2 for BronFarm, 0 for ScorpionFarm, 1 for CrabFarm.
    EXPECT_EQ(gaps(L::Zone::Base, L::Zone::BronFarm), (std::vector<Vector3>{L::kFarmDoor, L::kGates[2]}));
    EXPECT_EQ(gaps(L::Zone::Arena, L::Zone::ScorpionFarm), (std::vector<Vector3>{L::kArenaDoor, L::kFarmDoor, L::kGates[0]}));
    EXPECT_EQ(gaps(L::Zone::CrabFarm, L::Zone::Arena), (std::vector<Vector3>{L::kGates[1], L::kFarmDoor, L::kArenaDoor}));
    // Each passage is crossed in the direction of travel.
    const auto back = L::Route(L::Zone::SpiderFarm, L::Zone::Base);
    ASSERT_EQ(back.size(), 1u);
    // The farm door leads toward greater z on the way in, so the way back must point toward
    // smaller z.
    EXPECT_LT(back[0].across.z, 0.f);
    EXPECT_EQ(L::ZoneOf(L::kChest), L::Zone::Arena);
    EXPECT_EQ(L::ZoneOf({100.f, 0, 100.f}), L::Zone::Outside);
}

// Route has two forms, one returning a new list and one filling the caller's; they must agree for
// every pair of zones, Outside included.
TEST(LevelLayoutRoutes, FillingACallersListGivesTheSameRoute) {
    // One list reused for every pair, longest routes first, so a stale passage left behind or a
    // route written in the wrong order shows.
    constexpr int kZones = static_cast<int>(L::Zone::Outside) + 1;
    std::vector<L::Passage> list;
    for (int from = kZones - 1; from >= 0; --from)
        for (int to = 0; to < kZones; ++to) {
            const auto a = static_cast<L::Zone>(from), b = static_cast<L::Zone>(to);
            const std::vector<L::Passage> made = L::Route(a, b);
            L::Route(a, b, list);
            // Fatal on a mismatch, since the loop below indexes both lists by the length of one.
            ASSERT_EQ(list.size(), made.size()) << from << " -> " << to;
            for (size_t k = 0; k < made.size(); ++k) {
                EXPECT_EQ(list[k].a, made[k].a);
                EXPECT_EQ(list[k].b, made[k].b);
                EXPECT_EQ(list[k].center, made[k].center);
                EXPECT_EQ(list[k].across, made[k].across);
            }
            // A route starts where it is asked from and ends where it is asked to.
            if (!made.empty()) {
                EXPECT_EQ(made.front().a, a);
                EXPECT_EQ(made.back().b, b);
            }
        }
    // The longest routes have been written into the list by now, so its storage should have
    // stopped growing.
    const size_t room = list.capacity();
    L::Route(L::Zone::Arena, L::Zone::BronFarm, list);
    // Arena door, farm door and gate 2. An unchanged capacity shows that the refill reused the
    // storage already there.
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list.capacity(), room);
}
