// The trigger tests' yes-or-no overlap of two placed shapes against the physics library's contact
// test (inside: a contact point at distance <= 0), on the shapes the engine builds (scale,
// centre, box margins): boundary cases one by one, and a sweep of random placements where the two
// may only differ when the library itself puts the shapes within a hair of touching.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/detail/ShapeBuilder.h"
#include "engine/physics/detail/ShapeOverlap.h"

using namespace engine;
using namespace engine::detail;
using namespace physics_test;
using testing_support::TestEngine;

namespace {

// The helpers take scale before centre, while ShapeKey's fields run kind, size, centre, scale; the
// swap lets a case give a scale alone and leave the centre at the origin.
ShapeKey Box(Vector3 size, Vector3 scale = {1, 1, 1}, Vector3 centre = {}) {
    return {ShapeKind::Box, size, centre, scale};
}
// The radius travels in the first component of the size vector, and the other two stay zero.
ShapeKey Sphere(float r, Vector3 scale = {1, 1, 1}, Vector3 centre = {}) {
    return {ShapeKind::Sphere, {r, 0, 0}, centre, scale};
}
// The axis (0 for x, 1 for y, 2 for z) is carried as a float in the third size component. The
// height h counts the caps: radius 0.5 and height 3 reach 1.5 from the centre, so a sphere of
// radius 0.5 beyond the end touches at 2.
ShapeKey Capsule(float r, float h, int axis, Vector3 scale = {1, 1, 1}, Vector3 centre = {}) {
    return {ShapeKind::Capsule, {r, h, static_cast<float>(axis)}, centre, scale};
}

// A little world holding two placed shapes, asked both ways.
class Pair {
public:
    Pair() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_) {}

    // The defaults stand for "nothing known": an undecided exact test and no contact point from
    // the library.
    struct Answer {
        ShapeOverlap::Result exact = ShapeOverlap::Result::Unsure;
        bool library = false;
        float libraryDistance = 1e9f;  // the least distance of the library's points (1e9: none)
    };

    // Both tests get the very same built shapes and transforms, so a difference can only come from
    // the tests themselves. The collision objects hold plain pointers to the shapes, which sa and
    // sb keep alive until the end of the call. Neither object is added to the world; the contact
    // test takes the pair directly.
    Answer Ask(const ShapeKey& ka, const Pose& pa, const ShapeKey& kb, const Pose& pb) {
        auto sa = ShapeBuilder::Make(ka);
        auto sb = ShapeBuilder::Make(kb);
        btCollisionObject a, b;
        a.setCollisionShape(sa.get());
        b.setCollisionShape(sb.get());
        a.setWorldTransform(ShapeBuilder::Place(pa, ka));
        b.setWorldTransform(ShapeBuilder::Place(pb, kb));
        Answer out;
        out.exact = ShapeOverlap::Test(*sa, a.getWorldTransform(), *sb, b.getWorldTransform());
        Collector c;
        world_.contactPairTest(&a, &b, c);
        out.libraryDistance = c.least;
        // The library may report points that are still a little apart, so a reported point alone
        // is not contact; only a distance of zero or less counts. With no point at all, least
        // stays 1e9 and the answer is false.
        out.library = c.least <= 0.f;
        return out;
    }

private:
    // One pair can yield several contact points, so the least distance over all calls is kept.
    struct Collector final : btCollisionWorld::ContactResultCallback {
        float least = 1e9f;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            least = std::min(least, cp.getDistance());
            return 0.f;
        }
    };
    // The order of these members matters: the dispatcher is built from the configuration and the
    // world from all three, and destruction runs backwards, so the world goes before what it
    // points to.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
};

// Angles are in degrees: a turn of 45 about y brings the vertical edge of a box of side 2 to
// sqrt(2) on the x axis.
Pose At(Vector3 p, Vector3 euler = {}) { return {p, Quaternion::Euler(euler.x, euler.y, euler.z)}; }

struct Case {
    const char* what;
    ShapeKey a;
    Pose pa;
    ShapeKey b;
    Pose pb;
    bool inside;
};

}  // namespace

