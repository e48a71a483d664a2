/*
 * Builds and checks indexed triangle geometry. The vertex, normal and triangle lists are public
 * and can disagree, so the normal and combine steps ask IsValid before they follow an index, while
 * the box around the vertices needs no triangles. Front faces follow one winding rule, which the
 * box and plane builders keep and the normal calculation relies on to point outward.
 */
#include "engine/render/Mesh.h"

namespace engine {

Bounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    // Starting from the first vertex keeps the origin out of the box when all vertices lie away
    // from it.
    Bounds b(vertices[0], Vector3::zero());
    for (const Vector3& v : vertices) b.Encapsulate(v);
    return b;
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    triangles.clear();
}

bool Mesh::IsValid(std::string* why) const {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (triangles.size() % 3 != 0) return fail("the triangle list is not a multiple of three indices");
    for (int i : triangles)
        if (i < 0 || i >= vertexCount()) return fail("a triangle index is outside the vertex list");
    if (!normals.empty() && normals.size() != vertices.size()) return fail("normals and vertices differ in count");
    return true;
}

void Mesh::RecalculateNormals() {
    // Fresh zeros, one per vertex, replace a list of the wrong length, so only bad triangles can
    // make the check below fail; the normals then stay zero.
    normals.assign(vertices.size(), Vector3::zero());
    if (!IsValid()) return;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // The cross product is as long as twice the triangle's area, which gives the weighting:
        // legs of 2 and 3 at a right angle add a vector of length 6.
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = n.normalized();
}

void Mesh::CombineMeshes(const std::vector<CombineInstance>& sources, bool useMatrices) {
    // Built aside because this mesh may itself be one of the sources.
    Mesh out(name);
    // One usable source without normals drops them for all, since a partly filled list would not
    // match the vertex count.
    bool withNormals = true;
    for (const CombineInstance& s : sources)
        if (s.mesh && s.mesh->IsValid() && s.mesh->normals.empty() && !s.mesh->vertices.empty()) withNormals = false;
    for (const CombineInstance& s : sources) {
        if (!s.mesh || s.mesh->vertices.empty() || !s.mesh->IsValid()) continue;
        // Indices shift by the vertices already copied: after a source of 4 vertices, index 0 of
        // the next becomes 4.
        const int base = out.vertexCount();
        for (const Vector3& v : s.mesh->vertices) out.vertices.push_back(useMatrices ? s.transform.MultiplyPoint3x4(v) : v);
        if (withNormals)
            for (const Vector3& n : s.mesh->normals)
                out.normals.push_back(useMatrices ? s.transform.MultiplyVector(n).normalized() : n);
        for (int i : s.mesh->triangles) out.triangles.push_back(base + i);
    }
    *this = std::move(out);
}

std::shared_ptr<Mesh> Mesh::Box(Vector3 size) {
    auto m = std::make_shared<Mesh>("Box");
    const Vector3 h = size * 0.5f;
    // Four corners per face so each face keeps its own flat normal.
    const Vector3 axes[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   // +x: right, with z across and y up
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, // -x
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   // +y
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, // -y
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  // +z
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  // -z
    };
    for (const auto& f : axes) {
        const Vector3 n = f[0], u = f[1], v = f[2];
        const Vector3 c = Vector3::Scale(n, h);
        const Vector3 du = Vector3::Scale(u, h), dv = Vector3::Scale(v, h);
        const int base = m->vertexCount();
        for (Vector3 p : {c - du - dv, c - du + dv, c + du + dv, c + du - dv}) {
            m->vertices.push_back(p);
            m->normals.push_back(n);
        }
        // (b-a) x (c-a) must point along n, the same winding every mesh here uses.
        const bool flip = Vector3::Dot(Vector3::Cross(m->vertices[base + 1] - m->vertices[base],
                                                      m->vertices[base + 2] - m->vertices[base]), n) < 0.f;
        const int order[6] = {0, 1, 2, 0, 2, 3};
        // A size with one negative component mirrors some faces; their indices are then read
        // backwards, as 3, 2, 0, 2, 1, 0.
        for (int k = 0; k < 6; ++k) m->triangles.push_back(base + (flip ? order[5 - k] : order[k]));
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth) {
    auto m = std::make_shared<Mesh>("Plane");
    const float hx = width * 0.5f, hz = depth * 0.5f;
    m->vertices = {{-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}};
    m->normals.assign(4, Vector3::up());
    m->triangles = {0, 1, 2, 0, 2, 3};
    return m;
}

}  // namespace engine
