#pragma once
// A small level for navigation tests: a 20 x 20 floor on the "Ground" layer with its top at y = 0,
// obstacles on "Default", and helpers to add agents and run frames until something happens.
#include <gtest/gtest.h>

#include <functional>

#include "common/TestEngine.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"

namespace nav_test {

using namespace engine;

inline constexpr int kGroundLayer = 8;

// The level and its helpers; table tests build one per case.
class NavWorld {
public:
    NavWorld() {
        LayerMask::Define(kGroundLayer, "Ground");
        nav.settings.walkableLayers = LayerMask::GetMask("Ground");
        nav.settings.obstacleLayers = LayerMask::GetMask("Default");
    }

    // A box collider object centred at `center` with the given world size.
    GameObject* Box(const std::string& name, Vector3 center, Vector3 size, int layer, Vector3 euler = {}) {
        GameObject* go = te.Create(name);
        go->layer = layer;
        go->transform()->SetPosition(center);
        go->transform()->SetEulerAngles(euler);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    GameObject* Floor(Vector3 center = {0, -0.5f, 0}, Vector3 size = {20, 1, 20}) {
        return Box("Floor", center, size, kGroundLayer);
    }
    GameObject* Obstacle(Vector3 center, Vector3 size) { return Box("Wall", center, size, 0); }

    NavMeshAgent* Agent(Vector3 at, const std::string& name = "Agent") {
        GameObject* go = te.Create(name);
        go->transform()->SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }

    // Runs frames until the condition holds (checked after each frame) or the time runs out.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const int frames = static_cast<int>(seconds / testing_support::TestEngine::kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            te.Frame();
            if (done()) return true;
        }
        return false;
    }
    static float Flat(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }
    // Frames until the agent has stopped on its own (no longer moving for a few frames).
    bool RunUntilStill(NavMeshAgent* a, double seconds) {
        int still = 0;
        return RunUntil(
            [&] {
                still = a->velocity().magnitude() < 1e-4f ? still + 1 : 0;
                return still >= 3;
            },
            seconds);
    }

    testing_support::QuietLog quiet;
    testing_support::TestEngine te;
    NavigationWorld& nav = te.engine().system<NavigationWorld>();
};

class NavFixture : public ::testing::Test, public NavWorld {};

}  // namespace nav_test
