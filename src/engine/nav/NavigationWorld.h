#pragma once
// The navigation subsystem of an engine (engine.system<NavigationWorld>()): bakes the navigation
// mesh from the static colliders of the loaded scenes when a scene finishes loading, and moves
// every active NavMeshAgent along its path in the PreUpdate phase of each frame.
//
// Game code includes engine/nav/Navigation.h (this header, NavMeshAgent.h, NavMesh.h, NavMeshPath.h
// and NavMeshSurfaceSettings.h). The headers under detail/ are internal and carry Recast and Detour
// types.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Core.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSurfaceSettings.h"

namespace engine {

class NavMeshAgent;
class NavMeshData;

struct NavMeshBakeStats {
    int walkableColliders = 0;
    int obstacleColliders = 0;
    int polygons = 0;
    int vertices = 0;
};

class NavigationWorld final : public EngineSystem {
public:
    explicit NavigationWorld(Engine& engine);
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // Used by the next bake.
    NavMeshSurfaceSettings settings;

    // Bakes again from the colliders of every loaded scene and puts every agent back on the new
    // mesh (agents keep their destinations). Returns whether a mesh with polygons came out.
    bool Rebake();
    // Drops the mesh: agents stop and leave it until the next bake.
    void Clear();
    bool hasMesh() const { return mesh_ != nullptr; }
    const NavMeshBakeStats& bakeStats() const { return stats_; }
    // Changes whenever the mesh is replaced or dropped.
    uint64_t meshGeneration() const { return generation_; }

    std::optional<NavMeshHit> SamplePosition(Vector3 point, float maxDistance) const;
    bool CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path) const;

    // Agents that are active and enabled, in the order they were enabled (the update order).
    const std::vector<NavMeshAgent*>& agents() const { return agents_; }

    void PreUpdate(float dt) override;
    void SceneLoaded(Scene& scene) override;
    void Shutdown() override;

private:
    friend class NavMeshAgent;
    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    NavMeshData* mesh() const { return mesh_.get(); }
    void OnSceneUnloaded(Scene* scene);
    void ReplaceMesh(std::unique_ptr<NavMeshData> mesh);

    Engine& engine_;
    std::unique_ptr<NavMeshData> mesh_;
    NavMeshBakeStats stats_;
    uint64_t generation_ = 0;
    std::vector<NavMeshAgent*> agents_;
    bool updating_ = false;
};

}  // namespace engine
