// Once a world has had its objects, playing on allocates nothing in the physics layer: queries
// into kept lists, colliders turning into triggers and back (their bodies rebuilt, their ghosts
// made anew), bodies turning kinematic, and objects switched off and on again (their proxies
// and the library's objects made again from what the last ones left). Counted with the
// benchmarks' allocation hooks, which this file links into the physics tests; sanitizer builds
// keep their own allocator (and the library's), and skip the counts.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/detail/BulletAllocator.h"

#if !defined(__SANITIZE_ADDRESS__)
#include "bench/CountAllocations.h"
#endif

using namespace engine;
using namespace physics_test;
using testing_support::TestEngine;

namespace {

#if !defined(__SANITIZE_ADDRESS__)
long long Allocations() { return alloc_count::count(); }
#endif

// A floor and a crate, a coin that keeps turning into a trigger and back, a flyer that keeps
// turning kinematic and back, and a two-part enemy that keeps being switched off and on.
struct Arena {
    TestEngine t;
    GameObject* floor = MakeBox(t, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* crate = MakeBox(t, "Crate", {0, 1, 0}, {2, 2, 2});
    GameObject* coin = MakeBall(t, "Coin", {3, 0.5f, 0}, 0.4f);
    GameObject* flyer = MakeBox(t, "Flyer", {-3, 2, 0}, {1, 1, 1});
    GameObject* enemy = MakeBox(t, "Enemy", {0, 0.6f, 3}, {1, 1.2f, 1});
    GameObject* sense = MakeBox(t, "Sense", {0, 0.6f, 3}, {3, 1, 3}, true, enemy->transform());
    Rigidbody* coinBody = Float(coin);
    Rigidbody* flyerBody = Float(flyer);
    Rigidbody* enemyBody = Float(enemy, true);
    Arena() { Steps(t, 2); }

    // One round of every change, each followed by a step.
    void Round() {
        Collider* c = coin->GetComponent<Collider>();
        c->isTrigger = !c->isTrigger;
        Steps(t, 1);
        flyerBody->isKinematic = !flyerBody->isKinematic;
        Steps(t, 1);
        enemy->SetActive(false);
        Steps(t, 1);
        enemy->SetActive(true);
        Steps(t, 1);
    }
};

}  // namespace

TEST(SteadyAllocations, RebuildsAndSwitchesAllocateNothingOnceWarm) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "allocations are not counted in sanitizer builds";
#else
    Arena a;
    for (int i = 0; i < 4; ++i) a.Round();  // every change seen twice: the largest world is had
    const long long before = Allocations();
    for (int i = 0; i < 25; ++i) a.Round();
    EXPECT_EQ(Allocations() - before, 0);
    // The rounds did what they say: the enemy is back with both colliders, the coin is as it began.
    EXPECT_TRUE(a.enemy->activeInHierarchy());
    EXPECT_EQ(a.t.engine().system<PhysicsWorld>().stats().colliders, 6);
    EXPECT_EQ(a.t.engine().system<PhysicsWorld>().stats().bodies, 3);
    EXPECT_TRUE(a.coin->GetComponent<Collider>()->isTrigger);
#endif
}

TEST(SteadyAllocations, QueriesIntoKeptListsAllocateNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "allocations are not counted in sanitizer builds";
#else
    Arena a;
    std::vector<Collider*> found;
    std::vector<RaycastHit> hits;
    auto ask = [&] {
        size_t n = Physics::OverlapSphere({0, 1, 0}, 4.f, found, Physics::AllLayers, QueryTriggerInteraction::Collide);
        n += Physics::OverlapSphere({3, 0.5f, 0}, 1.f, found);
        n += Physics::RaycastAll({-8, 0.6f, 0}, Vector3::right(), hits);
        n += Physics::RaycastAll({0, 10, 3}, Vector3::down(), hits, 20.f, Physics::AllLayers,
                                 QueryTriggerInteraction::Collide);
        return n;
    };
    const size_t first = ask();
    EXPECT_GT(first, 4u);
    const long long before = Allocations();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(ask(), first);
    EXPECT_EQ(Allocations() - before, 0);
#endif
}

// Bodies coming in numbers the world has never held at once take their blocks from slabs: the
// heap is asked a few times for the lot, not once per body.
TEST(SteadyAllocations, AGrowingWorldAsksTheHeapFewTimes) {
    if (!detail::bullet_allocator::Installed()) GTEST_SKIP() << "the library keeps its own allocator here";
    Arena a;
    const size_t requests = detail::bullet_allocator::HeapRequests();
    const size_t blocks = detail::bullet_allocator::HeapBlocks();
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 200; ++i) {
        GameObject* go = MakeBall(a.t, "Crowd", {-9.f + 0.09f * i, 3.f + (i % 7), -9.f + 0.09f * i}, 0.3f, i % 3 == 0);
        Float(go, i % 2 == 0);
        crowd.push_back(go);
    }
    Steps(a.t, 3);
    // Each body brought several of the library's objects (body, shape, ghost, tree nodes).
    EXPECT_GT(detail::bullet_allocator::HeapBlocks() - blocks, 400u);
    EXPECT_LE(detail::bullet_allocator::HeapRequests() - requests, 8u);
}

// A world of more colliders and bodies than the tables first make room for (a whole wave on the
// level): every one of them turning into a trigger, or every body turning kinematic, in play asks
// the heap for nothing, the world's lists having grown with the objects as they were made.
TEST(SteadyAllocations, AWholeCrowdTurningAtOnceAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "allocations are not counted in sanitizer builds";
#else
    Arena a;
    std::vector<Collider*> posts;
    std::vector<Rigidbody*> walkers;
    for (int i = 0; i < 300; ++i) {
        const float x = -90.f + 0.6f * static_cast<float>(i % 300), z = 30.f + 3.f * static_cast<float>(i / 300);
        posts.push_back(MakeBox(a.t, "Post", {x, 0.5f, z}, {0.2f, 1, 0.2f})->GetComponent<Collider>());
        walkers.push_back(Float(MakeBall(a.t, "Walker", {x, 0.5f, -z}, 0.2f)));
    }
    Steps(a.t, 2);
    const long long before = Allocations();
    for (Collider* c : posts) c->isTrigger = true;
    Steps(a.t, 1);
    for (Rigidbody* rb : walkers) rb->isKinematic = true;
    Steps(a.t, 1);
    EXPECT_EQ(Allocations() - before, 0);
    std::vector<Collider*> found;
    EXPECT_EQ(Physics::OverlapSphere(posts.front()->transform()->position(), 0.1f, found, Physics::AllLayers,
                                     QueryTriggerInteraction::Collide),
              1u);
    EXPECT_TRUE(found.front()->isTrigger);
    // A sphere over the whole crowd, into a list with room for its answer, asks for nothing either.
    found.reserve(1024);
    const long long beforeQuery = Allocations();
    const size_t n = Physics::OverlapSphere({0, 0.5f, 0}, 120.f, found, Physics::AllLayers, QueryTriggerInteraction::Collide);
    EXPECT_EQ(Allocations() - beforeQuery, 0);
    EXPECT_GE(n, 600u);
#endif
}
