// The physics world looks, before each step and each query, only at the colliders and bodies it
// heard changed. These cases check the marks themselves, then that every way a game changes a
// collider or a body is heard after a long quiet spell (by a query in the same frame and by the
// next step), and that a busy scripted run plays bit for bit as the same run with a look at
// everything before every step and query.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <random>

#include "PhysicsFixture.h"
#include "engine/physics/detail/Proxies.h"

using namespace engine;
using namespace physics_test;
using testing_support::TestEngine;

namespace {

std::vector<uint32_t> MarksOf(const detail::Notices& n) {
    std::vector<uint32_t> out;
    n.ForEach([&out](uint32_t i) { out.push_back(i); });
    return out;
}

std::vector<uint32_t> MarksOf(const std::vector<bool>& model) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < model.size(); ++i)
        if (model[i]) out.push_back(static_cast<uint32_t>(i));
    return out;
}

}  // namespace

// Entries leave the middle of a list and the ones after them move down a place; their marks move
// with them, across the words the marks are kept in.
TEST(ChangeNotices, MarksFollowTheirEntriesWhenOneLeavesTheList) {
    std::mt19937 random(7);
    detail::Notices notices;
    std::vector<bool> model;
    for (int round = 0; round < 4000; ++round) {
        const int what = static_cast<int>(random() % 10);
        if (what < 3 || model.empty()) {  // an entry joins at the end, marked
            model.push_back(true);
            notices.Fit(model.size());
            notices.Mark(static_cast<uint32_t>(model.size() - 1));
        } else if (what < 5) {  // one leaves
            const auto i = static_cast<uint32_t>(random() % model.size());
            model.erase(model.begin() + i);
            notices.Erase(i);
        } else if (what < 8) {  // one is marked or cleared
            const auto i = static_cast<uint32_t>(random() % model.size());
            model[i] = what < 7;
            if (model[i]) notices.Mark(i);
            else notices.Clear(i);
        } else if (what == 8) {  // a sync takes the marks
            detail::Notices taken;
            notices.TakeInto(taken);
            ASSERT_EQ(MarksOf(taken), MarksOf(model)) << "round " << round;
            EXPECT_TRUE(MarksOf(notices).empty());
            model.assign(model.size(), false);
        } else {
            notices.MarkAll(model.size());
            model.assign(model.size(), true);
        }
        ASSERT_EQ(MarksOf(notices), MarksOf(model)) << "round " << round;
        for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(notices.Marked(static_cast<uint32_t>(i)), model[i]);
    }
    EXPECT_GT(model.size(), 130u);  // the list spanned several words
}

namespace {

// The height at which a ray straight down at (x, z) meets a collider on the mask, if it does.
std::optional<float> TopAt(float x, float z, uint32_t mask = Physics::DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) {
    auto hit = Physics::Raycast({x, 50, z}, Vector3::down(), 100.f, mask, triggers);
    if (!hit) return std::nullopt;
    return hit->point.y;
}

struct QuietCase {
    const char* name;
    // Made before the quiet spell; returns the object the change is made to.
    std::function<GameObject*(TestEngine&)> build;
    std::function<void(TestEngine&, GameObject*)> change;
    // Where a ray comes down after the change, and what it meets there, at once and after a few
    // frames (an object destroyed is there until the end of its frame).
    Vector2 probe;
    std::optional<float> top;
    bool goneLater = false;
};

GameObject* StaticBox(TestEngine& t) { return MakeBox(t, "Box", {0, 0, 0}, {2, 2, 2}); }

}  // namespace

