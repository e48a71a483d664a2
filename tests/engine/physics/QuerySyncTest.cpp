// A query brings the world in line with the components before it runs, but leaves what only the
// step uses (gravity, drag, the velocity a step starts from) to the step. These cases change a
// body's settings and velocities around queries, and check that the run plays bit for bit as the
// same run without the queries: placements, velocities and the collision callbacks' relative
// velocities. (Forces added on both sides of one query are applied in two parts, which may round
// differently from one sum, so each step's forces are added on one side.)
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "PhysicsFixture.h"

using namespace engine;
using namespace physics_test;
using testing_support::TestEngine;

namespace {

// What a script does to the ball in one fixed step, before and after its query.
struct Script {
    const char* name;
    std::function<void(Rigidbody&, int step)> before, after;
};

// Sees the ball's placement and velocity after each step, and its impacts.
struct Recorder : Component {
    Rigidbody* rb = nullptr;
    std::vector<float>* out = nullptr;
    void Put(Vector3 v) {
        out->push_back(v.x);
        out->push_back(v.y);
        out->push_back(v.z);
    }
    void OnCollisionEnter(const Collision& c) override {
        Put(c.relativeVelocity);
        Put(c.point);
    }
};

struct Driver : Component {
    const Script* script = nullptr;
    Rigidbody* rb = nullptr;
    Recorder* recorder = nullptr;
    bool query = false;
    int step = 0;
    int hits = 0;
    void FixedUpdate() override {
        // What the last step left.
        recorder->Put(rb->position());
        recorder->Put(rb->velocity());
        recorder->Put(rb->angularVelocity());
        if (script->before) script->before(*rb, step);
        if (query) {
            if (Physics::Raycast(rb->position() + Vector3{0, 5, 0}, Vector3::down(), 20.f)) ++hits;
            Physics::SyncTransforms();
        }
        if (script->after) script->after(*rb, step);
        ++step;
    }
};

// A ball dropped onto a slab beside a kinematic paddle that sweeps through it, for 120 steps.
std::vector<float> Play(const Script& script, bool query) {
    TestEngine t;
    std::vector<float> out;
    MakeBox(t, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* paddle = MakeBox(t, "Paddle", {-3, 0.5f, 0}, {0.5f, 1, 3});
    Rigidbody* paddleBody = Float(paddle, true);
    GameObject* ball = MakeBall(t, "Ball", {0, 2, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->angularDrag = 0.3f;
    auto* recorder = ball->AddComponent<Recorder>();
    recorder->rb = rb;
    recorder->out = &out;
    auto* driver = t.Create("Driver")->AddComponent<Driver>();
    driver->script = &script;
    driver->rb = rb;
    driver->recorder = recorder;
    driver->query = query;
    struct Sweep : Component {
        Rigidbody* body = nullptr;
        void FixedUpdate() override { body->MovePosition(body->position() + Vector3{0.05f, 0, 0}); }
    };
    paddle->AddComponent<Sweep>()->body = paddleBody;
    Steps(t, 120);
    if (query) {
        EXPECT_GT(driver->hits, 0) << script.name;
    }
    return out;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

}  // namespace

TEST(QuerySync, QueriesBetweenChangesLeaveTheStepsAsTheyWere) {
    const Script scripts[] = {
        {"nothing", nullptr, nullptr},
        {"gravity off, then on again",
         [](Rigidbody& rb, int s) { rb.useGravity = s < 20 || s > 40; }, nullptr},
        {"gravity changed after the query",
         nullptr, [](Rigidbody& rb, int s) { rb.useGravity = (s / 7) % 2 == 0; }},
        {"gravity changed before and restored after the query",
         [](Rigidbody& rb, int) { rb.useGravity = false; }, [](Rigidbody& rb, int) { rb.useGravity = true; }},
        {"drag changed around the query",
         [](Rigidbody& rb, int s) { rb.drag = 0.1f * static_cast<float>(s % 5); },
         [](Rigidbody& rb, int s) { rb.angularDrag = 0.05f * static_cast<float>(s % 3); }},
        {"a velocity written, then a force added after the query",
         [](Rigidbody& rb, int s) { if (s % 10 == 3) rb.SetVelocity({1.5f, 2.f, -0.3f}); },
         [](Rigidbody& rb, int s) { if (s % 5 == 3) rb.AddForce({3.1f, 0.7f, 1.3f}); }},
        {"impulses and torques before the query",
         [](Rigidbody& rb, int s) {
             if (s % 6 == 1) rb.AddForce({0.3f, 4.1f, 0.f}, ForceMode::Impulse);
             rb.AddTorque({0.1f, 0.7f, 0.f}, ForceMode::Acceleration);
         },
         nullptr},
        {"impulses and torques after the query",
         nullptr,
         [](Rigidbody& rb, int s) {
             rb.AddTorque({0.f, 1.3f, 0.2f}, ForceMode::VelocityChange);
             if (s % 6 == 1) rb.AddForce({-1.1f, 0.3f, 0.7f}, ForceMode::VelocityChange);
         }},
        {"mass changed before the query, a force after it",
         [](Rigidbody& rb, int s) { rb.mass = 1.f + static_cast<float>(s % 4); },
         [](Rigidbody& rb, int) { rb.AddForce({2.f, 0.f, 0.f}); }},
        {"made kinematic for a while around the query",
         [](Rigidbody& rb, int s) { rb.isKinematic = s >= 30 && s < 45; },
         [](Rigidbody& rb, int s) { if (s == 45) rb.SetVelocity({0.f, 3.f, 0.f}); }},
        {"put to sleep and woken",
         [](Rigidbody& rb, int s) { if (s == 50) rb.Sleep(); },
         [](Rigidbody& rb, int s) { if (s == 60) rb.WakeUp(); }},
        {"moved by code before the query, pushed after it",
         [](Rigidbody& rb, int s) { if (s % 25 == 10) rb.SetPosition(rb.position() + Vector3{0.5f, 1.f, 0.f}); },
         [](Rigidbody& rb, int s) { if (s % 25 == 10) rb.AddForce({0.f, 0.f, 5.f}, ForceMode::Impulse); }},
    };
    for (const Script& s : scripts) {
        const std::vector<float> plain = Play(s, false);
        const std::vector<float> queried = Play(s, true);
        ASSERT_GT(plain.size(), 100u * 9u) << s.name;
        EXPECT_TRUE(SameBits(plain, queried)) << s.name;
    }
}
