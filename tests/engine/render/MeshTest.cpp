/*
 * Checks the built-in box and plane, the index validation, the merging of meshes and the private
 * copy a MeshFilter makes. The merging test relies on the other rules: it feeds in a mesh that
 * validation rejects and expects a valid result.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/TestEngine.h"
#include "engine/render/Render.h"

using namespace engine;
using testing_support::TestEngine;

TEST(Mesh, BoxIsClosedWithOutwardFacesAndPlaneFacesUp) {
    auto box = Mesh::Box({2, 4, 6});
    EXPECT_TRUE(box->IsValid());
    // Six faces with four corners of their own, since corners shared between faces could not hold
    // a separate normal per face; two triangles a face make 12.
    EXPECT_EQ(box->vertexCount(), 24);
    EXPECT_EQ(box->triangleCount(), 12);
    EXPECT_EQ(box->bounds().size(), Vector3(2, 4, 6));
    for (int i = 0; i < box->triangleCount(); ++i) {
        const Vector3 a = box->vertices[box->triangles[i * 3]], b = box->vertices[box->triangles[i * 3 + 1]],
                      c = box->vertices[box->triangles[i * 3 + 2]];
        const Vector3 n = Vector3::Cross(b - a, c - a);
        // The box surrounds the origin, so a triangle's centre points outward from it. A positive
        // dot product means the winding gives an outward normal.
        EXPECT_GT(Vector3::Dot(n, (a + b + c) / 3.f), 0.f) << "triangle " << i << " faces inward";
    }
    auto plane = Mesh::Plane(4, 4);
    // Emptied first so that the normals checked below come from the triangles, not from Plane.
    plane->normals.clear();
    plane->RecalculateNormals();
    for (Vector3 n : plane->normals) EXPECT_EQ(n, Vector3::up());
}

TEST(Mesh, InvalidIndexListsAreReported) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    std::string why;
    m.triangles = {0, 1};
    EXPECT_FALSE(m.IsValid(&why));
    EXPECT_NE(why.find("multiple of three"), std::string::npos);
    // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
    m.triangles = {0, 1, 3};
    EXPECT_FALSE(m.IsValid(&why));
    EXPECT_NE(why.find("outside"), std::string::npos);
    m.triangles = {0, 2, 1};
    EXPECT_TRUE(m.IsValid());
}

TEST(Mesh, CombineMeshesPlacesEachSourceAndOffsetsItsIndices) {
    auto a = Mesh::Plane(2, 2);
    auto b = Mesh::Box({1, 1, 1});
    auto broken = std::make_shared<Mesh>();
    broken->vertices = {{0, 0, 0}};
    // Index 5 has no vertex here. The counts below show that this source is left out whole, its
    // one vertex included.
    broken->triangles = {0, 0, 5};
    Mesh combined("Combined");
    combined.CombineMeshes({{a, Matrix4x4::TRS({0, 0, 0}, {}, {1, 1, 1})},
                            {b, Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2})},
                            {broken, Matrix4x4{}}});
    EXPECT_EQ(combined.name, "Combined");
    EXPECT_TRUE(combined.IsValid());
    EXPECT_EQ(combined.vertexCount(), 4 + 24);
    EXPECT_EQ(combined.triangleCount(), 2 + 12);
    // The plane fills the first 2 x 3 = 6 indices and 4 vertices, so the box's first index sits at
    // position 6, raised by 4.
    EXPECT_EQ(combined.triangles[6], 4 + b->triangles[0]);
    const Bounds bounds = combined.bounds();
    // Scale 2 gives the unit box a half width of 1, which the quarter turn keeps, so it spans 9 to
    // 11 around x = 10. The minimum of -1 is the plane's edge.
    EXPECT_NEAR(bounds.max().x, 11.f, 1e-4f);
    EXPECT_NEAR(bounds.min().x, -1.f, 1e-4f);
    EXPECT_EQ(combined.normals.size(), combined.vertices.size());
}

TEST(Mesh, MeshFilterCopiesBeforeLocalEdits) {
    TestEngine t;
    auto shared = Mesh::Plane(1, 1);
    auto* f1 = t.Create("a")->AddComponent<MeshFilter>();
    auto* f2 = t.Create("b")->AddComponent<MeshFilter>();
    f1->sharedMesh = shared;
    f2->sharedMesh = shared;
    // The first call makes the copy and later calls return it, so edits persist without reaching
    // the other filter.
    Mesh* own = f1->mesh();
    EXPECT_EQ(own, f1->mesh());
    own->vertices[0] = {5, 5, 5};
    EXPECT_EQ(shared->vertices[0], Vector3(-0.5f, 0, -0.5f));
    EXPECT_EQ(f2->sharedMesh, shared);
    auto* empty = t.Create("c")->AddComponent<MeshFilter>();
    // With no mesh set, the result is an empty mesh rather than null.
    EXPECT_EQ(empty->mesh()->vertexCount(), 0);
}