// The world stands still for a while (nothing is marked any more), then one change: a query in the
// same frame sees it, and so do the frames after.
TEST(ChangeNotices, EveryKindOfChangeAfterAQuietSpellIsSeenAtOnceAndLater) {
    GroundLayer();
    const QuietCase cases[] = {
        {"the object's scale", StaticBox,
         [](TestEngine&, GameObject* go) { go->transform()->SetLocalScale({1, 3, 1}); }, {0, 0}, 3.f},
        {"its parent's scale",
         [](TestEngine& t) {
             GameObject* parent = t.Create("Parent");
             return MakeBox(t, "Box", {0, 0, 0}, {2, 2, 2}, false, parent->transform());
         },
         [](TestEngine&, GameObject* go) { go->transform()->parent()->SetLocalScale({1, 2, 1}); }, {0, 0}, 2.f},
        {"its parent's place",
         [](TestEngine& t) {
             GameObject* parent = t.Create("Parent");
             return MakeBox(t, "Box", {0, 0, 0}, {2, 2, 2}, false, parent->transform());
         },
         [](TestEngine&, GameObject* go) { go->transform()->parent()->SetPosition({0, 5, 0}); }, {0, 0}, 6.f},
        {"the collider switched off", StaticBox,
         [](TestEngine&, GameObject* go) { go->GetComponent<BoxCollider>()->SetEnabled(false); }, {0, 0},
         std::nullopt},
        {"the object switched off", StaticBox, [](TestEngine&, GameObject* go) { go->SetActive(false); }, {0, 0},
         std::nullopt},
        {"switched off and on again in one frame", StaticBox,
         [](TestEngine&, GameObject* go) {
             go->SetActive(false);
             go->SetActive(true);
             go->transform()->SetPosition({0, 1, 0});
         },
         {0, 0}, 2.f},
        {"put under a body that moves",
         [](TestEngine& t) {
             GameObject* carrier = t.Create("Carrier");
             carrier->transform()->SetPosition({5, 0, 0});
             Float(carrier, true);
             return StaticBox(t);
         },
         [](TestEngine& t, GameObject* go) {
             GameObject* carrier = t.scene().Find("Carrier");
             go->transform()->SetParent(carrier->transform());
             carrier->transform()->SetPosition({5, 4, 0});
         },
         {0, 0}, 5.f},
        {"taken from under a body that moves away",
         [](TestEngine& t) {
             GameObject* carrier = t.Create("Carrier");
             Float(carrier, true);
             return MakeBox(t, "Box", {0, 0, 0}, {2, 2, 2}, false, carrier->transform());
         },
         [](TestEngine& t, GameObject* go) {
             go->transform()->SetParent(nullptr);
             t.scene().Find("Carrier")->GetComponent<Rigidbody>()->MovePosition({0, 20, 0});
         },
         {0, 0}, 1.f},
        {"its layer", StaticBox,
         [](TestEngine&, GameObject* go) { go->layer = LayerMask::NameToLayer("Ignore Raycast"); }, {0, 0},
         std::nullopt},
        {"its trigger flag", StaticBox,
         [](TestEngine&, GameObject* go) { go->GetComponent<BoxCollider>()->isTrigger = true; }, {0, 0},
         std::nullopt},
        {"its size", StaticBox, [](TestEngine&, GameObject* go) { go->GetComponent<BoxCollider>()->size = {2, 8, 2}; },
         {0, 0}, 4.f},
        {"another collider made beside it", StaticBox,
         [](TestEngine& t, GameObject*) { MakeBox(t, "New", {4, 2, 0}, {2, 2, 2}); }, {4, 0}, 3.f},
        {"another made and destroyed in one frame", StaticBox,
         [](TestEngine& t, GameObject*) {
             GameObject* spark = MakeBox(t, "Spark", {4, 2, 0}, {2, 2, 2});
             Destroy(spark);
         },
         {4, 0}, 3.f, true},
        {"a kinematic body moved to a place", StaticBox,
         [](TestEngine&, GameObject* go) { Float(go, true)->MovePosition({0, 3, 0}); }, {0, 0}, 4.f},
        {"a second body of the same list leaving before it",
         [](TestEngine& t) {
             GameObject* first = MakeBall(t, "First", {-6, 0, 0});
             Float(first, true);
             GameObject* go = StaticBox(t);
             Float(go, true);
             return go;
         },
         [](TestEngine& t, GameObject* go) {
             Destroy(t.scene().Find("First"));
             t.Frame();  // the first body leaves the table; the box's body moves down a place
             go->GetComponent<Rigidbody>()->MovePosition({0, 2, 0});
         },
         {0, 0}, 3.f},
    };
    for (const QuietCase& k : cases) {
        SCOPED_TRACE(k.name);
        TestEngine t;
        GameObject* go = k.build(t);
        t.Frame(30);
        k.change(t, go);
        const std::optional<float> now = TopAt(k.probe.x, k.probe.y);
        ASSERT_EQ(now.has_value(), k.top.has_value());
        if (k.top) {
            EXPECT_NEAR(*now, *k.top, 1e-3f);
        }
        t.Frame(3);
        const std::optional<float> later = TopAt(k.probe.x, k.probe.y);
        ASSERT_EQ(later.has_value(), k.top.has_value() && !k.goneLater);
        if (later) {
            EXPECT_NEAR(*later, *k.top, 1e-3f);
        }
    }
}

