// A trigger pair whose two objects stand still keeps the answer of its last exact test. These
// cases let a pair stand for a while, then move one side by code a little, in each way it can be
// placed (a static trigger, a trigger riding on a body, a static solid, a trigger on either side
// of a pair of triggers), and check that the move ends the pair at the next step.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"

using namespace engine;
using namespace physics_test;
using testing_support::TestEngine;
using Lines = std::vector<std::string>;

namespace {

struct Scene2 {
    TestEngine t;
    Lines log;
    GameObject* zone = nullptr;   // the trigger that listens
    GameObject* other = nullptr;  // what stands inside it
};

struct Case {
    const char* name;
    std::function<void(Scene2&)> build;
    std::function<void(Scene2&)> move;
};

}  // namespace

TEST(StandingPairs, MovingEitherSideOfAStandingPairEndsIt) {
    // The zone is a sphere of radius 1; the other side is small and sits towards a corner of the
    // zone's bounds. Each move takes it out of the sphere but leaves it inside those bounds, so the
    // pair stays a candidate and only its exact test can tell it has ended.
    const Vector3 in{0.5f, 0.5f, 0.5f}, out{0.85f, 0.85f, 0.85f};
    const Case cases[] = {
        {"a static trigger moved off a resting body",
         [in](Scene2& s) {
             s.zone = MakeBall(s.t, "Zone", {0, 0, 0}, 1.f, true);
             s.other = MakeBall(s.t, "Ball", in, 0.1f);
             Float(s.other, true);
         },
         [in, out](Scene2& s) { s.zone->transform()->SetPosition(in - out); }},
        {"a static solid moved out of a trigger riding on a body",
         [in](Scene2& s) {
             s.zone = MakeBall(s.t, "Zone", {0, 0, 0}, 1.f, true);
             Float(s.zone, true);
             s.other = MakeBox(s.t, "Block", in, {0.2f, 0.2f, 0.2f});
         },
         [out](Scene2& s) { s.other->transform()->SetPosition(out); }},
        {"a trigger riding on a body, carried off by its parent",
         [in](Scene2& s) {
             GameObject* carrier = s.t.Create("Carrier");
             GameObject* rider = s.t.Create("Rider", carrier->transform());
             Float(rider, true);
             s.zone = MakeBall(s.t, "Zone", {0, 0, 0}, 1.f, true);
             s.zone->transform()->SetParent(rider->transform());
             s.other = MakeBox(s.t, "Block", in, {0.2f, 0.2f, 0.2f});
         },
         [in, out](Scene2& s) { s.zone->transform()->parent()->parent()->SetPosition(in - out); }},
        {"a static trigger moved off a trigger on a body",
         [in](Scene2& s) {
             s.zone = MakeBall(s.t, "Zone", {0, 0, 0}, 1.f, true);
             s.other = MakeBall(s.t, "Orb", in, 0.1f, true);
             Float(s.other, true);
         },
         [in, out](Scene2& s) { s.zone->transform()->SetPosition(in - out); }},
        {"a trigger on a body whose partner, a static trigger, is moved away",
         [in](Scene2& s) {
             s.zone = MakeBall(s.t, "Zone", {0, 0, 0}, 1.f, true);
             Float(s.zone, true);
             s.other = MakeBox(s.t, "Cloud", in, {0.2f, 0.2f, 0.2f}, true);
         },
         [out](Scene2& s) { s.other->transform()->SetPosition(out); }},
    };
    for (const Case& k : cases) {
        Scene2 s;
        k.build(s);
        Listen(s.zone, s.log);
        Steps(s.t, 1);
        const std::string enter = "Zone enter " + s.other->name;
        const std::string stay = "Zone stay " + s.other->name;
        EXPECT_EQ(Take(s.log), Lines{enter}) << k.name;
        Steps(s.t, 5);
        EXPECT_EQ(Take(s.log), Lines(5, stay)) << k.name;
        k.move(s);
        Steps(s.t, 1);
        EXPECT_EQ(Take(s.log), Lines{"Zone exit " + s.other->name}) << k.name;
        Steps(s.t, 2);
        EXPECT_TRUE(Take(s.log).empty()) << k.name;
    }
}
