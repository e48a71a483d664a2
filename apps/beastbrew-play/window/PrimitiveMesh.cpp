/*
 * Turns a primitive's name into triangles and hands them to OpenGL. Build picks one generator,
 * which appends vertices of six floats through Vertex, and the constructor derives the vertex
 * count from that array and uploads it once. The shapes are centred on the origin and one unit
 * across, so scale and position are left to whoever draws them. Construction, Draw and destruction
 * all need a current GL context.
 */
#include "window/PrimitiveMesh.h"

#include <cmath>

#include "engine/core/Math.h"

namespace play {
namespace {

using engine::Vector3;

void Vertex(std::vector<float>& v, Vector3 p, Vector3 n) { v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z}); }

void Cube(std::vector<float>& v) {
    // Each face: its normal and two in-plane axes.
    const Vector3 faces[6][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                 {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                 {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    // The corners start from the face centre c, half a unit out along the normal, and step half a
    // unit along each axis. The corners 0, 1, 2 and 0, 2, 3 make two triangles, so six faces give
    // 36 vertices, with the normals unshared to keep the edges hard.
    for (const auto& f : faces) {
        const Vector3 n = f[0], a = f[1] * 0.5f, b = f[2] * 0.5f, c = n * 0.5f;
        const Vector3 q[4] = {c - a - b, c + a - b, c + a + b, c - a + b};
        for (int i : {0, 1, 2, 0, 2, 3}) Vertex(v, q[i], n);
    }
}

Vector3 OnSphere(int ring, int seg, int rings, int segs) {
    // Rings run from the top pole (0) to the bottom pole (rings), segments around the y axis; ring
    // 7 of 14 is the equator.
    const float th = engine::Mathf::PI * static_cast<float>(ring) / static_cast<float>(rings);
    const float ph = 2.f * engine::Mathf::PI * static_cast<float>(seg) / static_cast<float>(segs);
    return {std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
}

void Sphere(std::vector<float>& v) {
    constexpr int kRings = 14, kSegs = 24;
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegs; ++s) {
            const Vector3 q[4] = {OnSphere(r, s, kRings, kSegs), OnSphere(r + 1, s, kRings, kSegs),
                                  OnSphere(r + 1, s + 1, kRings, kSegs), OnSphere(r, s + 1, kRings, kSegs)};
            // On a unit sphere the point is its own normal, so only the position is halved. In
            // ring 0 the corners 0 and 3 meet at the pole, and the second triangle has no area.
            for (int i : {0, 1, 2, 0, 2, 3}) Vertex(v, q[i] * 0.5f, q[i]);
        }
}

void Cylinder(std::vector<float>& v) {
    constexpr int kSegs = 24;
    for (int s = 0; s < kSegs; ++s) {
        const float a0 = 2.f * engine::Mathf::PI * static_cast<float>(s) / kSegs;
        const float a1 = 2.f * engine::Mathf::PI * static_cast<float>(s + 1) / kSegs;
        const Vector3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
        const Vector3 up{0, 0.5f, 0};
        const Vector3 q[4] = {n0 * 0.5f - up, n0 * 0.5f + up, n1 * 0.5f + up, n1 * 0.5f - up};
        // The side takes its normals from the two edges, which shades it as round, while the caps
        // below use a flat one.
        const Vector3 qn[4] = {n0, n0, n1, n1};
        for (int i : {0, 1, 2, 0, 2, 3}) Vertex(v, q[i], qn[i]);
        for (float side : {1.f, -1.f}) {
            const Vector3 c = up * side, n{0, side, 0};
            Vertex(v, c, n);
            Vertex(v, c + n0 * 0.5f, n);
            Vertex(v, c + n1 * 0.5f, n);
        }
    }
}

}  // namespace

std::vector<float> PrimitiveMesh::Build(Primitive p) {
    std::vector<float> v;
    switch (p) {
        case Primitive::Cube: Cube(v); break;
        case Primitive::Sphere: Sphere(v); break;
        case Primitive::Cylinder: Cylinder(v); break;
    }
    return v;
}

PrimitiveMesh::PrimitiveMesh(Primitive p) {
    const std::vector<float> v = Build(p);
    count_ = static_cast<GLsizei>(v.size() / 6);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // The buffer must be bound before the attribute pointers are set, because the vertex array
    // records the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

PrimitiveMesh::~PrimitiveMesh() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void PrimitiveMesh::Draw() const {
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, count_);
}

}  // namespace play