// Settings of a body left alone for a while, each changed between two queries of one frame: the
// next step applies what the body holds then.
TEST(ChangeNotices, ABodyChangedAroundQueriesAfterAQuietSpellMovesAsTold) {
    TestEngine t;
    Physics::SetGravity({0, -10, 0});
    GameObject* ball = MakeBall(t, "Ball", {0, 50, 0});
    Rigidbody* rb = Float(ball);
    Steps(t, 20);
    EXPECT_EQ(rb->velocity(), Vector3{});
    rb->useGravity = true;
    TopAt(0, 0);
    rb->drag = 0.f;
    TopAt(0, 0);
    Steps(t, 1);
    EXPECT_NEAR(rb->velocity().y, -10.f * t.engine().fixedDeltaTime(), 1e-4f);
    Steps(t, 20);
    rb->isKinematic = true;
    TopAt(0, 0);
    const Vector3 held = ball->transform()->position();
    Steps(t, 5);
    EXPECT_EQ(ball->transform()->position(), held);
    rb->isKinematic = false;
    rb->constraints = RigidbodyConstraints::FreezePositionY;
    Steps(t, 5);
    EXPECT_EQ(ball->transform()->position().y, held.y);
    Physics::SetGravity({0, -9.81f, 0});
}

namespace {

// A scene with something of every kind, and a script that changes it in every way, frame by
// frame; every frame ends with a record of all it can see, in bits.
struct ScriptedRun {
    TestEngine t;
    std::vector<std::string> log;
    std::vector<Ref<GameObject>> watched;
    std::vector<uint32_t> record;
    Ref<GameObject> mover;  // found while it is switched off too

    void Put(float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        record.push_back(u);
    }
    void Put(Vector3 v) { Put(v.x), Put(v.y), Put(v.z); }
    GameObject* Find(const char* name) { return t.scene().Find(name); }

    explicit ScriptedRun(bool everything) {
        t.engine().system<PhysicsWorld>().syncEverything = everything;
        DeadEnemyLayer();
        GroundLayer();
        Physics::SetGravity({0, -9.81f, 0});
        MakeBox(t, "Ground", {0, -0.5f, 0}, {30, 1, 30});
        Listen(MakeBox(t, "Zone", {0, 1, 0}, {2, 2, 2}, true), log);
        for (int i = 0; i < 3; ++i) {
            GameObject* ball = MakeBall(t, "Ball" + std::to_string(i), {-1.f + i, 2.f + i, 0.2f * i}, 0.4f);
            ball->AddComponent<Rigidbody>();
            Listen(ball, log);
        }
        GameObject* mover = MakeBox(t, "Mover", {-4, 0.5f, 0}, {1, 1, 1});
        Float(mover, true);
        Listen(mover, log);
        this->mover = Ref<GameObject>(mover);
        GameObject* rider = t.Create("Rider", mover->transform());
        rider->transform()->SetLocalPosition({0, 1, 0});
        rider->AddComponent<SphereCollider>()->radius = 0.3f;
        GameObject* post = t.Create("Post");
        post->transform()->SetPosition({4, 1, 0});
        post->AddComponent<CapsuleCollider>();
        GameObject* halo = t.Create("Halo", t.scene().Find("Ball0")->transform());
        halo->AddComponent<SphereCollider>()->isTrigger = true;
        Listen(halo, log);
        for (const char* name : {"Ground", "Zone", "Ball0", "Ball1", "Ball2", "Mover", "Rider", "Post", "Halo"})
            watched.emplace_back(Find(name));
    }

    void Query(int frame) {
        const float x = -5.f + static_cast<float>(frame % 11);
        auto hit = Physics::Raycast({x, 20, 0}, Vector3::down(), 40.f, Physics::DefaultRaycastLayers,
                                    QueryTriggerInteraction::Collide);
        Put(hit ? hit->point.y : -1000.f);
        for (Collider* c : Physics::OverlapSphere({0, 1, 0}, 2.5f)) record.push_back(static_cast<uint32_t>(c->gameObject()->name.size()));
    }

