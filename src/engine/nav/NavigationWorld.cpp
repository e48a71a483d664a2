// How the mesh is baked, and why.
//
// The mesh is made from the colliders the level already has, so content needs no separate nav
// geometry: every active, enabled, non-trigger collider that moves with neither a body nor an
// agent (static) and whose layer is in the walkable mask contributes its box, whose upward faces
// become floor; static colliders on the obstacle layers contribute solid volumes that are never
// floor. Recast voxelises these (walkable first, then obstacles without merging, so a low obstacle
// is still carved out instead of taking the floor's walkable flag), removes what the agent cannot
// stand in (too low, too steep, ledges), shrinks the floor by the agent radius, and builds one
// Detour tile over the walkable extent. Recast's heights are quantised to cells, so the exact box
// faces are kept to put agents on the real surface. A bake runs when a scene finishes loading and
// again when one is unloaded, from every loaded scene; agents are then put back on the new mesh
// and their paths planned again. Geometry that changes later (a door opening) needs a Rebake().
#include "engine/nav/NavigationWorld.h"

#include <algorithm>
#include <cassert>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/detail/NavGeometry.h"
#include "engine/nav/detail/NavMeshBuilder.h"
#include "engine/nav/detail/NavMeshData.h"

namespace engine {

NavigationWorld::NavigationWorld(Engine& engine) : engine_(engine) {
    engine_.sceneUnloaded.Subscribe(this, &NavigationWorld::OnSceneUnloaded);
}

NavigationWorld::~NavigationWorld() {
    engine_.sceneUnloaded.Unsubscribe(this, &NavigationWorld::OnSceneUnloaded);
    for (NavMeshAgent* a : agents_) a->world_ = nullptr;
}

bool NavigationWorld::Rebake() {
    const NavGeometry geometry = NavGeometry::Collect(engine_, settings);
    stats_ = {};
    stats_.walkableColliders = geometry.walkableColliders;
    stats_.obstacleColliders = geometry.obstacleColliders;
    std::unique_ptr<NavMeshData> mesh = NavMeshBuilder::Build(geometry, settings);
    if (mesh) {
        stats_.polygons = mesh->polygonCount();
        stats_.vertices = mesh->vertexCount();
    }
    ReplaceMesh(std::move(mesh));
    return hasMesh();
}

void NavigationWorld::Clear() {
    stats_ = {};
    ReplaceMesh(nullptr);
}

void NavigationWorld::ReplaceMesh(std::unique_ptr<NavMeshData> mesh) {
    assert(!updating_ && "the mesh cannot change while agents move");
    mesh_ = std::move(mesh);
    ++generation_;
    // Copy: a placement never enables or disables an agent, but the list must not be walked while
    // it could change.
    const std::vector<NavMeshAgent*> agents = agents_;
    for (NavMeshAgent* a : agents) a->Sync();
}

std::optional<NavMeshHit> NavigationWorld::SamplePosition(Vector3 point, float maxDistance) const {
    if (!mesh_ || !(maxDistance >= 0.f)) return std::nullopt;
    dtPolyRef ref = 0;
    Vector3 on;
    if (!mesh_->FindNearest(point, {maxDistance, maxDistance, maxDistance}, ref, on)) return std::nullopt;
    NavMeshHit hit{mesh_->OnSurface(on), 0.f};
    hit.distance = Vector3::Distance(point, hit.position);
    if (hit.distance > maxDistance) return std::nullopt;
    return hit;
}

bool NavigationWorld::CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path) const {
    if (!mesh_) {
        path.ClearCorners();
        return false;
    }
    return mesh_->CalculatePath(source, target, path);
}

void NavigationWorld::PreUpdate(float dt) {
    updating_ = true;
    // Most agents stand: their frame is decided here without the step's calls.
    const uint64_t generation = mesh_ ? generation_ : 0;
    for (size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent* a = agents_[i];
        if (generation == 0 || !a->StandsStill(generation, dt)) a->Step(dt);
    }
    updating_ = false;
}

void NavigationWorld::SceneLoaded(Scene& /*scene*/) {
    if (settings.bakeOnSceneLoad) Rebake();
}

void NavigationWorld::OnSceneUnloaded(Scene* /*scene*/) {
    if (settings.bakeOnSceneLoad) Rebake();
}

void NavigationWorld::Shutdown() {
    engine_.sceneUnloaded.Unsubscribe(this, &NavigationWorld::OnSceneUnloaded);
}

void NavigationWorld::Register(NavMeshAgent* agent) {
    assert(!updating_ && "agents cannot be enabled while agents move");
    if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void NavigationWorld::Unregister(NavMeshAgent* agent) {
    assert(!updating_ && "agents cannot be disabled while agents move");
    std::erase(agents_, agent);
}

}  // namespace engine
