// The physics world hears of every change of a collider's settings (trigger flag, layer, centre,
// size): these cases change them in every way a script can (a whole value, one part of it through
// an edit, through a reference, a pointer or a raw copy into an edit, to another bit pattern of the
// same value, and back again before anyone looked) and check what the next query and the next
// step see.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

#include "PhysicsFixture.h"

using namespace engine;
using namespace physics_test;
using testing_support::TestEngine;

namespace {

enum class Kind { Box, Sphere, Capsule };

// A static collider at the origin: a 2x2x2 box, a sphere of radius 1, or an upright capsule of
// radius 0.5 and height 2 (its top is at y = 1 in every case).
Collider* MakeShape(TestEngine& t, Kind kind) {
    GameObject* go = t.Create("Shape");
    switch (kind) {
        case Kind::Box: go->AddComponent<BoxCollider>()->size = {2, 2, 2}; return go->GetComponent<BoxCollider>();
        case Kind::Sphere: go->AddComponent<SphereCollider>()->radius = 1.f; return go->GetComponent<SphereCollider>();
        case Kind::Capsule: go->AddComponent<CapsuleCollider>(); return go->GetComponent<CapsuleCollider>();
    }
    return nullptr;
}

// The height at which a ray straight down at (x, z) meets a solid on the mask, if it does.
std::optional<float> TopAt(float x, float z, uint32_t mask = Physics::DefaultRaycastLayers) {
    auto hit = Physics::Raycast({x, 50, z}, Vector3::down(), 100.f, mask, QueryTriggerInteraction::Ignore);
    if (!hit) return std::nullopt;
    return hit->point.y;
}

BoxCollider& AsBox(Collider& c) { return static_cast<BoxCollider&>(c); }
SphereCollider& AsSphere(Collider& c) { return static_cast<SphereCollider&>(c); }
CapsuleCollider& AsCapsule(Collider& c) { return static_cast<CapsuleCollider&>(c); }

struct Case {
    const char* name;
    Kind kind;
    std::function<void(Collider&)> change;
    Vector2 probe;               // where the ray comes down (x, z)
    std::optional<float> top;    // what it meets there after the change
    uint32_t mask = Physics::DefaultRaycastLayers;
};

std::vector<Case> Cases() {
    const uint32_t ground = LayerMask::GetMask("Ground");
    return {
        {"a box's whole size", Kind::Box, [](Collider& c) { AsBox(c).size = {2, 6, 2}; }, {0, 0}, 3.f},
        {"one part of a box's size", Kind::Box, [](Collider& c) { AsBox(c).size.Edit()->x = 8; }, {3.5f, 0}, 1.f},
        {"a box's size through a reference",
         Kind::Box,
         [](Collider& c) {
             auto edit = AsBox(c).size.Edit();
             Vector3& size = *edit;
             size.z += 4;
         },
         {0, 2.5f}, 1.f},
        {"a box's size copied in raw",
         Kind::Box,
         [](Collider& c) {
             const float tall[3] = {2, 10, 2};
             auto edit = AsBox(c).size.Edit();
             std::memcpy(&*edit, tall, sizeof tall);
         },
         {0, 0}, 5.f},
        {"a box's centre", Kind::Box, [](Collider& c) { c.center = {0, 2, 0}; }, {0, 0}, 3.f},
        {"one part of a centre", Kind::Sphere, [](Collider& c) { c.center.Edit()->x = 5; }, {5, 0}, 1.f},
        {"a centre through a pointer",
         Kind::Capsule,
         [](Collider& c) {
             auto edit = c.center.Edit();
             float* z = &edit->z;
             *z = -4;
         },
         {0, -4}, 1.f},
        {"a sphere's radius", Kind::Sphere, [](Collider& c) { AsSphere(c).radius = 3; }, {0, 0}, 3.f},
        {"a sphere's radius through a reference",
         Kind::Sphere,
         [](Collider& c) {
             auto edit = AsSphere(c).radius.Edit();
             float& r = *edit;
             r *= 0.5f;
         },
         {0, 0}, 0.5f},
        {"a capsule's height", Kind::Capsule, [](Collider& c) { AsCapsule(c).height = 6; }, {0, 0}, 3.f},
        {"a capsule's radius", Kind::Capsule, [](Collider& c) { AsCapsule(c).radius = 0.75f; }, {0, 0}, 1.f},
        {"a capsule's axis",
         Kind::Capsule,
         [](Collider& c) {
             AsCapsule(c).height = 4;
             AsCapsule(c).direction = 0;
         },
         {1.5f, 0}, 0.5f},
        {"the trigger flag", Kind::Box, [](Collider& c) { c.isTrigger = true; }, {0, 0}, std::nullopt},
        {"the object's layer",
         Kind::Sphere,
         [ground](Collider& c) { c.gameObject()->layer = LayerMask::NameToLayer("Ground"); },
         {0, 0}, 1.f, ground},
        {"a zero of the other sign (the same shape)",
         Kind::Box,
         [](Collider& c) {
             c.center = {-0.f, -0.f, -0.f};
             AsBox(c).size.Edit()->y = 2.f;
         },
         {0, 0}, 1.f},
        {"a size changed and changed back before anyone looked",
         Kind::Box,
         [](Collider& c) {
             AsBox(c).size.Edit()->y = 20;
             AsBox(c).size.Edit()->y = 2;
         },
         {0, 0}, 1.f},
    };
}

}  // namespace

