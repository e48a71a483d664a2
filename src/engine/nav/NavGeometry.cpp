#include "engine/nav/detail/NavGeometry.h"

#include <cmath>

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Corner i of a unit box: bit 0 = +x, bit 1 = +y, bit 2 = +z.
Vector3 Corner(Vector3 center, Vector3 half, int i) {
    return {center.x + ((i & 1) ? half.x : -half.x), center.y + ((i & 2) ? half.y : -half.y),
            center.z + ((i & 4) ? half.z : -half.z)};
}

struct FaceDef {
    int c[4];
    Vector3 localNormal;
};
constexpr FaceDef kFaces[6] = {
    {{0, 4, 6, 2}, {-1, 0, 0}}, {{1, 3, 7, 5}, {1, 0, 0}},  {{0, 1, 5, 4}, {0, -1, 0}},
    {{2, 6, 7, 3}, {0, 1, 0}},  {{0, 2, 3, 1}, {0, 0, -1}}, {{4, 5, 7, 6}, {0, 0, 1}},
};

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

// Looked up here rather than through attachedRigidbody(), so the bake reads only the collider's
// own fields and its hierarchy. An agent's own collider walks with it, body or not: baking it
// would cut a hole where the agent stands.
bool IsMovingCollider(const Collider& collider) {
    return collider.GetComponentInParent<Rigidbody>() != nullptr || collider.GetComponentInParent<NavMeshAgent>() != nullptr;
}

NavGeometry NavGeometry::Collect(Engine& engine, const NavMeshSurfaceSettings& s) {
    NavGeometry g;
    const float walkableCos = std::cos(Mathf::Clamp(s.agentSlope, 0.f, 89.9f) * Mathf::Deg2Rad);
    for (const auto& scene : engine.scenes()) {
        if (!scene->isLoaded()) continue;
        for (const auto& obj : scene->objects()) {
            if (!obj->alive() || !obj->activeInHierarchy()) continue;
            const bool walk = LayerMask::Contains(s.walkableLayers, obj->layer);
            if (!walk && !LayerMask::Contains(s.obstacleLayers, obj->layer)) continue;
            for (Collider* c : obj->GetComponents<Collider>()) {
                if (!c->enabled() || c->isTrigger || IsMovingCollider(*c)) continue;
                g.AddCollider(*c, walk, walkableCos);
            }
        }
    }
    return g;
}

void NavGeometry::AddCollider(const Collider& c, bool walkable, float walkableCos) {
    const Matrix4x4 m = c.transform()->localToWorldMatrix();
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        AddBox(m, box->center, box->size, walkable, walkableCos);
        (walkable ? walkableColliders : obstacleColliders)++;
        return;
    }
    // Round shapes only ever block, by the box around them.
    Vector3 size;
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        Vector3 sc = Abs(c.transform()->lossyScale());
        float r = sphere->radius * std::max({sc.x, sc.y, sc.z});
        Vector3 center = m.MultiplyPoint3x4(c.center);
        AddBox(Matrix4x4{}, center, {2 * r, 2 * r, 2 * r}, false, walkableCos);
        ++obstacleColliders;
        return;
    }
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        const float d = 2 * capsule->radius;
        const float len = std::max(capsule->height.value(), d);
        size = {d, d, d};
        if (capsule->direction == 0) size.x = len;
        else if (capsule->direction == 2) size.z = len;
        else size.y = len;
        AddBox(m, c.center, size, false, walkableCos);
        ++obstacleColliders;
    }
}

void NavGeometry::AddBox(const Matrix4x4& toWorld, Vector3 center, Vector3 size, bool walkable, float walkableCos) {
    const Vector3 half = Abs(size) * 0.5f;
    std::array<Vector3, 8> w;
    for (int i = 0; i < 8; ++i) w[static_cast<size_t>(i)] = toWorld.MultiplyPoint3x4(Corner(center, half, i));
    for (const FaceDef& f : kFaces) {
        std::array<Vector3, 4> q = {w[static_cast<size_t>(f.c[0])], w[static_cast<size_t>(f.c[1])],
                                    w[static_cast<size_t>(f.c[2])], w[static_cast<size_t>(f.c[3])]};
        // The local normal taken through the matrix always lies on the outer side of the face,
        // whatever the scale (a mirrored box included).
        AddQuad(q, toWorld.MultiplyVector(f.localNormal), walkable, walkableCos);
    }
}

void NavGeometry::AddQuad(const std::array<Vector3, 4>& q, Vector3 outward, bool walkable, float walkableCos) {
    Vector3 n = Vector3::Cross(q[1] - q[0], q[2] - q[0]);
    if (n.sqrMagnitude() < 1e-12f) n = Vector3::Cross(q[2] - q[0], q[3] - q[0]);
    if (n.sqrMagnitude() < 1e-12f) return;  // a face of no area
    const bool flip = Vector3::Dot(n, outward) < 0.f;
    std::array<Vector3, 4> v = flip ? std::array<Vector3, 4>{q[0], q[3], q[2], q[1]} : q;
    // Recast reads a triangle's facing from cross(v1 - v0, v2 - v0): it must point out of the box.
    AddTriangle(v[0], v[1], v[2], walkable);
    AddTriangle(v[0], v[2], v[3], walkable);
    n = (flip ? -n : n).normalized();
    if (walkable && n.y >= walkableCos) {
        WalkableFace face{v, n, v[0], v[0]};
        for (const Vector3& p : v) {
            face.min = {std::min(face.min.x, p.x), std::min(face.min.y, p.y), std::min(face.min.z, p.z)};
            face.max = {std::max(face.max.x, p.x), std::max(face.max.y, p.y), std::max(face.max.z, p.z)};
        }
        faces.push_back(face);
    }
}

void NavGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c, bool walkable) {
    if (Vector3::Cross(b - a, c - a).sqrMagnitude() < 1e-12f) return;
    auto& tris = walkable ? walkableTris : obstacleTris;
    for (Vector3 p : {a, b, c}) {
        tris.push_back(static_cast<int>(verts.size() / 3));
        verts.insert(verts.end(), {p.x, p.y, p.z});
        Grow(p, walkable);
    }
}

void NavGeometry::Grow(Vector3 p, bool walkable) {
    if (!anyPoint_) {
        minY = maxY = p.y;
        anyPoint_ = true;
    }
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    if (!walkable) return;
    if (!anyWalkable_) {
        walkableMin = walkableMax = p;
        anyWalkable_ = true;
    }
    walkableMin = {std::min(walkableMin.x, p.x), std::min(walkableMin.y, p.y), std::min(walkableMin.z, p.z)};
    walkableMax = {std::max(walkableMax.x, p.x), std::max(walkableMax.y, p.y), std::max(walkableMax.z, p.z)};
}

}  // namespace engine