TEST(ShapeOverlap, BoundaryCasesAgreeWithTheGeometryAndTheLibrary) {
    // Most cases sit this far to either side of exact touching. Cases on a box's edge or corner
    // that expect contact go 0.02 deep instead, because the built box is rounded there: a turned
    // box's edge 0.001 into a face still counts as apart.
    const float e = 1e-3f;
    // Each limit follows from scaled sizes. The sphere scaled {1, 3, 1} has radius 0.5 * 3 = 1.5
    // and meets one of 0.5 at 2. The capsule of height 2 scaled by 2 along its axis reaches 2, so
    // the limit is 2.5; the one scaled by 2 across has radius 1, so the limit is 1.5. The box with
    // centre 1 and scale 2 has its middle at 2 and its face at 3, which puts the sphere's limit at
    // 3.5.
    const std::vector<Case> cases = {
        {"spheres apart", Sphere(0.5f), At({0, 0, 0}), Sphere(0.5f), At({1 + e, 0, 0}), false},
        {"spheres just inside", Sphere(0.5f), At({0, 0, 0}), Sphere(0.5f), At({1 - e, 0, 0}), true},
        {"scaled sphere takes its largest axis", Sphere(0.5f, {1, 3, 1}), At({0, 0, 0}), Sphere(0.5f), At({2 - e, 0, 0}), true},
        {"sphere off a box face", Box({2, 2, 2}), At({0, 0, 0}), Sphere(0.5f), At({1.5f + e, 0, 0}), false},
        {"sphere into a box face", Box({2, 2, 2}), At({0, 0, 0}), Sphere(0.5f), At({1.5f - e, 0, 0}), true},
        {"sphere centre inside a box", Box({2, 2, 2}), At({0, 0, 0}), Sphere(0.1f), At({0.2f, 0.1f, 0}), true},
        {"sphere by a box corner, outside", Box({2, 2, 2}), At({0, 0, 0}), Sphere(0.5f),
         At(Vector3{1, 1, 1} + Vector3{1, 1, 1} * (0.5f / std::sqrt(3.f) + e)), false},
        {"sphere by a box corner, inside", Box({2, 2, 2}), At({0, 0, 0}), Sphere(0.5f),
         At(Vector3{1, 1, 1} + Vector3{1, 1, 1} * (0.5f / std::sqrt(3.f) - 0.02f)), true},
        {"sphere by a turned box's corner", Box({2, 2, 2}), At({0, 0, 0}, {0, 45, 0}), Sphere(0.5f),
         At({std::sqrt(2.f) + 0.5f + e, 0, 0}), false},
        {"sphere into a turned box's corner", Box({2, 2, 2}), At({0, 0, 0}, {0, 45, 0}), Sphere(0.5f),
         At({std::sqrt(2.f) + 0.5f - 0.02f, 0, 0}), true},
        {"sphere and a box with a scaled centre", Box({1, 1, 1}, {2, 2, 2}, {1, 0, 0}), At({0, 0, 0}), Sphere(0.5f),
         At({3.5f - e, 0, 0}), true},
        {"capsule beside a sphere", Capsule(0.5f, 3, 1), At({0, 0, 0}), Sphere(0.5f), At({1 + e, 1, 0}), false},
        {"capsule touching a sphere on its side", Capsule(0.5f, 3, 1), At({0, 0, 0}), Sphere(0.5f), At({1 - e, 1, 0}), true},
        {"capsule under a sphere", Capsule(0.5f, 3, 1), At({0, 0, 0}), Sphere(0.5f), At({0, 2 + e, 0}), false},
        {"capsule's cap into a sphere", Capsule(0.5f, 3, 1), At({0, 0, 0}), Sphere(0.5f), At({0, 2 - e, 0}), true},
        {"scaled capsule grows along its axis", Capsule(0.5f, 2, 1, {1, 2, 1}), At({0, 0, 0}), Sphere(0.5f),
         At({0, 2.5f - e, 0}), true},
        {"scaled capsule widens across", Capsule(0.5f, 4, 1, {2, 1, 1}), At({0, 0, 0}), Sphere(0.5f), At({1.5f + e, 0, 0}), false},
        {"capsule along z", Capsule(0.5f, 3, 2), At({0, 0, 0}), Sphere(0.5f), At({0, 0, 2 - e}), true},
        {"crossed capsules apart", Capsule(0.5f, 3, 0), At({0, 0, 0}), Capsule(0.5f, 3, 2), At({0, 1 + e, 0}), false},
        {"crossed capsules touching", Capsule(0.5f, 3, 0), At({0, 0, 0}), Capsule(0.5f, 3, 2), At({0, 1 - e, 0}), true},
        {"parallel capsules", Capsule(0.4f, 2, 1), At({0, 0, 0}), Capsule(0.4f, 2, 1), At({0.8f - e, 0.5f, 0}), true},
        {"turned capsule by a box", Box({2, 2, 2}), At({0, 0, 0}), Capsule(0.5f, 3, 1), At({2.5f + e, 0, 0}, {0, 0, 90}), false},
        {"turned capsule's cap into a box", Box({2, 2, 2}), At({0, 0, 0}), Capsule(0.5f, 3, 1), At({2.5f - e, 0, 0}, {0, 0, 90}), true},
        {"capsule lying over a box edge", Box({2, 2, 2}), At({0, 0, 0}), Capsule(0.5f, 4, 0),
         At(Vector3{0, 1, 1} + Vector3{0, 1, 1} * (0.5f / std::sqrt(2.f) + e)), false},
        {"capsule sunk on a box edge", Box({2, 2, 2}), At({0, 0, 0}), Capsule(0.5f, 4, 0),
         At(Vector3{0, 1, 1} + Vector3{0, 1, 1} * (0.5f / std::sqrt(2.f) - 0.02f)), true},
        {"capsule through a box", Box({1, 1, 1}), At({0, 0, 0}), Capsule(0.1f, 10, 0), At({0, 0.2f, 0}), true},
        {"boxes apart", Box({2, 2, 2}), At({0, 0, 0}), Box({2, 2, 2}), At({2 + e, 0, 0}), false},
        {"boxes overlapping", Box({2, 2, 2}), At({0, 0, 0}), Box({2, 2, 2}), At({2 - e, 0.5f, 0}), true},
        {"turned box's edge off a face", Box({2, 2, 2}), At({0, 0, 0}), Box({2, 2, 2}), At({1 + std::sqrt(2.f) + e, 0, 0}, {0, 45, 0}), false},
        {"turned box's edge on a face, within its rounding", Box({2, 2, 2}), At({0, 0, 0}), Box({2, 2, 2}),
         At({1 + std::sqrt(2.f) - e, 0, 0}, {0, 45, 0}), false},
        {"turned box's edge into a face", Box({2, 2, 2}), At({0, 0, 0}), Box({2, 2, 2}),
         At({1 + std::sqrt(2.f) - 0.02f, 0, 0}, {0, 45, 0}), true},
        {"edge against edge apart", Box({2, 2, 2}), At({0, 0, 0}, {0, 45, 0}), Box({2, 2, 2}),
         At({2 * std::sqrt(2.f) + e, 0, 0}, {45, 0, 0}), false},
        {"scaled flat box", Box({1, 1, 1}, {4, 0.1f, 4}), At({0, 0, 0}), Box({1, 1, 1}), At({0, 0.55f - e, 0}), true},
    };
    Pair pair;
    for (const Case& c : cases) {
        // Overlap has no order, so the expected answer holds both ways round, even where the two
        // shapes are of different kinds.
        for (bool swapped : {false, true}) {
            const Pair::Answer a = swapped ? pair.Ask(c.b, c.pb, c.a, c.pa) : pair.Ask(c.a, c.pa, c.b, c.pb);
            // The band along a box's rounded edges is the library's to decide.
            if (a.exact != ShapeOverlap::Result::Unsure) {
                EXPECT_EQ(a.exact == ShapeOverlap::Result::Inside, c.inside) << c.what << (swapped ? " (swapped)" : "");
            }
            // The library is checked in every case, also where the exact test is unsure, so the
            // expected value is always pinned by at least one of the two.
            EXPECT_EQ(a.library, c.inside) << c.what << (swapped ? " (swapped)" : "") << ": the library's least distance "
                                           << a.libraryDistance;
        }
    }
}

