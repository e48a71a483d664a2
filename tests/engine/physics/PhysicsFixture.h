#pragma once
// Small builders for physics tests: boxes, balls and an event recorder that writes every physics
// callback it hears as a line ("Zone enter Ball"), so a test compares whole sequences.
#include <string>
#include <vector>

#include "common/TestEngine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

using namespace engine;

struct EventLog : Component {
    std::vector<std::string>* lines = nullptr;
    void Write(const std::string& what, Collider* other) {
        lines->push_back(gameObject()->name + " " + what + " " + (other ? other->gameObject()->name : "null"));
    }
    void OnTriggerEnter(Collider* o) override { Write("enter", o); }
    void OnTriggerStay(Collider* o) override { Write("stay", o); }
    void OnTriggerExit(Collider* o) override { Write("exit", o); }
    void OnCollisionEnter(const Collision& c) override { Write("hit", c.collider); }
};

inline EventLog* Listen(GameObject* go, std::vector<std::string>& lines) {
    auto* log = go->AddComponent<EventLog>();
    log->lines = &lines;
    return log;
}

inline GameObject* MakeBox(testing_support::TestEngine& t, const std::string& name, Vector3 pos, Vector3 size,
                           bool trigger = false, Transform* parent = nullptr) {
    GameObject* go = t.Create(name, parent);
    go->transform()->SetPosition(pos);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return go;
}

inline GameObject* MakeBall(testing_support::TestEngine& t, const std::string& name, Vector3 pos, float radius = 0.5f,
                            bool trigger = false) {
    GameObject* go = t.Create(name);
    go->transform()->SetPosition(pos);
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->radius = radius;
    sphere->isTrigger = trigger;
    return go;
}

// A body that only moves when told to.
inline Rigidbody* Float(GameObject* go, bool kinematic = false) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->isKinematic = kinematic;
    return rb;
}

// The game's layers, as content defines them (the engine itself knows only "Default" and the
// built-in names).
inline int GroundLayer() {
    LayerMask::Define(8, "Ground");
    return LayerMask::NameToLayer("Ground");
}
inline int DeadEnemyLayer() {
    LayerMask::Define(9, "DeadEnemy");
    return LayerMask::NameToLayer("DeadEnemy");
}

// Runs exactly n fixed steps (frames of one fixed step each).
inline void Steps(testing_support::TestEngine& t, int n) {
    t.engine().RunFrames(n, t.engine().fixedDeltaTime());
}

inline std::vector<std::string> Take(std::vector<std::string>& lines) {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
}

}  // namespace physics_test
