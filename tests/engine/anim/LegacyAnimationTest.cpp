#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestEngine.h"
#include "engine/anim/Anim.h"

using namespace engine;
using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {
class LegacyAnimation : public ::testing::Test {
protected:
    Animation* Make(bool playAutomatically) {
        go = t.Create("tester");
        go->SetActive(false);  // set up completely before it wakes, as a scene object is
        auto* a = go->AddComponent<Animation>();
        a->playAutomatically = playAutomatically;
        a->AddClip(AnimationClip("Pop", 0.5f, false, {{0.25f, "Half"}}));
        a->AddClip(AnimationClip("Spin", 1.f, true));
        go->SetActive(true);
        return a;
    }
    QuietLog quiet;
    TestEngine t;
    GameObject* go = nullptr;
};
}  // namespace

TEST_F(LegacyAnimation, DefaultClipPlaysOnEnableAndAOnceClipStopsAtItsEnd) {
    Animation* a = Make(true);
    EXPECT_EQ(a->clip, "Pop");  // the first clip added is the default
    EXPECT_TRUE(a->IsPlaying("Pop"));
    std::vector<uint64_t> halves;
    a->On("Half", nullptr, [&] { halves.push_back(Time::frameCount()); });
    t.Frame(29);
    EXPECT_TRUE(a->isPlaying());
    t.Frame();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(halves, (std::vector<uint64_t>{15}));
    // Reactivating the object plays it again.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(a->IsPlaying("Pop"));
}

TEST_F(LegacyAnimation, LoopingClipPlaysUntilStoppedAndUnknownClipsAreRefused) {
    LogCapture log;
    Animation* a = Make(false);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(a->Play("Spin"));
    t.Frame(150);
    EXPECT_TRUE(a->IsPlaying("Spin"));
    EXPECT_FALSE(a->IsPlaying("Pop"));
    a->Stop("Pop");  // not the one playing
    EXPECT_TRUE(a->isPlaying());
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(a->playingClip(), "");
    EXPECT_FALSE(a->Play("Missing"));
    EXPECT_TRUE(log.Contains("clip 'Missing' could not be found"));
    a->Play();
    go->SetActive(false);
    EXPECT_FALSE(a->isPlaying());
}

// The events of an advance are delivered even when a handler replaces the clip playing and
// adds others (moving the clips in memory); the replacement plays from the next frame.
TEST_F(LegacyAnimation, HandlerThatReplacesThePlayingClipDoesNotCutTheDeliveryShort) {
    Animation* a = Make(false);
    a->AddClip(AnimationClip("Hop", 0.5f, false, {{0.1f, "A"}, {0.1f, "B"}}));
    std::vector<std::string> got;
    a->On("A", nullptr, [&] {
        got.push_back("A");
        a->AddClip(AnimationClip("Hop", 2.f, true, {{0.05f, "C"}}));
        for (int i = 0; i < 20; ++i) a->AddClip(AnimationClip("Extra" + std::to_string(i), 1.f));
    });
    a->On("B", nullptr, [&] { got.push_back("B"); });
    a->On("C", nullptr, [&] { got.push_back("C"); });
    ASSERT_TRUE(a->Play("Hop"));
    t.Frame(6);  // 0.1 s
    EXPECT_EQ(got, (std::vector<std::string>{"A", "B"}));
    t.Frame(118);  // the replacement loops for 2 s: its event comes round again at 2.05 s
    EXPECT_TRUE(a->IsPlaying("Hop"));
    EXPECT_EQ(got, (std::vector<std::string>{"A", "B", "C"}));
}