TEST(ColliderSettings, EveryChangeIsSeenByTheNextQuery) {
    GroundLayer();
    for (const Case& k : Cases()) {
        TestEngine t;
        Collider* c = MakeShape(t, k.kind);
        t.Frame();
        ASSERT_NEAR(TopAt(0, 0).value_or(-1), 1.f, 1e-4f) << k.name;
        k.change(*c);
        const std::optional<float> now = TopAt(k.probe.x, k.probe.y, k.mask);
        ASSERT_EQ(now.has_value(), k.top.has_value()) << k.name;
        if (k.top) {
            EXPECT_NEAR(*now, *k.top, 1e-3f) << k.name;
        }
        // Later frames keep what was seen, and a second change is seen as the first was.
        t.Frame(3);
        const std::optional<float> later = TopAt(k.probe.x, k.probe.y, k.mask);
        EXPECT_EQ(later.has_value(), k.top.has_value()) << k.name;
        c->center += Vector3{0, 10, 0};
        EXPECT_NEAR(TopAt(k.probe.x, k.probe.y, k.mask).value_or(-1), k.top.value_or(-11) + 10, 1e-3f) << k.name;
    }
}

// The step notices on its own, with no query in between: a trigger that grows around a resting
// ball reports the enter, and one that shrinks away from it the exit.
TEST(ColliderSettings, EveryChangeIsSeenByTheNextStep) {
    struct StepCase {
        const char* name;
        std::function<void(BoxCollider&)> grow, shrink;
    };
    const StepCase cases[] = {
        {"whole size", [](BoxCollider& b) { b.size = {8, 8, 8}; }, [](BoxCollider& b) { b.size = {1, 1, 1}; }},
        {"one part of the size", [](BoxCollider& b) { b.size.Edit()->x = 8; }, [](BoxCollider& b) { b.size.Edit()->x = 1; }},
        {"the centre", [](BoxCollider& b) { b.center = {3, 0, 0}; }, [](BoxCollider& b) { b.center.Edit()->x = 0; }},
        {"raw bytes of the centre",
         [](BoxCollider& b) {
             const float x = 3;
             auto edit = b.center.Edit();
             std::memcpy(&edit->x, &x, sizeof x);
         },
         [](BoxCollider& b) {
             const float x = -0.f;
             auto edit = b.center.Edit();
             std::memcpy(&edit->x, &x, sizeof x);
         }},
        {"the trigger flag off and on",
         [](BoxCollider& b) {
             b.isTrigger = false;
             b.isTrigger = true;
             b.size.Edit()->x = 8;
         },
         [](BoxCollider& b) { b.isTrigger = false; }},
    };
    for (const StepCase& k : cases) {
        TestEngine t;
        std::vector<std::string> log;
        GameObject* zone = MakeBox(t, "Zone", {0, 0, 0}, {1, 1, 1}, true);
        GameObject* ball = MakeBall(t, "Ball", {3, 0, 0}, 0.25f);
        Float(ball, true);
        Listen(zone, log);
        Steps(t, 2);
        EXPECT_TRUE(Take(log).empty()) << k.name;
        k.grow(*zone->GetComponent<BoxCollider>());
        Steps(t, 1);
        EXPECT_EQ(Take(log), std::vector<std::string>{"Zone enter Ball"}) << k.name;
        k.shrink(*zone->GetComponent<BoxCollider>());
        Steps(t, 1);
        EXPECT_EQ(Take(log), std::vector<std::string>{"Zone exit Ball"}) << k.name;
    }
}
