// The bake: which colliders make floor and which carve it, exact surface heights, and baking on
// scene load and unload.
#include <cmath>
#include <cstring>

#include "NavFixture.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Rigidbody.h"

namespace nav_test {
namespace {

// Adds no geometry, because each test chooses its own colliders and bakes when they are in place.
class Bake : public NavFixture {};

TEST_F(Bake, FloorGivesMeshAtTheExactSurfaceHeightShrunkByTheAgentRadius) {
    Floor();
    ASSERT_TRUE(nav.Rebake());
    EXPECT_EQ(nav.bakeStats().walkableColliders, 1);
    EXPECT_GT(nav.bakeStats().polygons, 0);
    // The probes sit above and below the surface, well inside the floor, so the nearest mesh point
    // is straight down or up. That is why x and z must be kept and the distance must equal the
    // height difference.
    for (Vector3 p : {Vector3{3, 0.5f, 2}, Vector3{-7.3f, 0.2f, 6.1f}, Vector3{0, -0.3f, -4}}) {
        auto hit = NavMesh::SamplePosition(p, 1.f);
        ASSERT_TRUE(hit) << p.x << "," << p.z;
        EXPECT_NEAR(hit->position.x, p.x, 1e-3f);
        EXPECT_NEAR(hit->position.z, p.z, 1e-3f);
        EXPECT_NEAR(hit->position.y, 0.f, 1e-4f);  // not a cell above, as Recast reports it
        EXPECT_NEAR(hit->distance, std::fabs(p.y), 1e-3f);
    }
    // Near the edge the mesh keeps the agent's radius from the drop.
    auto edge = NavMesh::SamplePosition({9.9f, 0, 0}, 2.f);
    ASSERT_TRUE(edge);
    // With the edge at 10 and a radius of 0.5 the mesh should end near 9.5. Cell rounding may
    // leave it one cell wider or up to two cells narrower.
    EXPECT_LE(edge->position.x, 10.f - nav.settings.agentRadius + nav.settings.cellSize);
    EXPECT_GE(edge->position.x, 10.f - nav.settings.agentRadius - 2 * nav.settings.cellSize);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 5, 0}, 1.f)) << "nothing within reach";
}

struct SelectionCase {
    const char* name;
    // Runs after the box is created and before the bake, so each case differs from a plain carving
    // box in just the one property it names.
    std::function<void(GameObject*)> adjust;  // applied to a 2 x 1 x 2 box at (5, 0.5, 5)
    bool carves;
};

