/*
 * Checks how renderers share and copy materials, when they count as visible, and what world bounds
 * they report. Materials are shared until material(), materials() or a shape's SetColor asks for a
 * private one; that copy then takes the shared one's place in the slot, so later reads through
 * sharedMaterial() see it too.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/TestEngine.h"
#include "engine/render/Render.h"

using namespace engine;
using testing_support::TestEngine;

TEST(Renderer, MaterialGivesTheRendererItsOwnCopyOnce) {
    TestEngine t;
    auto shared = std::make_shared<Material>("Liquid");
    shared->SetFloat("_Fill", 0.5f);
    auto* a = t.Create("pointA")->AddComponent<MeshRenderer>();
    auto* b = t.Create("pointB")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    Material* own = a->material();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(own, a->material());  // the same copy every time
    EXPECT_EQ(own->name, "Liquid (Instance)");
    EXPECT_EQ(own->GetFloat("_Fill"), 0.5f);
    own->SetFloat("_Fill", 1.f);
    EXPECT_EQ(shared->GetFloat("_Fill"), 0.5f);
    EXPECT_EQ(b->sharedMaterial()->GetFloat("_Fill"), 0.5f);
    // The copy has replaced the shared material in this renderer's slot, while b still holds the
    // original.
    EXPECT_EQ(a->sharedMaterial().get(), own);

    // Content assigning another material: the next read copies that one.
    auto other = std::make_shared<Material>("Glass");
    a->SetSharedMaterial(other);
    EXPECT_NE(a->material(), other.get());
    // This is the second read since the assignment; copying the copy again would add a second
    // suffix to the name.
    EXPECT_EQ(a->material()->name, "Glass (Instance)");

    // No material at all: a default one, so writes land somewhere harmless.
    auto* bare = t.Create("bare")->AddComponent<MeshRenderer>();
    bare->material()->SetFloat("_Fill", 0.25f);
    EXPECT_EQ(bare->sharedMaterial()->GetFloat("_Fill"), 0.25f);
    // The first property was written to the default material and this one was not. Reading an
    // unset colour gives white.
    EXPECT_FALSE(bare->sharedMaterial()->HasProperty("_Other"));
    EXPECT_EQ(bare->sharedMaterial()->GetColor("_Other"), Color::white());

    // Every slot gets its own copy.
    b->SetSharedMaterials({shared, other});
    auto copies = b->materials();
    // Stops the test here on a wrong count, as the lines below index both slots.
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0], shared.get());
    EXPECT_NE(copies[1], other.get());
}

TEST(Renderer, VisibilityFollowsEnabledFlagAndObject) {
    TestEngine t;
    auto* go = t.Create("model");
    auto* r = go->AddComponent<MeshRenderer>();
    EXPECT_TRUE(r->isVisible());
    r->SetEnabled(false);
    EXPECT_FALSE(r->isVisible());
    // Switched back on so that the inactive object alone accounts for the next result.
    r->SetEnabled(true);
    go->SetActive(false);
    EXPECT_FALSE(r->isVisible());
}

TEST(Renderer, ShapesAndMeshRenderersReportWorldBounds) {
    TestEngine t;
    auto* go = t.Create("crate");
    go->transform()->SetPosition({10, 0, 0});
    go->transform()->SetLocalScale({2, 2, 2});
    auto* f = go->AddComponent<MeshFilter>();
    f->sharedMesh = Mesh::Box({1, 2, 3});
    auto* r = go->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->bounds().center, Vector3(10, 0, 0));
    // Mesh size (1, 2, 3) times the object's scale of 2. The renderer takes the mesh from the
    // MeshFilter on the same object.
    EXPECT_EQ(r->bounds().size(), Vector3(2, 4, 6));

    auto* capsule = t.Create("body")->AddComponent<Shape>(Shape::Kind::Capsule, Color::red());
    capsule->radius = 0.5f;
    capsule->height = 3.f;
    // Direction 2 lays the capsule along z. Its height counts the round ends, so the size is twice
    // the radius, 1, across x and y, and 3 along z.
    capsule->direction = 2;
    capsule->center = {0, 1, 0};
    EXPECT_EQ(capsule->bounds().size(), Vector3(1, 1, 3));
    EXPECT_EQ(capsule->bounds().center, Vector3(0, 1, 0));
    EXPECT_EQ(capsule->color(), Color::red());
    // Shapes sharing a material do not change colour together.
    auto* twin = t.Create("twin")->AddComponent<Shape>();
    // Both shapes now point at one material, so SetColor has to give the twin its own copy before
    // writing; otherwise the capsule would turn blue as well.
    twin->SetSharedMaterial(capsule->sharedMaterial());
    twin->SetColor(Color::blue());
    EXPECT_EQ(capsule->color(), Color::red());
    EXPECT_EQ(twin->color(), Color::blue());
}
