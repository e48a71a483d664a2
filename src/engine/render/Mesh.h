#pragma once
// Triangle geometry: vertex positions, optional per-vertex normals, and triangles as triples of
// vertex indices. Meshes are shared between mesh filters through shared_ptr; the navigation bake
// and front-ends read them, and a mesh can be built by combining others.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh;

// One source of CombineMeshes: a mesh placed with a matrix (usually its holder's local-to-world).
struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;
    Matrix4x4 transform;
};

class Mesh {
public:
    explicit Mesh(std::string meshName = {}) : name(std::move(meshName)) {}

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // empty, or one per vertex
    std::vector<int> triangles;    // three vertex indices per triangle; (b-a) x (c-a) points out of the front

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    // Box around the vertices (empty at the origin for a mesh without vertices).
    Bounds bounds() const;
    void Clear();
    // False with a reason when the index list is not whole triangles or points past the vertices.
    bool IsValid(std::string* why = nullptr) const;
    // Area-weighted vertex normals from the triangles.
    void RecalculateNormals();
    // Replaces this mesh with the sources, each transformed by its matrix (normals follow when
    // every source has them). Sources that are empty or invalid are skipped.
    void CombineMeshes(const std::vector<CombineInstance>& sources, bool useMatrices = true);

    // A box centred on the origin, and a flat square in the x-z plane facing up.
    static std::shared_ptr<Mesh> Box(Vector3 size);
    static std::shared_ptr<Mesh> Plane(float width, float depth);
};

}  // namespace engine