TEST(BakeSelection, ObstacleLayersCarveAndEverythingElseIsIgnored) {
    const SelectionCase cases[] = {
        {"static Default box", [](GameObject*) {}, true},
        {"low Default box well under the climb height",
         [](GameObject* g) {
             // A box 0.15 high centred at 0.075 stands exactly on the floor. An agent could step
             // over something this low, yet it still has to carve.
             g->transform()->SetPosition({5, 0.075f, 5});
             g->GetComponent<BoxCollider>()->size = {2, 0.15f, 2};
         },
         true},
        {"rotated Default box", [](GameObject* g) { g->transform()->SetEulerAngles({0, 45, 0}); }, true},
        {"trigger", [](GameObject* g) { g->GetComponent<BoxCollider>()->isTrigger = true; }, false},
        {"disabled collider", [](GameObject* g) { g->GetComponent<BoxCollider>()->SetEnabled(false); },
         false},
        {"inactive object", [](GameObject* g) { g->SetActive(false); }, false},
        {"layer in neither mask", [](GameObject* g) { g->layer = 9; }, false},
        {"sphere on Default",
         [](GameObject* g) {
             // The box collider is switched off so that a hole can come from the sphere alone;
             // otherwise the box would carve and hide a missing sphere. The capsule case does the
             // same.
             g->GetComponent<BoxCollider>()->SetEnabled(false);
             g->AddComponent<SphereCollider>()->radius = 1.f;
         },
         true},
        {"box with a kinematic body", [](GameObject* g) { g->AddComponent<Rigidbody>()->isKinematic = true; }, false},
        {"box whose parent has a body",
         [](GameObject* g) {
             // The body sits on the parent and the box has none of its own, so the bake has to
             // look up the hierarchy to leave the box out.
             GameObject* body = GameObject::Create("Body");
             body->AddComponent<Rigidbody>();
             g->transform()->SetParent(body->transform());
         },
         false},
        {"box on an object with an agent", [](GameObject* g) { g->AddComponent<NavMeshAgent>(); }, false},
        {"capsule on Default",
         [](GameObject* g) {
             g->GetComponent<BoxCollider>()->SetEnabled(false);
             g->AddComponent<CapsuleCollider>()->radius = 0.8f;
         },
         true},
    };
    for (const auto& c : cases) {
        NavWorld f;
        f.Floor();
        GameObject* box = f.Obstacle({5, 0.5f, 5}, {2, 1, 2});
        c.adjust(box);
        ASSERT_TRUE(f.nav.Rebake()) << c.name;
        // The carved hole reaches about 1.5 from the box's centre (half width 1 plus the agent
        // radius 0.5), so a probe with reach 0.3 finds floor there only if nothing was carved.
        const bool floorThere = NavMesh::SamplePosition({5, 0, 5}, 0.3f).has_value();
        EXPECT_EQ(floorThere, !c.carves) << c.name;
        // Without this a bake that lost the floor altogether would pass for a carving one.
        EXPECT_TRUE(NavMesh::SamplePosition({-5, 0, -5}, 0.3f)) << c.name << ": the rest of the floor stays";
    }
}

TEST_F(Bake, WalkableBoxesStackAndObstacleTopsAreNeverFloor) {
    Floor();
    Box("Platform", {5, 0.5f, 5}, {4, 1, 4}, kGroundLayer);  // floor raised to y = 1
    Obstacle({-5, 0.5f, -5}, {4, 1, 4});                      // same shape, not walkable
    ASSERT_TRUE(nav.Rebake());
    // From y 1.2 a reach of 0.5 gets to the platform's top but not to the floor below, so a hit
    // must be the raised surface.
    auto top = NavMesh::SamplePosition({5, 1.2f, 5}, 0.5f);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->position.y, 1.f, 1e-4f);
    EXPECT_FALSE(NavMesh::SamplePosition({-5, 1.2f, -5}, 0.5f));
    // Under the obstacle the floor is gone too: the hole extends about 2.5 from the centre, far
    // beyond the probe's reach.
    EXPECT_FALSE(NavMesh::SamplePosition({-5, 0, -5}, 0.5f));
}

TEST_F(Bake, SlopedBoxGivesItsPlaneHeight) {
    Floor();
    // A ramp 8 long tilted 15 degrees about x.
    GameObject* ramp = Box("Ramp", {0, 0.9f, 0}, {3, 0.2f, 8}, kGroundLayer, {-15, 0, 0});
    ASSERT_TRUE(nav.Rebake());
    Transform* t = ramp->transform();
    const Vector3 p0 = t->TransformPoint({0, 0.1f, 0});
    const Vector3 n = t->up();
    for (float z : {-2.f, -0.5f, 1.f, 2.5f}) {
        // The plane through the top face, solved for y at x 0.3. At z -2 it gives about 0.47, high
        // enough that the flat floor is out of the probe's reach and cannot answer in the ramp's
        // place.
        const float expected = p0.y - (n.x * (0.3f - p0.x) + n.z * (z - p0.z)) / n.y;
        auto hit = NavMesh::SamplePosition({0.3f, expected + 0.05f, z}, 0.3f);
        ASSERT_TRUE(hit) << z;
        EXPECT_NEAR(hit->position.y, expected, 1e-3f) << z;
    }
}

