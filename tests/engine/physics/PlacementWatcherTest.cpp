// The watcher of one transform: every user hears of a move, in any number and after removals in
// any order; while a body writes its step back, only the triggers riding on it are marked.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/physics/detail/Proxies.h"

namespace {

using engine::detail::BodyProxy;
using engine::detail::ColliderProxy;
using engine::detail::Notices;
using engine::detail::ObjectProxy;
using engine::detail::Placement;

// Users that have heard nothing since they were last read.
template <class P>
void Quiet(P& p, Notices& notices, uint32_t slot) {
    p.moved = p.rideMoved = false;
    p.slot = slot;
    p.notices = &notices;
    notices.Clear(slot);
}

TEST(PlacementWatcher, EveryUserLeftHearsAMoveWhateverWasTakenOut) {
    // Removals at the front, in the middle and at the end, with the users past the first few
    // held apart from them.
    const std::vector<std::vector<int>> removals = {{}, {0}, {2}, {3}, {6}, {1, 4}, {6, 5, 4, 3}, {0, 1, 2, 3, 4, 5}};
    for (const std::vector<int>& removed : removals) {
        std::array<ColliderProxy, 7> users;
        Notices notices;
        notices.Fit(users.size());
        Placement watch;
        for (ColliderProxy& u : users) watch.Add(&u);
        for (int r : removed) watch.Remove(&users[static_cast<size_t>(r)]);
        for (uint32_t i = 0; i < users.size(); ++i) Quiet(users[i], notices, i);
        watch.WorldMayHaveMoved();
        std::vector<const ObjectProxy*> order;
        watch.ForEachUser([&order](ObjectProxy* u) { order.push_back(u); });
        std::vector<const ObjectProxy*> expected;
        for (size_t i = 0; i < users.size(); ++i) {
            const bool gone = std::find(removed.begin(), removed.end(), static_cast<int>(i)) != removed.end();
            EXPECT_EQ(users[i].moved, !gone) << "user " << i;
            EXPECT_EQ(notices.Marked(static_cast<uint32_t>(i)), !gone) << "user " << i;
            if (!gone) expected.push_back(&users[i]);
        }
        EXPECT_EQ(order, expected);  // the users left keep their order
        EXPECT_EQ(watch.empty(), expected.empty());
    }
}

TEST(PlacementWatcher, ABodyWritingItsStepBackMarksOnlyWhatRidesOnIt) {
    BodyProxy body, other;
    body.kind = other.kind = ObjectProxy::Kind::Body;
    ColliderProxy solid, trigger, loose, onOther;
    solid.body = &body;
    trigger.body = &body;
    trigger.kind = ObjectProxy::Kind::Trigger;
    onOther.body = &other;
    Notices colliderNotices, bodyNotices;
    colliderNotices.Fit(8);
    bodyNotices.Fit(8);
    Placement watch;
    for (ObjectProxy* u : std::initializer_list<ObjectProxy*>{&body, &solid, &trigger, &loose, &other, &onOther})
        watch.Add(u);
    Quiet(body, bodyNotices, 0);
    Quiet(other, bodyNotices, 1);
    Quiet(solid, colliderNotices, 0);
    Quiet(trigger, colliderNotices, 1);
    Quiet(loose, colliderNotices, 2);
    Quiet(onOther, colliderNotices, 3);

    watch.writer = &body;
    watch.WorldMayHaveMoved();
    watch.writer = nullptr;
    // The writer and its colliders: only the placement of riding triggers is due.
    for (ObjectProxy* u : std::initializer_list<ObjectProxy*>{&body, &solid, &trigger}) {
        EXPECT_FALSE(u->moved);
        EXPECT_FALSE(u->Noticed());
        EXPECT_TRUE(u->rideMoved);
    }
    // Anything else on the transform hears of the move as ever.
    for (ObjectProxy* u : std::initializer_list<ObjectProxy*>{&loose, &other, &onOther}) {
        EXPECT_TRUE(u->moved);
        EXPECT_TRUE(u->Noticed());
        EXPECT_TRUE(u->rideMoved);
    }
    // With no writer, everyone is marked.
    Quiet(body, bodyNotices, 0);
    Quiet(solid, colliderNotices, 0);
    watch.WorldMayHaveMoved();
    EXPECT_TRUE(body.moved && body.Noticed() && solid.moved && solid.Noticed());
}

}  // namespace
