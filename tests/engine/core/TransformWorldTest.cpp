#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

// The world placement worked out from the local values alone, walking up to the root each time.
struct Placement {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};
Placement FromScratch(const Transform& t) {
    if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    const Placement p = FromScratch(*t.parent());
    return {p.position + p.rotation * Vector3::Scale(p.scale, t.localPosition()), p.rotation * t.localRotation(),
            Vector3::Scale(p.scale, t.localScale())};
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// The world values a transform keeps between reads must equal, to the last bit, what a walk from
// the root computes now, whatever changed above or on it since the last read: a position, a
// rotation, a scale or a parent, in any order, with reads of any node in between.
TEST(TransformWorld, KeptValuesEqualAFreshWalkAfterAnyMixOfChanges) {
    TestEngine t;
    std::vector<Transform*> nodes;
    nodes.push_back(t.Create("root")->transform());
    std::mt19937 rng(17);
    const auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    const auto number = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    for (int i = 1; i < 12; ++i)
        nodes.push_back(t.Create("n" + std::to_string(i), nodes[pick(nodes.size())])->transform());
    auto* loner = t.Create("loner")->transform();
    nodes.push_back(loner);

    for (int step = 0; step < 4000; ++step) {
        Transform* n = nodes[pick(nodes.size())];
        switch (pick(6)) {
            case 0: n->SetLocalPosition({number(-5, 5), number(-5, 5), number(-5, 5)}); break;
            case 1: n->SetLocalRotation(Quaternion::Euler(number(-180, 180), number(-180, 180), number(-180, 180))); break;
            case 2: n->SetLocalScale({number(0.5f, 2), number(0.5f, 2), number(0.5f, 2)}); break;
            case 3: n->SetPosition({number(-9, 9), number(-9, 9), number(-9, 9)}); break;
            case 4: n->LookAt(Vector3{number(-9, 9), number(-9, 9), number(-9, 9)}); break;
            case 5: {
                // A new parent that is not below it (or none), keeping the local values or the world.
                Transform* to = pick(4) == 0 ? nullptr : nodes[pick(nodes.size())];
                if (to && (to == n || to->IsChildOf(n))) break;
                n->SetParent(to, pick(2) == 0);
                break;
            }
        }
        // Read a few nodes, some of them below the one that changed.
        for (int r = 0; r < 3; ++r) {
            Transform* read = nodes[pick(nodes.size())];
            const Placement want = FromScratch(*read);
            switch (pick(3)) {
                case 0: ASSERT_TRUE(SameBits(read->position(), want.position)) << "step " << step; break;
                case 1: ASSERT_TRUE(SameBits(read->rotation(), want.rotation)) << "step " << step; break;
                case 2: ASSERT_TRUE(SameBits(read->lossyScale(), want.scale)) << "step " << step; break;
            }
        }
    }
    // Every node read at the end, all three values.
    for (Transform* n : nodes) {
        const Placement want = FromScratch(*n);
        EXPECT_TRUE(SameBits(n->position(), want.position));
        EXPECT_TRUE(SameBits(n->rotation(), want.rotation));
        EXPECT_TRUE(SameBits(n->lossyScale(), want.scale));
    }
}