TEST_F(Bake, NoWalkableGeometryMeansNoMesh) {
    Obstacle({0, 0.5f, 0}, {4, 1, 4});
    // The agent exists before the failing bake, so this also covers one that has never had a mesh
    // to stand on.
    NavMeshAgent* a = Agent({0, 0, 0});
    EXPECT_FALSE(nav.Rebake());
    EXPECT_FALSE(nav.hasMesh());
    EXPECT_FALSE(NavMesh::available());
    // The reach of 10 is generous on purpose: with no mesh the answer must be nothing, however far
    // the query may look.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 10.f));
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(a->isOnNavMesh());
    {
        LogCapture log;
        EXPECT_FALSE(a->SetDestination({1, 0, 1}));
        EXPECT_EQ(log.Count("SetDestination"), 1);
    }
}

TEST_F(Bake, SceneLoadBakesFromEveryLoadedSceneAndUnloadDropsIt) {
    NavMeshAgent* agent = nullptr;
    // The builder runs when the scene is loaded, not here, and hands the agent out through the
    // captured pointer, which stays null until then.
    te.engine().RegisterScene("NavLevel", [&](Scene& s) {
        GameObject* floor = s.CreateGameObject("Floor");
        floor->layer = kGroundLayer;
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
        GameObject* a = s.CreateGameObject("Agent");
        a->transform()->SetPosition({2, 0.7f, 3});  // a little above the floor
        agent = a->AddComponent<NavMeshAgent>();
    });
    Obstacle({2, 0.5f, -3}, {2, 1, 2});  // in the already loaded test scene: carves the level's floor
    // Additive keeps the test scene and its obstacle loaded. The test never calls Rebake, so the
    // mesh found below has to come from the load itself.
    te.engine().LoadSceneAsync("NavLevel", LoadSceneMode::Additive);
    te.Frame(2);
    ASSERT_TRUE(nav.hasMesh());
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform()->position().y, 0.f, 1e-4f);
    EXPECT_FALSE(NavMesh::SamplePosition({2, 0, -3}, 0.3f));
    EXPECT_EQ(nav.bakeStats().obstacleColliders, 1);

    te.engine().UnloadSceneAsync("NavLevel");
    te.Frame(2);
    // The obstacle in the test scene is still there, but with the level's floor gone nothing
    // walkable is left to make a mesh. The agent pointer is not used after the unload.
    EXPECT_FALSE(nav.hasMesh());
    EXPECT_TRUE(nav.agents().empty());
}

TEST_F(Bake, RebakeAtRuntimeReroutesWalkingAgents) {
    Floor();
    ASSERT_TRUE(nav.Rebake());
    NavMeshAgent* a = Agent({-6, 0, 0});
    ASSERT_TRUE(a->SetDestination({6, 0, 0}));
    // Gives the agent time to set off on the straight path. It is then near x -3.3, still clear of
    // the wall about to appear at x -0.5.
    te.Seconds(1.0);
    const uint64_t before = nav.meshGeneration();
    Obstacle({0, 1, 0}, {1, 2, 12});
    ASSERT_TRUE(nav.Rebake());
    // The generation is compared for being different, not for a particular step, so the test does
    // not depend on how it counts.
    EXPECT_NE(nav.meshGeneration(), before);
    // No new destination is set after the bake, so the way round the wall below must come from the
    // agent replanning on its own.
    EXPECT_TRUE(a->hasPath()) << "the destination survives the bake";
    bool crossed = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            Vector3 p = a->transform()->position();
            crossed |= std::fabs(p.x) < 0.5f && std::fabs(p.z) < 6.f;
            return !a->hasPath();
        },
        20.0));
    EXPECT_FALSE(crossed);
    EXPECT_LT(Flat(a->transform()->position(), {6, 0, 0}), 0.05f);
}


