/*
 * Runs game elements, trigger sequences and the transform helpers on a test engine and checks
 * object state, activation frames and positions. Recorders note the frame of each activation,
 * which turns a sequence's delays into exact frame numbers. Placement is checked against a second
 * transform that takes the same values through the separate setters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/TestEngine.h"
#include "game/util/Extensions.h"
#include "game/util/TriggerSequence.h"

using testing_support::TestEngine;

namespace {

// Records the frame of every activation.
struct FrameRecorder : TriggerElement {
    std::vector<uint64_t> frames;
    void Activate() override {
        // The base call comes first because the override replaces it, and Activated would
        // otherwise not be set by this type.
        TriggerElement::Activate();
        frames.push_back(engine::Time::frameCount());
    }
};

// Reads and writes an element of its own object while the object is being destroyed; the
// findings go to the test through pointers because the memory goes with the object.
struct DestroyProbe : engine::Component {
    GameElement* element = nullptr;
    bool* sawVisible = nullptr;
    bool* activeAfterWrite = nullptr;
    void OnDestroy() override {
        *sawVisible = element->Visible();
        // The object is already being destroyed here, so this write must leave activeSelf as it
        // was.
        element->SetVisible(false);
        *activeAfterWrite = gameObject()->activeSelf();
    }
};

TEST(GameElements, VisibilityFollowsTheObjectUntilDestroyed) {
    TestEngine t;
    auto* go = t.Create("Crate");
    auto* element = go->AddComponent<GameElement>();
    EXPECT_EQ(element->ToString(), "Crate");
    EXPECT_FALSE(element->IsInited());
    element->Init();
    EXPECT_TRUE(element->IsInited());
    EXPECT_TRUE(element->Visible());
    element->SetVisible(false);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(element->Visible());
    element->SetVisible(true);
    EXPECT_TRUE(element->Visible());

    // Both start at the opposite of what is expected, so the test also fails if OnDestroy never
    // runs.
    bool sawVisible = true, activeAfterWrite = false;
    auto* probe = go->AddComponent<DestroyProbe>();
    probe->element = element;
    probe->sawVisible = &sawVisible;
    probe->activeAfterWrite = &activeAfterWrite;
    engine::Destroy(go);
    // The frame lets the destruction run its course before the results are read. From here on go,
    // element and probe must not be used.
    t.Frame();
    EXPECT_FALSE(sawVisible);
    EXPECT_TRUE(activeAfterWrite);  // the write was ignored
}

TEST(GameElements, TriggerElementStartsInactive) {
    TestEngine t;
    auto* element = t.Create("e")->AddComponent<TriggerElement>();
    EXPECT_FALSE(element->Activated());
    element->Activate();
    EXPECT_TRUE(element->Activated());
}

TEST(GameElements, SequenceWaitsEachDelayAfterThePreviousStep) {
    TestEngine t;
    auto* a = t.Create("a")->AddComponent<FrameRecorder>();
    auto* b = t.Create("b")->AddComponent<FrameRecorder>();
    auto* c = t.Create("c")->AddComponent<FrameRecorder>();
    auto* sequence = t.Create("sequence")->AddComponent<TriggerSequence>();
    // Each delay counts from the step before it: a after 1 s, b right after a, c 2 s after b.
    sequence->Triggers = {{a, 1.f}, {b, 0.f}, {c, 2.f}};
    t.Frame();
    const uint64_t start = engine::Time::frameCount();
    sequence->Activate();
    EXPECT_TRUE(sequence->Activated());
    t.Frame(59);
    EXPECT_TRUE(a->frames.empty());
    t.Frame(1);
    ASSERT_EQ(a->frames.size(), 1u);
    // 1 s at 1/60 s a frame is 60 frames, and the check after 59 frames shows that it does not
    // come early.
    EXPECT_EQ(a->frames[0], start + 60);
    EXPECT_TRUE(b->frames.empty());
    t.Frame();
    ASSERT_EQ(b->frames.size(), 1u);
    // A delay of zero still costs one frame, so b comes at 61 and not together with a at 60.
    EXPECT_EQ(b->frames[0], start + 61);
    t.Frame(119);
    EXPECT_TRUE(c->frames.empty());
    t.Frame(1);
    ASSERT_EQ(c->frames.size(), 1u);
    // 2 s are 120 frames counted from b: 61 + 120 = 181.
    EXPECT_EQ(c->frames[0], start + 181);
    // The extra time shows that the sequence does not start over once its last step is done.
    t.Seconds(5);
    EXPECT_EQ(a->frames.size() + b->frames.size() + c->frames.size(), 3u);
}

TEST(GameElements, SequenceStopsWithItsObject) {
    TestEngine t;
    auto* a = t.Create("a")->AddComponent<FrameRecorder>();
    auto* go = t.Create("sequence");
    auto* sequence = go->AddComponent<TriggerSequence>();
    sequence->Triggers = {{a, 0.5f}};
    sequence->Activate();
    // Deactivated before any frame has passed, so the 0.5 s wait is cut off and the following
    // second brings no activation.
    go->SetActive(false);
    t.Seconds(1);
    EXPECT_TRUE(a->frames.empty());
}

TEST(ExtensionHelpers, SetInactiveAndWithAlpha) {
    TestEngine t;
    auto* go = t.Create("panel");
    Extensions::SetInactive(go->transform());
    EXPECT_FALSE(go->activeSelf());
    const engine::Color c = Extensions::WithAlpha({0.2f, 0.4f, 0.6f, 1.f}, 0.25f);
    EXPECT_EQ(c, engine::Color(0.2f, 0.4f, 0.6f, 0.25f));
}

// Place puts a transform where SetPosition and SetRotation would, to the bit, with or without a
// parent, and a placement repeated with the same values changes nothing below it.
TEST(ExtensionHelpers, PlaceMatchesSetPositionAndSetRotation) {
    using engine::Quaternion;
    using engine::Vector3;
    // Compares bytes and not values, so 0 and -0 count as different and a NaN would equal itself
    // if its bits match.
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    TestEngine t;
    auto* parent = t.Create("parent")->transform();
    parent->SetPosition({1.f, 2.f, 3.f});
    parent->SetRotation(Quaternion::Euler({0.f, 40.f, 10.f}));
    for (bool parented : {false, true}) {
        auto* placed = t.Create("placed", parented ? parent : nullptr)->transform();
        auto* child = t.Create("child", placed)->transform();
        // An offset from the parent's origin makes the child move when the parent only turns.
        child->SetLocalPosition({0.f, 1.f, 0.5f});
        auto* reference = t.Create("reference", parented ? parent : nullptr)->transform();
        const struct {
            Vector3 at;
            Quaternion turn;
        } steps[] = {
            {{4.f, 0.3f, -2.f}, Quaternion::Euler({0.f, 90.f, 0.f})},
            {{4.f, 0.3f, -2.f}, Quaternion::Euler({0.f, 90.f, 0.f})},  // the same again
            {{4.f, 0.3f, -2.5f}, Quaternion::Euler({0.f, 90.f, 0.f})},  // moved only
            {{4.f, 0.3f, -2.5f}, Quaternion::Euler({0.f, 45.f, 0.f})},  // turned only
        };
        // placed and reference are kept through all the steps, so each step starts from the pose
        // the last one left. That is what makes the second step a true repeat and the later ones
        // partial changes.
        for (const auto& s : steps) {
            Extensions::Place(placed, s.at, s.turn);
            reference->SetPosition(s.at);
            reference->SetRotation(s.turn);
            EXPECT_TRUE(same(placed->localPosition(), reference->localPosition())) << parented;
            EXPECT_TRUE(same(placed->localRotation(), reference->localRotation())) << parented;
            // reference has the pose that placed should have, so the child's local offset taken
            // through it gives the expected world position. This goes through different
            // arithmetic, hence a tolerance and not a bit comparison.
            EXPECT_LT(Vector3::Distance(child->position(), reference->TransformPoint({0.f, 1.f, 0.5f})), 1e-5f)
                << "the child follows its placed parent";
        }
    }
    Extensions::Place(nullptr, {}, Quaternion::identity());  // nothing to place: no effect
}

}  // namespace
