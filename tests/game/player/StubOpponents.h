#pragma once
// Opponents that stand still and record what is done to them, for the controller's and the human
// body's contact and chop tests (the farm monster's own behaviour has its own tests).
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/monsters/DamagMonster.h"
#include "game/monsters/FarmMonster.h"

namespace player_test {

class StillMonster : public FarmMonster {
public:
    std::vector<float> chops;
    void Bit() override {}
    void FinishBit() override {}
    void SetDamag(float damag) override { chops.push_back(damag); }
    engine::Routine Respawn() override { co_return; }
    void HideMR() override {}
};

class StillEnemy : public DamagMonster {
public:
    void Bit() override {}
    void FinishBit() override {}
    void SetDamag(float, engine::Vector3) override {}
    void Respawn() override {}
    void HideMR() override {}
    engine::Routine DropMoney() override { co_return; }
    void StartAim() override {}
    void FinishAim() override {}
    engine::Routine Push(engine::Transform*) override { co_return; }
};

// An opponent object at `at`: a kinematic body with a trigger capsule and the component T.
template <class T>
T* MakeOpponent(engine::Scene& scene, const char* name, engine::Vector3 at) {
    engine::GameObject* go = scene.CreateGameObject(name);
    go->transform()->SetPosition(at);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    auto* shape = go->AddComponent<engine::CapsuleCollider>();
    shape->isTrigger = true;
    shape->radius = 0.4f;
    shape->height = 1.f;
    shape->center = {0, 0.5f, 0};
    T* t = go->AddComponent<T>();
    t->HitPlace = go->transform();
    return t;
}

}  // namespace player_test
