#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Keeps a copy of the world placement it last read, as the physics world does, and trusts it
// until it hears that the placement may have moved.
class CopyingWatcher final : public Transform::Watcher {
public:
    explicit CopyingWatcher(Transform& t) : t_(t) { t.SetWatcher(this); }
    void WorldMayHaveMoved() override { moved_ = true; }
    void Read() {
        position_ = t_.position();
        rotation_ = t_.rotation();
        moved_ = false;
    }
    // Unless it heard of a move, its copy is what the transform says now.
    bool CopyHolds() const { return moved_ || (SameBits(position_, t_.position()) && SameBits(rotation_, t_.rotation())); }

private:
    Transform& t_;
    Vector3 position_{};
    Quaternion rotation_{};
    bool moved_ = true;
};

// The same small tree twice: `eager` is turned with LookAt, `lazy` with LookAtLazily; every other
// change is made to both.
struct Twins {
    TestEngine t;
    std::vector<Transform*> eager, lazy;
    void Add(const std::string& name, int parent) {
        eager.push_back(t.Create("e" + name, parent < 0 ? nullptr : eager[static_cast<size_t>(parent)])->transform());
        lazy.push_back(t.Create("l" + name, parent < 0 ? nullptr : lazy[static_cast<size_t>(parent)])->transform());
    }
};

}  // namespace

// Whatever is read after a lazy turn, in whatever order (the turned object's own values, the world
// placement of what hangs below it, a point taken through it), and whatever changes before the
// read (the parent moves or turns, the object gets a new parent, another rotation is written over
// the turn), every read gives to the last bit what the same read gives after LookAt.
TEST(TransformLazyTurn, EveryReadSeesExactlyWhatLookAtWouldHaveWritten) {
    Twins w;
    w.Add("root", -1);
    w.Add("body", 0);
    w.Add("label", 1);
    w.Add("text", 2);
    w.Add("bar", 2);
    w.Add("other", 0);
    w.Add("loner", -1);
    const size_t n = w.eager.size();
    std::mt19937 rng(29);
    const auto pick = [&](size_t k) { return std::uniform_int_distribution<size_t>(0, k - 1)(rng); };
    const auto number = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    const auto point = [&] { return Vector3{number(-9, 9), number(-9, 9), number(-9, 9)}; };

    for (int step = 0; step < 6000; ++step) {
        const size_t i = pick(n);
        Transform* e = w.eager[i];
        Transform* l = w.lazy[i];
        switch (pick(8)) {
            case 0:
            case 1:
            case 2: {
                // Turns are the most common change, some toward the same point again, some with
                // another up, and some toward the object's own place (no turn at all).
                Vector3 to = pick(5) == 0 ? e->position() : point();
                const Vector3 up = pick(4) == 0 ? Vector3{0, 0, 1} : Vector3::up();
                e->LookAt(to, up);
                l->LookAtLazily(to, up);
                if (pick(3) == 0) {
                    e->LookAt(to, up);
                    l->LookAtLazily(to, up);
                }
                break;
            }
            case 3: {
                const Vector3 p = point();
                e->SetLocalPosition(p);
                l->SetLocalPosition(p);
                break;
            }
            case 4: {
                const Quaternion q = Quaternion::Euler(number(-180, 180), number(-180, 180), number(-180, 180));
                e->SetLocalRotation(q);
                l->SetLocalRotation(q);
                break;
            }
            case 5: {
                const Vector3 s{number(0.5f, 2), number(0.5f, 2), number(0.5f, 2)};
                e->SetLocalScale(s);
                l->SetLocalScale(s);
                break;
            }
            case 6: {
                const Vector3 d{number(-30, 30), number(-30, 30), number(-30, 30)};
                const bool world = pick(2) == 0;
                e->Rotate(d, world);
                l->Rotate(d, world);
                break;
            }
            case 7: {
                // A new parent that is not below it (or none), keeping the world or the local values.
                const size_t to = pick(n + 1);
                if (to < n && (to == i || w.eager[to]->IsChildOf(e))) break;
                const bool keepWorld = pick(2) == 0;
                e->SetParent(to < n ? w.eager[to] : nullptr, keepWorld);
                l->SetParent(to < n ? w.lazy[to] : nullptr, keepWorld);
                break;
            }
        }
        // A few reads of one kind or another, of any node.
        for (int r = 0; r < 2; ++r) {
            const size_t k = pick(n);
            const Transform* a = w.eager[k];
            const Transform* b = w.lazy[k];
            const Vector3 probe{1.5f, -2, 0.25f};
            switch (pick(8)) {
                case 0: ASSERT_TRUE(SameBits(a->position(), b->position())) << "step " << step; break;
                case 1: ASSERT_TRUE(SameBits(a->lossyScale(), b->lossyScale())) << "step " << step; break;
                case 2: ASSERT_TRUE(SameBits(a->rotation(), b->rotation())) << "step " << step; break;
                case 3: ASSERT_TRUE(SameBits(a->localRotation(), b->localRotation())) << "step " << step; break;
                case 4: ASSERT_TRUE(SameBits(a->localEulerAngles(), b->localEulerAngles())) << "step " << step; break;
                case 5: ASSERT_TRUE(SameBits(a->TransformPoint(probe), b->TransformPoint(probe))) << "step " << step; break;
                case 6: ASSERT_TRUE(SameBits(a->InverseTransformPoint(probe), b->InverseTransformPoint(probe))) << "step " << step; break;
                case 7: {
                    const Matrix4x4 ma = a->localToWorldMatrix(), mb = b->localToWorldMatrix();
                    ASSERT_TRUE(SameBits(ma, mb)) << "step " << step;
                    break;
                }
            }
        }
    }
    for (size_t k = 0; k < n; ++k) {
        EXPECT_TRUE(SameBits(w.eager[k]->localRotation(), w.lazy[k]->localRotation())) << k;
        EXPECT_TRUE(SameBits(w.eager[k]->rotation(), w.lazy[k]->rotation())) << k;
        EXPECT_TRUE(SameBits(w.eager[k]->position(), w.lazy[k]->position())) << k;
    }
}