TEST(ShapeOverlap, RandomPlacementsAgreeWithTheLibraryOutsideAHairOfTouching) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.f, 1.f);
    std::uniform_real_distribution<float> size(0.2f, 2.f);
    // Scale is drawn per axis, so spheres and capsules also meet uneven scaling. Before scaling, a
    // capsule's radius runs from 0.08 to 0.8 and its height from 0.6 to 6, so some are shorter
    // than their own two caps.
    auto randomKey = [&](int kind) {
        const Vector3 scale{size(rng), size(rng), size(rng)};
        const Vector3 centre{0.3f * u(rng), 0.3f * u(rng), 0.3f * u(rng)};
        if (kind == 0) return Box({size(rng), size(rng), size(rng)}, scale, centre);
        if (kind == 1) return Sphere(0.5f * size(rng), scale, centre);
        return Capsule(0.4f * size(rng), 3.f * size(rng), static_cast<int>(rng() % 3), scale, centre);
    };
    auto randomPose = [&](float spread) {
        return At({spread * u(rng), spread * u(rng), spread * u(rng)}, {180 * u(rng), 180 * u(rng), 180 * u(rng)});
    };
    Pair pair;
    int inside = 0, outside = 0, unsure = 0, close = 0;
    for (int i = 0; i < 6000; ++i) {
        const ShapeKey a = randomKey(static_cast<int>(rng() % 3));
        const ShapeKey b = randomKey(static_cast<int>(rng() % 3));
        // The first shape stays near the origin and the second ranges wider, which gives a good
        // share of both overlapping and separate pairs.
        const Pose pa = randomPose(0.5f), pb = randomPose(2.f);
        const Pair::Answer ans = pair.Ask(a, pa, b, pb);
        if (ans.exact == ShapeOverlap::Result::Unsure) {
            ++unsure;
            // An unsure answer claims nothing, so there is nothing to compare; it only counts
            // towards the limit at the end.
            continue;
        }
        const bool exact = ans.exact == ShapeOverlap::Result::Inside;
        (exact ? inside : outside) += 1;
        if (exact == ans.library) continue;
        ++close;
        // If the exact test says inside and the library found no point, the distance is still 1e9
        // and this fails, as it should.
        EXPECT_LT(std::fabs(ans.libraryDistance), 1e-3f)
            << "case " << i << ": exact " << exact << ", library distance " << ans.libraryDistance;
    }
    // The sweep reaches both answers, and the disagreements stay at the boundary's rounding; the
    // band left to the library is thin.
    EXPECT_GT(inside, 1000);
    // Without these floors the sweep could pass while hardly testing one of the answers.
    EXPECT_GT(outside, 1000);
    EXPECT_LT(close, 20);
    // Under 2 percent of the 6000 placements; a test that answered unsure too freely would
    // otherwise pass unnoticed.
    EXPECT_LT(unsure, 120);
}

