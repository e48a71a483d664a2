/*
 * Exercises small scene helpers: a trigger element that fires an animator, two testers that start
 * an object's animation, and a combiner that merges child meshes into the parent's holder. The
 * tests build objects, set references where needed, make one call and look at the resulting
 * component state. For the testers, references are resolved by the time the build ends, so a
 * reference set by hand must be in place before EndBuild.
 */
#include <gtest/gtest.h>

#include "common/TestEngine.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/util/AnimationTester_Animator.h"
#include "game/util/AnimationTester_Legacy.h"
#include "game/util/CoblineMeshes.h"
#include "game/util/TriggerAnimator.h"

using engine::Vector3;
using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {

TEST(AnimationHelpers, TriggerAnimatorFiresItsNamedTrigger) {
    QuietLog quiet;
    TestEngine t;
    auto* go = t.Create("door");
    auto* animator = go->AddComponent<engine::Animator>();
    auto* element = go->AddComponent<TriggerAnimator>();
    element->TriggerName = "Open";
    element->animator = animator;
    EXPECT_FALSE(animator->GetBool("Open"));
    element->Activate();
    EXPECT_TRUE(element->Activated());
    EXPECT_TRUE(animator->GetBool("Open"));
    // Without an animator the element still counts as activated.
    auto* bare = t.Create("bare")->AddComponent<TriggerAnimator>();
    // Capturing starts just before the call, so the message found below comes from activating the
    // bare element.
    engine::LogCapture log;
    bare->Activate();
    EXPECT_TRUE(bare->Activated());
    EXPECT_TRUE(log.Contains("has no animator"));
}

TEST(AnimationHelpers, TestersFindTheirObjectsComponentsAndPlay) {
    QuietLog quiet;
    TestEngine t;
    t.engine().BeginBuild();
    auto* go = t.Create("model");
    auto* animator = go->AddComponent<engine::Animator>();
    auto* legacy = go->AddComponent<engine::Animation>();
    // Switched off so that the legacy clip is idle until l->Play; otherwise the check that a->Play
    // leaves it alone would fail.
    legacy->playAutomatically = false;
    legacy->AddClip(engine::AnimationClip("Idle", 1.f));
    auto* a = go->AddComponent<AnimationTester_Animator>();
    auto* l = go->AddComponent<AnimationTester_Legacy>();
    t.engine().EndBuild();
    EXPECT_EQ(a->animator.get(), animator);
    EXPECT_EQ(l->animation.get(), legacy);
    a->Play();
    EXPECT_TRUE(animator->GetBool("Play"));
    EXPECT_FALSE(legacy->isPlaying());
    l->Play();
    EXPECT_TRUE(legacy->isPlaying());
    EXPECT_EQ(legacy->playingClip(), "Idle");
}

TEST(AnimationHelpers, TesterKeepsAnAnimatorSetInTheScene) {
    TestEngine t;
    auto* other = t.Create("other")->AddComponent<engine::Animator>();
    t.engine().BeginBuild();
    auto* go = t.Create("model");
    // The tester's own object has an animator too, so a lookup that ignored the reference set
    // below would pick the wrong one.
    go->AddComponent<engine::Animator>();
    auto* a = go->AddComponent<AnimationTester_Animator>();
    a->animator = other;
    t.engine().EndBuild();
    EXPECT_EQ(a->animator.get(), other);
}

TEST(MeshCombiner, MergesTheHoldersInWorldSpaceAndSwitchesThemOff) {
    QuietLog quiet;
    TestEngine t;
    auto* root = t.Create("group");
    // Starts without a mesh and receives the merged one.
    auto* own = root->AddComponent<engine::MeshFilter>();
    auto* combiner = root->AddComponent<CoblineMeshes>();
    auto* left = t.Create("left", root->transform());
    left->transform()->SetLocalPosition({-2, 0, 0});
    left->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Box({1, 1, 1});
    auto* right = t.Create("right", root->transform());
    right->transform()->SetLocalPosition({3, 0, 0});
    right->transform()->SetLocalScale({2, 2, 2});
    right->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Box({1, 1, 1});
    // This box would lie inside the bounds of the other two, so the vertex and triangle counts,
    // not the bounds, show that it was left out.
    auto* inactive = t.Create("off", root->transform());
    inactive->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Box({1, 1, 1});
    inactive->SetActive(false);
    // Moving the parent tells world space from local space: the right box has a half-height of 1,
    // so its y range is 4 to 6 and not -1 to 1.
    root->transform()->SetPosition({0, 5, 0});

    const int boxVertices = engine::Mesh::Box({1, 1, 1})->vertexCount();
    combiner->CoblineMeshesStart();

    // Stops the test here when no mesh was made, because the next line dereferences it.
    ASSERT_TRUE(own->sharedMesh);
    const engine::Mesh& combined = *own->sharedMesh;
    EXPECT_EQ(combined.vertexCount(), 2 * boxVertices);
    EXPECT_EQ(combined.triangleCount(), 2 * engine::Mesh::Box({1, 1, 1})->triangleCount());
    EXPECT_TRUE(combined.IsValid());
    const engine::Bounds bounds = combined.bounds();
    // Left box spans x -2.5..-1.5 at y 4.5..5.5; the scaled right box x 2..4, y 4..6.
    EXPECT_NEAR(bounds.min().x, -2.5f, 1e-5f);
    EXPECT_NEAR(bounds.max().x, 4.f, 1e-5f);
    EXPECT_NEAR(bounds.min().y, 4.f, 1e-5f);
    EXPECT_NEAR(bounds.max().y, 6.f, 1e-5f);
    EXPECT_FALSE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    EXPECT_TRUE(root->activeSelf());
}

TEST(MeshCombiner, WithoutItsOwnHolderNothingChanges) {
    QuietLog quiet;
    TestEngine t;
    auto* root = t.Create("group");
    auto* combiner = root->AddComponent<CoblineMeshes>();
    auto* child = t.Create("child", root->transform());
    child->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Box({1, 1, 1});
    engine::LogCapture log;
    combiner->CoblineMeshesStart();
    // The child must stay on, since without a holder on the parent there is no merged mesh to take
    // its place.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_TRUE(log.Contains("no mesh holder"));
}

}  // namespace