// The corners of the path across the wall's line, for comparing bakes to the bit.
std::vector<Vector3> CornersAcross() {
    NavMeshPath path;
    // An EXPECT rather than an ASSERT, since a fatal assertion cannot be used in a function that
    // returns a value. On failure the corners come back as they are, and the caller's checks judge
    // them.
    EXPECT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, path));
    return path.corners;
}
float Length(const std::vector<Vector3>& corners) {
    float d = 0;
    for (size_t i = 1; i < corners.size(); ++i) d += Vector3::Distance(corners[i - 1], corners[i]);
    return d;
}
// How far to either side the path swings, whichever end of the wall it goes round; an empty path
// gives 0.
float FarthestZ(const std::vector<Vector3>& corners) {
    float z = 0;
    for (const Vector3& c : corners) z = std::max(z, std::fabs(c.z));
    return z;
}
bool SameBits(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    // The byte count is taken from the first list, so the sizes have to match before memcmp may
    // read the second.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)) == 0;
}

TEST_F(Bake, TheMeshDependsOnlyOnTheGeometryAndSettingsBakedAgain) {
    Floor();
    GameObject* wall = Obstacle({0, 1, 0}, {1, 2, 12});
    ASSERT_TRUE(nav.Rebake());
    // Kept for comparison after the later bakes, when the same accessor reports on a newer mesh.
    const NavMeshBakeStats first = nav.bakeStats();
    const std::vector<Vector3> around = CornersAcross();
    ASSERT_GT(around.size(), 2u) << "the path turns round the wall";

    // The wall gone: a new mesh with a straight path.
    wall->SetActive(false);
    ASSERT_TRUE(nav.Rebake());
    EXPECT_EQ(CornersAcross().size(), 2u);
    EXPECT_EQ(nav.bakeStats().obstacleColliders, 0);

    // The wall back: the first mesh again, to the bit.
    wall->SetActive(true);
    ASSERT_TRUE(nav.Rebake());
    EXPECT_TRUE(SameBits(CornersAcross(), around));
    EXPECT_EQ(nav.bakeStats().polygons, first.polygons);
    EXPECT_EQ(nav.bakeStats().vertices, first.vertices);
    EXPECT_EQ(nav.bakeStats().obstacleColliders, 1);

    // The wall moved a little: a different mesh.
    wall->transform()->SetPosition({0.5f, 1, 0});
    ASSERT_TRUE(nav.Rebake());
    const std::vector<Vector3> moved = CornersAcross();
    EXPECT_FALSE(SameBits(moved, around));
    // Off centre the detour is slightly longer: with corners at about x -0.5 and 1.5 instead of -1
    // and 1, it grows from roughly 18.40 to 18.42. The margin is small, so no extra tolerance is
    // asked for.
    EXPECT_GT(Length(moved), Length(around)) << "the corner follows the wall to the far side";
    // Put back before the radius changes, so that the next bake differs from the first in a single
    // setting.
    wall->transform()->SetPosition({0, 1, 0});

    // The same geometry for a wider agent: a mesh that keeps farther from the wall.
    nav.settings.agentRadius = 1.f;
    ASSERT_TRUE(nav.Rebake());
    const std::vector<Vector3> wide = CornersAcross();
    ASSERT_GT(wide.size(), 2u);
    EXPECT_GT(Length(wide), Length(around) + 0.1f);
    // The radius grows by 0.5, so the corners should move out by about that much, from near z 6.5
    // to 7. Asking for 0.3 leaves room for cell rounding.
    EXPECT_GT(FarthestZ(wide), FarthestZ(around) + 0.3f) << "farther round the wall's end";
    nav.settings.agentRadius = 0.5f;

    // And a level built afresh with the same colliders bakes the same mesh.
    ASSERT_TRUE(nav.Rebake());
    EXPECT_TRUE(SameBits(CornersAcross(), around));
    NavWorld fresh;
    fresh.Floor();
    fresh.Obstacle({0, 1, 0}, {1, 2, 12});
    ASSERT_TRUE(fresh.nav.Rebake());
    NavMeshPath path;
    // Asks the fresh world's own nav directly rather than going through the static call, because
    // two worlds are alive here and the answer has to come from the new one.
    ASSERT_TRUE(fresh.nav.CalculatePath({-6, 0, 0}, {6, 0, 0}, path));
    EXPECT_TRUE(SameBits(path.corners, around));
}

}  // namespace
}  // namespace nav_test