// An observer keeping a copy of a world placement below (or on) a lazily turned object hears of
// every turn that changes what it copied, though the turn is worked out only when read.
TEST(TransformLazyTurn, WatchersBelowAndOnTheTurnedObjectHearOfEveryTurn) {
    TestEngine t;
    Transform* body = t.Create("body")->transform();
    Transform* label = t.Create("label", body)->transform();
    Transform* text = t.Create("text", label)->transform();
    label->SetLocalPosition({0, 2, 0});
    text->SetLocalPosition({0.5f, 0, 0});
    CopyingWatcher onLabel(*label), onText(*text);
    std::mt19937 rng(5);
    const auto number = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    for (int step = 0; step < 2000; ++step) {
        switch (step % 4) {
            case 0: label->LookAtLazily({number(-9, 9), number(-9, 9), number(-9, 9)}); break;
            case 1: body->SetLocalPosition({number(-3, 3), 0, number(-3, 3)}); break;
            case 2: label->LookAtLazily({number(-9, 9), number(-9, 9), number(-9, 9)}); break;
            case 3: body->SetLocalRotation(Quaternion::Euler(0, number(-180, 180), 0)); break;
        }
        ASSERT_TRUE(onLabel.CopyHolds()) << "step " << step;
        ASSERT_TRUE(onText.CopyHolds()) << "step " << step;
        // Only some steps are followed by a read, so turns also pile up unread.
        if (number(0, 1) < 0.3f) onLabel.Read();
        if (number(0, 1) < 0.3f) onText.Read();
    }
}

// A lazy turn toward where the object already faces from, with the parent as it was, leaves a
// rotation written over the last turn in place only when nothing wrote one: a rotation written
// after a turn is turned away again by the next turn, as LookAt would.
TEST(TransformLazyTurn, ARotationWrittenOverATurnIsTurnedAgainByTheSameTurn) {
    TestEngine t;
    Transform* body = t.Create("body")->transform();
    Transform* label = t.Create("label", body)->transform();
    body->SetPosition({1, 0, 2});
    const Vector3 camera{4, 5, -6};
    label->LookAtLazily(camera);
    const Quaternion turned = label->localRotation();
    label->SetLocalRotation(Quaternion::Euler(10, 20, 30));
    label->LookAtLazily(camera);
    EXPECT_TRUE(SameBits(label->localRotation(), turned));
    label->LookAtLazily(camera);
    EXPECT_TRUE(SameBits(label->localRotation(), turned));
    // Turning the parent changes what the same turn must leave in the label's own rotation.
    body->SetRotation(Quaternion::Euler(0, 90, 0));
    label->LookAtLazily(camera);
    Transform* reference = t.Create("reference", body)->transform();
    reference->LookAt(camera);
    EXPECT_TRUE(SameBits(label->localRotation(), reference->localRotation()));
    EXPECT_TRUE(SameBits(label->rotation(), reference->rotation()));
}
