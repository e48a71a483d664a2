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
