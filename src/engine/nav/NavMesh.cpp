/*
 * Passes each query to the running engine's navigation system, looked up anew every time. Without
 * an engine or that system, the answers are the same as for finding nothing.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavigationWorld.h"

namespace engine {

namespace {
NavigationWorld* World() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->findSystem<NavigationWorld>() : nullptr;
}
}  // namespace

std::optional<NavMeshHit> NavMesh::SamplePosition(Vector3 point, float maxDistance) {
    NavigationWorld* w = World();
    return w ? w->SamplePosition(point, maxDistance) : std::nullopt;
}

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path) {
    NavigationWorld* w = World();
    if (!w) {
        // Emptied so that a reused path does not keep corners from an earlier query.
        path.ClearCorners();
        return false;
    }
    return w->CalculatePath(source, target, path);
}

bool NavMesh::available() {
    NavigationWorld* w = World();
    return w && w->hasMesh();
}

}  // namespace engine