// Remembered answers: pairs that stand still keep theirs, and any change of a shape, a
// placement or a child within a body is seen in the very step it happens.
TEST(ShapeOverlap, StandingPairsKeepTheirAnswerUntilAShapeOrAPlacementChanges) {
    TestEngine t;
    std::vector<std::string> lines;
    GameObject* zone = MakeBall(t, "Zone", {0, 0, 0}, 1.f, true);
    Listen(zone, lines);
    GameObject* body = MakeBall(t, "Body", {2.2f, 0, 0}, 0.5f);
    Rigidbody* rb = Float(body, true);
    (void)rb;
    // The radii add up to 1 + 0.5 = 1.5 against a distance of 2.2, so the pair starts apart and
    // nothing is logged.
    Steps(t, 3);
    EXPECT_TRUE(Take(lines).empty());
    // The zone grows over the still body: it enters in the next step.
    zone->GetComponent<SphereCollider>()->radius = 1.8f;
    // Now 1.8 + 0.5 = 2.3 exceeds 2.2, though neither object has moved.
    Steps(t, 1);
    EXPECT_EQ(Take(lines), (std::vector<std::string>{"Zone enter Body"}));
    Steps(t, 2);
    EXPECT_EQ(Take(lines), (std::vector<std::string>{"Zone stay Body", "Zone stay Body"}));
    // The body's own collider slides away from it on a child while the body stands still.
    GameObject* arm = t.Create("Arm", body->transform());
    // The arm's box is centred at 2.2 - 0.6 = 1.6 and spans 1.5 to 1.7 along x, well within the
    // zone's radius of 1.8.
    arm->transform()->SetLocalPosition({-0.6f, 0, 0});
    auto* armBox = arm->AddComponent<BoxCollider>();
    armBox->size = {0.2f, 0.2f, 0.2f};
    body->GetComponent<SphereCollider>()->SetEnabled(false);
    Steps(t, 1);
    // Events name the object that carries the collider, not the body it belongs to, and the exit
    // is logged ahead of the enter of the same step.
    EXPECT_EQ(Take(lines), (std::vector<std::string>{"Zone exit Body", "Zone enter Arm"}));
    // The arm goes to 5.2, out of the zone, while the body's own placement stays the same; an
    // answer remembered by the body's placement alone would miss this.
    arm->transform()->SetLocalPosition({3, 0, 0});
    Steps(t, 1);
    EXPECT_EQ(Take(lines), (std::vector<std::string>{"Zone exit Arm"}));
    // Back at the earlier spot the pair must enter afresh, not carry on with a stay or keep the
    // answer from when it was apart.
    arm->transform()->SetLocalPosition({-0.6f, 0, 0});
    Steps(t, 1);
    EXPECT_EQ(Take(lines), (std::vector<std::string>{"Zone enter Arm"}));
}
