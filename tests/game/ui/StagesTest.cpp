// The stage track: which wave slots show, which is current, which are passed, the stage numbers,
// the last-wave flag and the boss picture, for the saved wave and stage lengths.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "common/TestEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "game/ui/Stages.h"

using engine::GameObject;
using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {

// Builds a track with four icon slots and keeps pointers to the parts the tests inspect. A test
// writes the saved wave or stage lengths, calls Rebuild and compares sets of zero-based slot
// numbers, so one comparison also catches a slot that should be off.
class StageTrack : public ::testing::Test {
protected:
    static constexpr int kIcons = 4;

    // Declared before the engine, so it is constructed first and destroyed last.
    QuietLog quiet;
    TestEngine t;
    SaveLoadSystem* save = nullptr;
    Stages* stages = nullptr;
    std::vector<StageIcon*> icons;
    std::vector<GameObject*> empty;
    std::vector<engine::Text*> next;
    std::vector<engine::Image*> bossImages;
    engine::Text* cur = nullptr;

    StageTrack() {
        t.engine().BeginBuild();
        save = t.Create("SaveLoad")->AddComponent<SaveLoadSystem>();
        GameObject* root = t.Create("Stages");
        stages = root->AddComponent<Stages>();
        for (int i = 0; i < kIcons; ++i) {
            GameObject* g = Child(root, "Icon" + std::to_string(i));
            auto* icon = g->AddComponent<StageIcon>();
            icon->Curent = Child(g, "Curent", false);
            icon->Next = Child(g, "Next", false);
            // Slot 2 alone starts with its boss marker on; the three-wave and four-wave tests both
            // depend on this starting place.
            icon->Boss = Child(g, "Boss", i == 2);
            icons.push_back(icon);
            stages->icons.push_back(icon);
        }
        for (int i = 0; i < 2; ++i) {
            empty.push_back(Child(root, "Empty" + std::to_string(i), false));
            stages->iconsEmpty.push_back(empty.back());
            next.push_back(Child(root, "Next" + std::to_string(i))->AddComponent<engine::Text>());
            stages->nextLevel.push_back(next.back());
            bossImages.push_back(Child(root, "BossImage" + std::to_string(i))->AddComponent<engine::Image>());
            stages->boss.push_back(bossImages.back());
        }
        cur = Child(root, "CurStage")->AddComponent<engine::Text>();
        stages->curStage = cur;
        stages->bosss = {"boss0", "boss1", "boss2"};
        t.engine().EndBuild();
    }

    GameObject* Child(GameObject* parent, const std::string& name, bool active = true) {
        GameObject* g = t.Create(name, parent->transform());
        g->SetActive(active);
        return g;
    }
    GameData& Game() { return SLS::Data().Game; }
    // Clears NewStage before the update because UpduteStages raises the flag on a last wave but
    // does not lower it. Without the reset, a case that follows a last wave would still read true.
    void Rebuild(int wave) {
        Game().CurentWave.SetValue(wave);
        stages->NewStage = false;
        stages->UpduteStages();
    }
    // Reads each object's own active flag, so a marker left on inside a hidden slot is still
    // reported.
    std::set<int> Slots(GameObject* (*part)(StageIcon*)) const {
        std::set<int> out;
        for (int i = 0; i < kIcons; ++i)
            if (part(icons[static_cast<size_t>(i)])->activeSelf()) out.insert(i);
        return out;
    }
    std::set<int> Shown() const { return Slots([](StageIcon* i) { return i->gameObject(); }); }
    std::set<int> Current() const { return Slots([](StageIcon* i) { return i->Curent.get(); }); }
    std::set<int> Passed() const { return Slots([](StageIcon* i) { return i->Next.get(); }); }
    std::set<int> Bosses() const { return Slots([](StageIcon* i) { return i->Boss.get(); }); }
};

// With lengths 1, 2, 3, 3 the stages start at waves 0, 1, 3 and 6. Wave 5 is therefore slot 5 - 3
// = 2 of the third stage: slots 0 and 1 are passed, and as slot 2 is the last the flag goes up.
TEST_F(StageTrack, DefaultStageLengthsPlaceEveryWave) {
    struct Case {
        int wave;
        std::string stage;
        std::set<int> shown, current, passed;
        bool last;
        bool empty0, empty1;
        // The labels carry the number of the following stage. A one-wave stage writes the first
        // label alone, so the closing wave 0 case still expects the 5 that wave 6 left in the
        // second.
        std::string next0, next1;
    };
    // Default WaveCounts: 1, 2, 3, 3, ... Each case rebuilds the same track, so a case also
    // checks that what the previous one showed is cleared.
    const std::vector<Case> cases = {
        {0, "1", {0}, {0}, {}, true, true, false, "2", ""},
        {1, "2", {0, 1}, {0}, {}, false, false, true, "3", "3"},
        {2, "2", {0, 1}, {1}, {0}, true, false, true, "3", "3"},
        {3, "3", {0, 1, 2}, {0}, {}, false, false, false, "4", "4"},
        {4, "3", {0, 1, 2}, {1}, {0}, false, false, false, "4", "4"},
        {5, "3", {0, 1, 2}, {2}, {0, 1}, true, false, false, "4", "4"},
        {6, "4", {0, 1, 2}, {0}, {}, false, false, false, "5", "5"},
        {0, "1", {0}, {0}, {}, true, true, false, "2", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("CurentWave " + std::to_string(c.wave));
        Rebuild(c.wave);
        EXPECT_EQ(cur->text, c.stage);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Current(), c.current);
        EXPECT_EQ(Passed(), c.passed);
        EXPECT_EQ(stages->NewStage, c.last);
        EXPECT_EQ(empty[0]->activeSelf(), c.empty0);
        EXPECT_EQ(empty[1]->activeSelf(), c.empty1);
        EXPECT_EQ(next[0]->text, c.next0);
        EXPECT_EQ(next[1]->text, c.next1);
    }
}

TEST_F(StageTrack, InitialisationBuildsTheTrackAndOnlyTheLevelClearsTheLastWaveFlag) {
    Game().CurentWave.SetValue(2);
    stages->Init();
    EXPECT_EQ(cur->text, "2");
    EXPECT_TRUE(stages->NewStage);
    Game().CurentWave.SetValue(3);
    // Called directly because Rebuild would reset the flag. Wave 3 opens a three-wave stage and
    // does not raise it, so a true value here is the one Init left.
    stages->UpduteStages();
    EXPECT_TRUE(stages->NewStage) << "the track sets the flag; clearing it is the level scene's job";
}

TEST_F(StageTrack, BossPictureFollowsTheSavedBossCountOnStagesOfThreeOrMoreWaves) {
    struct Case {
        int wave;
        int boss;
        std::string picture;
    };
    // The two-wave case has to come first, while the pictures are still blank. The boss count is
    // held to the range of the picture list, so -1 gives index 0 and 9 gives index 2.
    const std::vector<Case> cases = {
        {1, 1, ""},        // a stage of two waves leaves the pictures alone
        {3, -1, "boss0"},  // no boss yet counts as the first picture
        {3, 1, "boss1"},
        {4, 2, "boss2"},
        {5, 9, "boss2"},   // more bosses than pictures: the last picture stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Boss " + std::to_string(c.boss));
        Game().Boss.SetValue(c.boss);
        Rebuild(c.wave);
        for (engine::Image* image : bossImages) EXPECT_EQ(image->sprite, c.picture);
    }
    EXPECT_EQ(Bosses(), std::set<int>{2}) << "a stage of three waves keeps the boss marker where the scene put it";
}

TEST_F(StageTrack, AStageOfFourWavesMovesTheBossMarkerToTheFourthSlot) {
    // The second stage covers waves 1 to 4, so wave 4 is slot 3, its last. The exact set for
    // Bosses also proves that the marker in slot 2 was switched off.
    Game().WaveCounts = {1, 4, 2};
    Rebuild(4);
    EXPECT_EQ(cur->text, "2");
    EXPECT_EQ(Shown(), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(Current(), std::set<int>{3});
    EXPECT_EQ(Passed(), (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(stages->NewStage);
    EXPECT_EQ(Bosses(), std::set<int>{3});
}

TEST_F(StageTrack, WavesPastTheLastStageStayInTheLastStageAndShortListsAreSafe) {
    Game().WaveCounts = {1, 2};
    // These lengths cover waves 0 to 2, so wave 40 is held at the last slot of the last stage,
    // which also counts as a last wave.
    Rebuild(40);
    EXPECT_EQ(cur->text, "2");
    EXPECT_EQ(Shown(), (std::set<int>{0, 1}));
    EXPECT_EQ(Current(), std::set<int>{1});
    EXPECT_TRUE(stages->NewStage);

    Game().WaveCounts = {};
    // With no lengths at all the stage number falls back to 1 and no icon shows.
    Rebuild(3);
    EXPECT_EQ(cur->text, "1");
    EXPECT_TRUE(Shown().empty());

    // A stage longer than the icons: the slots without an icon are skipped.
    Game().WaveCounts = {1, 6};
    // Wave 6 is slot 5, the last of six. The flag follows the stage length and not the icon count,
    // so it rises although only four slots can show.
    Rebuild(6);
    EXPECT_EQ(Shown(), (std::set<int>{0, 1, 2, 3}));
    EXPECT_TRUE(stages->NewStage);
}

}  // namespace

TEST(StageLocate, ExtremeListsAndWavesDoNotOverflowTheRunningSum) {
    struct Case {
        std::vector<int> counts;
        int wave;
        int stage, waves, slot;
    };
    const int big = INT_MAX;
    // In the first case stages begin at waves 0, 1 and 6, so wave INT_MAX is slot INT_MAX - 6 of
    // stage index 2; adding that stage's length to 6 would not fit in an int. In the second, a
    // negative wave stays in stage 0 and its slot is not raised to 0.
    for (const Case& c : {Case{{1, 5, big, big}, big, 2, big, big - 6},
                          Case{{1, 2, 3}, INT_MIN, 0, 1, INT_MIN},
                          Case{{big, big}, INT_MAX, 1, big, big - 1},
                          Case{{3, 1, 1}, 0, 0, 3, 2}}) {
        const Stages::Position at = Stages::Locate(c.counts, c.wave);
        EXPECT_EQ(at.stage, c.stage) << c.wave;
        EXPECT_EQ(at.waves, c.waves) << c.wave;
        EXPECT_EQ(at.slot, c.slot) << c.wave;
    }
}