    void Change(int f) {
        auto* zone = Find("Zone")->GetComponent<BoxCollider>();
        auto* post = Find("Post")->GetComponent<CapsuleCollider>();
        auto rb = [this](const char* name) { return Find(name)->GetComponent<Rigidbody>(); };
        switch (f) {
            case 8: zone->size = {4, 2, 4}; break;
            case 12: post->direction = 0, post->height = 3.f; break;
            case 16: Find("Ball1")->layer = DeadEnemyLayer(); break;
            case 20: post->isTrigger = true; break;
            case 24: Find("Rider")->transform()->SetParent(nullptr); break;
            case 28: Find("Ground")->transform()->SetLocalScale({1.2f, 1, 1.2f}); break;
            case 32: zone->SetEnabled(false); break;
            case 34: zone->SetEnabled(true); break;
            case 36: rb("Ball2")->SetEnabled(false); break;
            case 40: rb("Ball2")->SetEnabled(true); break;
            case 44: Destroy(MakeBall(t, "Spark", {0, 1, 0}, 0.5f)); break;
            case 46: {
                GameObject* late = MakeBox(t, "Late", {0.5f, 5, 0.3f}, {0.5f, 0.5f, 0.5f});
                late->AddComponent<Rigidbody>();
                Listen(late, log);
                break;
            }
            case 50: rb("Ball0")->AddForce({3, 0, 0}, ForceMode::Impulse); break;
            case 52: rb("Ball1")->SetVelocity({0, 4, 0}); break;
            case 54: Find("Rider")->transform()->SetParent(Find("Mover")->transform()); break;
            case 56: Physics::SetGravity({0, -5, 0}); break;
            case 58: rb("Ball2")->mass = 3.f, rb("Ball2")->drag = 0.5f; break;
            case 60: rb("Ball0")->constraints = RigidbodyConstraints::FreezePositionX; break;
            case 62: rb("Ball1")->isKinematic = true; break;
            case 64: rb("Ball2")->Sleep(); break;
            case 66: zone->center = {1, 0, 0}, Find("Zone")->layer = GroundLayer(); break;
            case 68: mover->SetActive(false); break;
            case 70: rb("Ball1")->isKinematic = false; break;
            case 72: rb("Ball2")->WakeUp(), rb("Ball0")->useGravity = false; break;
            case 74: mover->SetActive(true); break;
            case 76: Find("Zone")->transform()->SetLocalScale({2, 1, 2}); break;
            case 78: rb("Ball0")->useGravity = true, rb("Ball0")->AddTorque({0, 2, 0}, ForceMode::VelocityChange); break;
            case 80: Destroy(Find("Late")); break;
            case 82: Find("Halo")->GetComponent<SphereCollider>()->radius = 1.5f; break;
            case 84: rb("Ball1")->angularDrag = 2.f, rb("Ball1")->SetAngularVelocity({1, 0, 0}); break;
            case 86: {
                // A crowd on one body's object: two triggers riding on it and another solid.
                GameObject* ball = Find("Ball2");
                for (float r : {0.9f, 1.4f}) {
                    auto* shell = ball->AddComponent<SphereCollider>();
                    shell->radius = r;
                    shell->isTrigger = true;
                }
                ball->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
                rb("Ball2")->SetVelocity({1.5f, 2, 0});
                break;
            }
            case 90: Find("Ball2")->GetComponents<SphereCollider>()[1]->SetEnabled(false); break;
            case 94: rb("Ball2")->AddForce({-2, 0, 1}, ForceMode::VelocityChange); break;
            case 98: Find("Ball2")->GetComponents<SphereCollider>()[1]->SetEnabled(true); break;
            case 102: Physics::SetGravity({0, -12, 0}), rb("Ball0")->SetVelocity({0, 3, 0}); break;
            default: break;
        }
    }

    void Play(int frames) {
        for (int f = 0; f < frames; ++f) {
            Change(f);
            Query(f);
            // Moves between a query and the step, on every frame of a stretch.
            if (f >= 20 && f < 60)
                if (Rigidbody* m = mover->GetComponent<Rigidbody>())
                    m->MovePosition({-4.f + 0.1f * static_cast<float>(f - 20), 0.5f, 0});
            if (f % 7 == 3) Find("Zone")->GetComponent<BoxCollider>()->center += Vector3{0, 0.01f, 0};
            t.Frame();
            for (const Ref<GameObject>& r : watched) {
                GameObject* go = r.get();
                if (!go) continue;
                Put(go->transform()->position());
                const Quaternion q = go->transform()->rotation();
                Put(q.x), Put(q.y), Put(q.z), Put(q.w);
                if (auto* body = go->GetComponent<Rigidbody>()) Put(body->velocity()), Put(body->angularVelocity());
            }
            record.push_back(static_cast<uint32_t>(log.size()));
        }
        Physics::SetGravity({0, -9.81f, 0});
    }
};

}  // namespace

TEST(ChangeNotices, AScriptedRunPlaysAsARunThatLooksAtEverything) {
    // One engine at a time: the current engine is the one its components talk to.
    auto play = [](bool everything) {
        ScriptedRun run(everything);
        run.Play(120);
        return std::make_pair(run.log, run.record);
    };
    struct Result {
        std::vector<std::string> log;
        std::vector<uint32_t> record;
    };
    auto [heardLog, heardRecord] = play(false);
    auto [allLog, allRecord] = play(true);
    const Result heard{heardLog, heardRecord}, everything{allLog, allRecord};
    EXPECT_EQ(heard.log, everything.log);
    ASSERT_EQ(heard.record.size(), everything.record.size());
    for (size_t i = 0; i < heard.record.size(); ++i)
        ASSERT_EQ(heard.record[i], everything.record[i]) << "at record word " << i;
    // The run did things worth comparing: contacts came and went.
    EXPECT_GT(heard.log.size(), 20u);
}
