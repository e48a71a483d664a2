/*
 * Steps a test engine with physics to check trigger zones and the body operations of
 * PhysicsElement. In the zone tests a ball is moved into a trigger box, the zone activates its
 * elements, and those write their ids to a shared list that shows count and order. The
 * PhysicsElement tests read velocity and position back from the body after saving, restoring and
 * pushing it. Forces and contacts show only after a physics step, so steps separate each change
 * from its check.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/TestEngine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/util/PhysicsElement.h"
#include "game/util/TriggerSequence.h"
#include "game/util/TriggerZone.h"

using engine::GameObject;
using engine::Vector3;
using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {

struct Counting : TriggerElement {
    // Not owned. When it is null, activations are counted but no id is written.
    std::vector<int>* order = nullptr;
    int id = 0;
    int activations = 0;
    void Activate() override {
        TriggerElement::Activate();
        ++activations;
        if (order) order->push_back(id);
    }
};

// A static trigger zone on the Default layer mask's chosen layers, and kinematic balls the test
// moves in by hand.
class Zones : public ::testing::Test {
protected:
    void SetUp() override {
        // The names have to be defined before GetMask and NameToLayer look them up below.
        engine::LayerMask::Define(8, "Ground");
        engine::LayerMask::Define(10, "Player");
        GameObject* go = t.Create("Zone");
        auto* box = go->AddComponent<engine::BoxCollider>();
        // Centred on the origin with edges of 2, the box reaches from -1 to 1 on each axis.
        box->size = {2, 2, 2};
        box->isTrigger = true;
        zone = go->AddComponent<TriggerZone>();
        zone->Layers = engine::LayerMask::GetMask("Player");
        for (int i = 0; i < 2; ++i) {
            auto* e = t.Create("Element" + std::to_string(i))->AddComponent<Counting>();
            e->order = &order;
            e->id = i;
            // elements keeps the typed pointers for reading counters, while zone->Elements is the
            // list the zone works through.
            elements.push_back(e);
            zone->Elements.push_back(e);
        }
    }
    GameObject* Ball(const std::string& name, const std::string& layer) {
        GameObject* go = t.Create(name);
        go->layer = engine::LayerMask::NameToLayer(layer);
        // With a radius of 0.5 the ball ends at x = -3.5, well clear of the box face at x = -1.
        go->transform()->SetPosition({-4, 0, 0});
        go->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        return go;
    }
    // Frames as long as the fixed time step keep frames and physics steps in line, so n counts
    // steps.
    void Steps(int n) { t.engine().RunFrames(n, t.engine().fixedDeltaTime()); }

    QuietLog quiet;
    TestEngine t;
    TriggerZone* zone = nullptr;
    std::vector<Counting*> elements;
    std::vector<int> order;
};

TEST_F(Zones, FiresOnceForTheFirstBodyOfItsLayers) {
    GameObject* stranger = Ball("Stranger", "Ground");
    GameObject* player = Ball("Player", "Player");
    Steps(2);
    stranger->transform()->SetPosition({0, 0, 0});
    // The stranger is fully inside the box by now, so only its layer can keep the zone from
    // firing.
    Steps(2);
    EXPECT_FALSE(zone->Fired());
    EXPECT_TRUE(order.empty());
    player->transform()->SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_TRUE(zone->Fired());
    EXPECT_EQ(order, (std::vector<int>{0, 1}));  // every element, in order
    // Leaving and entering again, or a second body of the layer, fires nothing more.
    player->transform()->SetPosition({-4, 0, 0});
    Steps(2);
    player->transform()->SetPosition({0, 0, 0});
    GameObject* second = Ball("Second", "Player");
    // Placed within the box while the first ball is also there, which makes it a new entry by
    // another body.
    second->transform()->SetPosition({0.2f, 0, 0});
    Steps(3);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(elements[0]->activations, 1);
}

TEST_F(Zones, ASequenceInTheZoneRunsItsStepsAfterEntry) {
    auto* sequence = t.Create("Sequence")->AddComponent<TriggerSequence>();
    auto* late = t.Create("Late")->AddComponent<Counting>();
    late->order = &order;
    late->id = 7;
    sequence->Triggers = {{late, 0.5f}};
    // Replaces the fixture's two elements, so order can only receive the 7 from the end of the
    // sequence.
    zone->Elements = {sequence};
    GameObject* player = Ball("Player", "Player");
    Steps(1);
    player->transform()->SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_TRUE(sequence->Activated());
    // The sequence has been activated by the entry, but its 0.5 s wait has hardly begun.
    EXPECT_TRUE(order.empty());
    t.Seconds(0.6);
    EXPECT_EQ(order, std::vector<int>{7});
}

TEST(PhysicsElements, SaveAndRestoreTheBodySnapshot) {
    QuietLog quiet;
    TestEngine t;
    GameObject* go = t.Create("Crate");
    go->transform()->SetPosition({1, 2, 3});
    go->AddComponent<engine::BoxCollider>();
    auto* rb = go->AddComponent<engine::Rigidbody>();
    // Without gravity the set velocity stays the only motion, which keeps the distances below
    // predictable.
    rb->useGravity = false;
    auto* element = go->AddComponent<PhysicsElement>();
    element->Init();
    EXPECT_TRUE(element->IsInited());
    rb->SetVelocity({0, 0, 2});
    rb->SetAngularVelocity({0, 1, 0});
    t.Frame();
    element->Save();
    const BodyData snap = element->Snapshot();
    EXPECT_NEAR(snap.velocity.z, 2.f, 1e-4f);
    EXPECT_NEAR(snap.angularVelocity.y, 1.f, 1e-3f);
    t.Seconds(1);
    // At 2 m/s the body covers about 2 m in the second, so 1.5 leaves room for step timing.
    EXPECT_GT(go->transform()->position().z, snap.position.z + 1.5f);
    // A velocity unlike the saved one shows that Restore brings back the speed as well as the
    // pose.
    rb->SetVelocity({5, 0, 0});
    element->Restore();
    EXPECT_NEAR(go->transform()->position().z, snap.position.z, 1e-4f);
    EXPECT_NEAR(engine::Quaternion::Angle(go->transform()->rotation(), snap.rotation), 0.f, 0.1f);
    EXPECT_NEAR(rb->velocity().x, 0.f, 1e-5f);
    EXPECT_NEAR(rb->velocity().z, 2.f, 1e-5f);
}

TEST(PhysicsElements, ImpactsAndExplosionsPushTheBody) {
    QuietLog quiet;
    TestEngine t;
    GameObject* go = t.Create("Crate");
    go->AddComponent<engine::SphereCollider>();
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->useGravity = false;
    rb->mass = 2.f;
    auto* element = go->AddComponent<PhysicsElement>();
    element->Init();
    element->Impact({4, 0, 0});  // an impulse: 4 / 2 = 2 m/s at once
    t.engine().RunFrames(1, t.engine().fixedDeltaTime());
    EXPECT_NEAR(rb->velocity().x, 2.f, 0.05f);
    // Stops the body so that the next velocity comes from the explosion alone.
    rb->SetVelocity({});
    t.engine().RunFrames(1, t.engine().fixedDeltaTime());
    // The blast lies about 1 m behind the body on z, within the radius of 5, so the push is
    // towards +z.
    element->Explode(10.f, {0, 0, -1}, 5.f, 0.f);
    t.engine().RunFrames(1, t.engine().fixedDeltaTime());
    EXPECT_GT(rb->velocity().z, 0.5f);  // away from the blast
    // Out of range: no push.
    rb->SetVelocity({});
    t.engine().RunFrames(1, t.engine().fixedDeltaTime());
    // The same blast from about 20 m away, four times the radius.
    element->Explode(10.f, {0, 0, -20}, 5.f, 0.f);
    t.engine().RunFrames(1, t.engine().fixedDeltaTime());
    EXPECT_NEAR(rb->velocity().magnitude(), 0.f, 1e-4f);
}

TEST(PhysicsElements, WithoutABodyOperationsOnlyWarn) {
    QuietLog quiet;
    TestEngine t;
    auto* element = t.Create("Ghost")->AddComponent<PhysicsElement>();
    element->Init();
    // Capturing begins after Init, so the count covers just the four calls below.
    engine::LogCapture log;
    element->Save();
    element->Restore();
    element->Impact({1, 0, 0});
    element->Explode(1.f, {}, 1.f, 0.f);
    EXPECT_EQ(log.Count("has no rigid body"), 4);
}

}  // namespace
