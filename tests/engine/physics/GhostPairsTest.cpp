// The list of trigger pairs the world keeps as the broadphase makes and drops pairs: checked
// against a plain set through a long run of adds and removes, and against the ghosts' own lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/detail/BulletWorld.h"

namespace {

using engine::detail::BodyProxy;
using engine::detail::ColliderProxy;
using engine::detail::GhostPairs;
using engine::detail::ObjectProxy;

// Broadphase proxies for collision objects with the engine's proxies, as the world makes them.
struct Objects {
    std::vector<std::unique_ptr<ColliderProxy>> triggerProxies;
    std::vector<std::unique_ptr<BodyProxy>> bodyProxies;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btBroadphaseProxy>> handles;

    btBroadphaseProxy* Trigger(uint64_t id) {
        auto p = std::make_unique<ColliderProxy>();
        p->kind = ObjectProxy::Kind::Trigger;
        p->id = id;
        auto ghost = std::make_unique<btGhostObject>();
        ghost->setUserPointer(static_cast<ObjectProxy*>(p.get()));
        triggerProxies.push_back(std::move(p));
        return Handle(std::move(ghost));
    }
    btBroadphaseProxy* Body(uint64_t id) {
        auto p = std::make_unique<BodyProxy>();
        p->id = id;
        p->kind = ObjectProxy::Kind::Body;
        auto object = std::make_unique<btCollisionObject>();
        object->setUserPointer(static_cast<ObjectProxy*>(p.get()));
        bodyProxies.push_back(std::move(p));
        return Handle(std::move(object));
    }
    btBroadphaseProxy* Handle(std::unique_ptr<btCollisionObject> object) {
        auto h = std::make_unique<btBroadphaseProxy>();
        h->m_clientObject = object.get();
        objects.push_back(std::move(object));
        handles.push_back(std::move(h));
        return handles.back().get();
    }
};

using Key = std::pair<const btBroadphaseProxy*, const btBroadphaseProxy*>;
Key KeyOf(const btBroadphaseProxy* a, const btBroadphaseProxy* b) { return a < b ? Key{a, b} : Key{b, a}; }

const ObjectProxy* ProxyOfHandle(const btBroadphaseProxy* h) {
    return static_cast<const ObjectProxy*>(static_cast<const btCollisionObject*>(h->m_clientObject)->getUserPointer());
}

// Every kept pair is one of the expected ones, told the right way round, and each is kept once.
void ExpectSame(const GhostPairs& list, const std::set<Key>& expected) {
    std::set<Key> seen;
    for (const GhostPairs::Pair& p : list.pairs()) {
        EXPECT_TRUE(seen.insert(KeyOf(p.ghostBounds, p.otherBounds)).second) << "a pair kept twice";
        EXPECT_EQ(p.ghost, p.ghostBounds->m_clientObject);
        EXPECT_EQ(p.other, p.otherBounds->m_clientObject);
        EXPECT_EQ(static_cast<const ObjectProxy*>(p.trigger), ProxyOfHandle(p.ghostBounds));
        EXPECT_EQ(p.otherProxy, ProxyOfHandle(p.otherBounds));
        // Of two triggers, the one with the lower id tests.
        if (p.otherProxy->kind == ObjectProxy::Kind::Trigger) {
            EXPECT_LT(p.trigger->id, p.otherProxy->id);
        }
    }
    EXPECT_EQ(seen, expected);
}

TEST(GhostPairs, KeepsExactlyThePairsWithATriggerThroughManyAddsAndRemoves) {
    Objects o;
    std::vector<btBroadphaseProxy*> triggers, bodies;
    uint64_t id = 1;
    for (int i = 0; i < 40; ++i) triggers.push_back(o.Trigger(id++));
    for (int i = 0; i < 40; ++i) bodies.push_back(o.Body(id++));
    std::vector<btBroadphaseProxy*> all = triggers;
    all.insert(all.end(), bodies.begin(), bodies.end());

    GhostPairs list;
    std::set<Key> expected;
    std::mt19937 random(7);
    auto pick = [&](const std::vector<btBroadphaseProxy*>& from) { return from[random() % from.size()]; };
    // Long enough to grow well past the room taken at the start, then to shrink and grow again.
    for (int round = 0; round < 20000; ++round) {
        btBroadphaseProxy* a = pick(all);
        btBroadphaseProxy* b = pick(all);
        if (a == b) continue;
        const bool hasTrigger = ProxyOfHandle(a)->kind == ObjectProxy::Kind::Trigger ||
                                ProxyOfHandle(b)->kind == ObjectProxy::Kind::Trigger;
        const bool grow = round < 8000 ? random() % 4 != 0 : round < 14000 ? random() % 4 == 0 : random() % 2 == 0;
        if (grow) {
            list.addOverlappingPair(a, b);  // told twice, a pair is still kept once
            if (hasTrigger) expected.insert(KeyOf(a, b));
        } else {
            list.removeOverlappingPair(a, b, nullptr);  // a pair never made is passed over
            expected.erase(KeyOf(a, b));
        }
        if (round % 1000 == 999) ExpectSame(list, expected);
    }
    ExpectSame(list, expected);
    EXPECT_GT(expected.size(), 600u);  // the run did grow past the first room

    // The ghosts' own lists are kept as before: each ghost lists every object it pairs with.
    std::map<const btCollisionObject*, std::set<const btCollisionObject*>> byGhost;
    for (const Key& k : expected)
        for (auto [self, other] : {std::pair{k.first, k.second}, std::pair{k.second, k.first}})
            if (ProxyOfHandle(self)->kind == ObjectProxy::Kind::Trigger)
                byGhost[static_cast<const btCollisionObject*>(self->m_clientObject)].insert(
                    static_cast<const btCollisionObject*>(other->m_clientObject));
    for (btBroadphaseProxy* t : triggers) {
        auto* ghost = static_cast<btGhostObject*>(t->m_clientObject);
        std::set<const btCollisionObject*> listed;
        for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) listed.insert(ghost->getOverlappingObject(i));
        EXPECT_EQ(listed, byGhost[ghost]);
    }

    // Everything dropped: nothing kept.
    for (const Key& k : std::set<Key>(expected))
        list.removeOverlappingPair(const_cast<btBroadphaseProxy*>(k.first), const_cast<btBroadphaseProxy*>(k.second), nullptr);
    EXPECT_TRUE(list.pairs().empty());
}

}  // namespace
