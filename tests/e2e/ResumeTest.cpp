// The game closed at the moments where one change of the record is followed by a related one,
// then opened again on the same preference file and played on. A game that dies at the end of any
// frame leaves a record that holds that whole frame (a wave's last kill with the wave complete, the
// countdown's end with the kills reset, a deposit with the parts stored, a taken potion gone); a
// game that quits writes what its save window still held; a record that already holds a complete
// wave not marked complete starts with the wave complete; a potion funded before a restart is
// finished after it.
//
// "Killed" is the preference file as it stands at the end of that frame, put back after the
// session has gone, as a process ended without a word leaves it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "content/LevelArena.h"
#include "content/DesignValues.h"
#include "e2e/E2eFiles.h"
#include "e2e/GameSession.h"
#include "game/monsters/DamagMonster.h"
#include "game/player/Player.h"
#include "game/player/PlayerBody.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "game/world/Chest.h"
#include "game/world/GameScene.h"
#include "game/world/ReceptionPoint.h"

using e2e::E2eFiles;
using e2e::GameSession;

namespace {

GameData& Game() { return GameSession::Game(); }
GameScene* Scene() { return GameSession::Scene(); }

std::string ReadRaw(const std::string& path) {
    e2e::WaitForSaveWrites(path);
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteRaw(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The record a raw preference file holds.
std::unique_ptr<SaveLoadData> RecordIn(const E2eFiles& files, const std::string& raw) {
    const std::string now = ReadRaw(files.prefs());
    WriteRaw(files.prefs(), raw);
    auto record = files.Stored();
    WriteRaw(files.prefs(), now);
    return record;
}

bool SavesAtRest() {
    SaveLoadSystem* save = SaveLoadSystem::Instance();
    return save && save->delay() == 0.f && !save->needSave();
}

// Frames without the bot until `done` holds after one, for at most `seconds`.
bool IdleUntil(GameSession& s, const std::function<bool()>& done, double seconds) {
    const int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames; ++i) {
        s.Idle(1.0 / 60.0);
        if (done()) return true;
    }
    return false;
}

// An enemy of the current wave still standing, or null.
DamagMonster* LiveEnemy() {
    GameScene* scene = Scene();
    if (!scene || scene->Wave.empty()) return nullptr;
    engine::GameObject* wave = scene->Wave[static_cast<size_t>(scene->WaveIndex())].get();
    if (!wave) return nullptr;
    for (DamagMonster* m : wave->GetComponentsInChildren<DamagMonster>())
        if (!m->IsDestroy && m->gameObject()->activeInHierarchy()) return m;
    return nullptr;
}

// Tutorial done, `wave` waves behind, a spider potion in slot 0 unless `slot0` says otherwise,
// and whatever `extra` adds to the game record (keys with their trailing comma).
std::string MidGameRecord(int wave, const std::string& extra, int slot0 = 1) {
    return R"({"Game":{"CurentWave":{"Value":)" + std::to_string(wave) +
           R"(},"TutorialStep":{"Value":14},"Tutor":{"Value":false},"FirstStart":{"Value":false},"MakeBottels":{"Value":3},)"
           R"("CanShowAds":{"Value":true},)" +
           extra + R"("SetStation":[)" + std::to_string(slot0) + R"(,0,0,0]}})";
}

// The monster body goes through a complete wave's chest: it offers itself and sends the player on.
void ChestSendsThePlayerOn(GameSession& s, int nextWave) {
    ::Chest* chest = Scene()->Chest.get();
    ASSERT_NE(chest, nullptr);
    ASSERT_TRUE(s.PlayUntil([] { return BotEyes::FormShown("ChestPanel"); }, 300)) << "the chest offers itself";
    ASSERT_TRUE(s.PlayUntil([&] { return chest->isOpen; }, 30));
    ASSERT_TRUE(s.PlayUntil([&] { return Game().CurentWave.Value() == nextWave; }, 30)) << "the next wave comes";
    EXPECT_FALSE(Game().FinishWave.Value());
}

}  // namespace

TEST(Resume, KilledAtTheLastKillOfAWaveTheRecordHoldsTheWaveComplete) {
    E2eFiles files("resume-last-kill");
    const int target = LevelArena::Waves()[0].kills;
    std::string killed;
    {
        GameSession s(files.prefs());
        ASSERT_TRUE(s.PlayUntil([] { return Scene() && Game().CurentWave.Value() == 0 && Scene()->lostMonster == 1 && LiveEnemy(); },
                                900));
        // With the save window at rest, the last kill's count is the first change of a new window.
        ASSERT_TRUE(IdleUntil(s, SavesAtRest, 10));
        DamagMonster* last = LiveEnemy();
        ASSERT_NE(last, nullptr);
        last->SetDamag(last->curHp + 1000.f, engine::Vector3(0, 0, 1));
        ASSERT_TRUE(Scene()->FinishWave) << "the wave is complete";
        s.Idle(1.0 / 60.0);
        killed = ReadRaw(files.prefs());
    }
    auto stored = RecordIn(files, killed);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Game.WaveCount.Value(), target);
    EXPECT_TRUE(stored->Game.FinishWave.Value()) << "the kill count and the completion are stored together";

    WriteRaw(files.prefs(), killed);
    GameSession s(files.prefs());
    s.Idle(1.0);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_TRUE(Scene()->FinishWave);
    EXPECT_EQ(Scene()->lostMonster, 0);
    EXPECT_EQ(Scene()->MonstersOnScene, 0) << "a complete wave fields no enemies";
    ChestSendsThePlayerOn(s, 1);
}

TEST(Resume, KilledAtTheEndOfTheCountdownTheWaveStartsOverInsteadOfStandingStill) {
    E2eFiles files("resume-countdown-end");
    const int target = LevelArena::Waves()[0].kills;
    std::string killed;
    {
        GameSession s(files.prefs());
        // A short save window (a scene value), so the chest's coins have been written before the
        // countdown ends and its end is the first change of a new window.
        ASSERT_TRUE(s.PlayUntil([] { return Scene() != nullptr; }, 5));
        SaveLoadSystem::Instance()->saveDelay = 0.25f;
        ASSERT_TRUE(s.PlayUntil([&] { return s.pilot().eyes().Countdown(); }, 900));
        // Through the countdown and the wave switch, the record as stored at the end of each
        // frame: never a wave with all its kills and not complete.
        bool atRest = false;
        ASSERT_TRUE(IdleUntil(s, [&] {
            auto stored = files.Stored();
            EXPECT_FALSE(stored && stored->Game.CurentWave.Value() == 0 && !stored->Game.FinishWave.Value() &&
                         stored->Game.WaveCount.Value() >= target)
                << "at " << engine::Time::timeAsDouble();
            if (Scene()->FinishWave) atRest = SavesAtRest();
            if (!Scene()->FinishWave && killed.empty()) {
                // The frame that ends the countdown: the wave is no longer complete and its kills
                // are reset, the wave number not yet advanced.
                EXPECT_EQ(Game().WaveCount.Value(), 0);
                killed = ReadRaw(files.prefs());
            }
            return Game().CurentWave.Value() == 1;
        }, 6));
        ASSERT_TRUE(atRest) << "the countdown's end opens a save window";
    }
    auto stored = RecordIn(files, killed);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Game.CurentWave.Value(), 0);
    EXPECT_FALSE(stored->Game.FinishWave.Value());
    EXPECT_EQ(stored->Game.WaveCount.Value(), 0) << "the completion cleared and the kills reset are stored together";

    WriteRaw(files.prefs(), killed);
    GameSession s(files.prefs());
    s.Idle(1.0);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_FALSE(Scene()->FinishWave);
    EXPECT_EQ(Scene()->lostMonster, target) << "the wave starts over from its first kill";
    ASSERT_TRUE(s.PlayUntil([] { return Scene()->MonstersOnScene > 0; }, 600)) << "its enemies come";
    ASSERT_TRUE(s.PlayUntil([] { return Game().CurentWave.Value() == 1; }, 600)) << "and it can be won again";
}

TEST(Resume, KilledRightAfterADepositThePartsAreStoredAtThePoint) {
    E2eFiles files("resume-deposit");
    std::string killed;
    int carried = 0;
    {
        GameSession s(files.prefs());
        ASSERT_TRUE(s.PlayUntil([] { return Game().TutorialStep.Value() == 6; }, 300)) << "ten spider parts carried";
        ASSERT_TRUE(s.PlayUntil([&] {
            if (Game().Ant.Value() > 0) carried = Game().Ant.Value();
            return Game().Ant.Value() == 0;
        }, 120)) << "the parts are deposited";
        killed = ReadRaw(files.prefs());
    }
    ASSERT_GE(carried, 10);
    auto stored = RecordIn(files, killed);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Game.Ant.Value(), 0);
    EXPECT_EQ(stored->Game.AntStation.Value(), carried) << "the parts went from the hands into the point";

    WriteRaw(files.prefs(), killed);
    GameSession s(files.prefs());
    s.Idle(0.5);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_GE(Scene()->points[0]->curRes, carried - 1.f);
    ASSERT_TRUE(s.PlayUntil([] { return Game().MakeBottels.Value() == 1; }, 60)) << "the stored parts brew the first potion";
}

TEST(Resume, QuittingWritesWhatTheSaveWindowStillHeld) {
    E2eFiles files("resume-quit");
    std::string inMemory;
    {
        GameSession s(files.prefs());
        // Past the first minute, at a frame whose last change is folded into the open window.
        ASSERT_TRUE(s.PlayUntil([] { return engine::Time::timeAsDouble() > 60 && SaveLoadSystem::Instance()->needSave(); },
                                600));
        inMemory = SLS::Data().ToJson();
        ASSERT_TRUE(files.Stored());
        ASSERT_NE(files.Stored()->ToJson(), inMemory) << "the last change is not on disk yet";
    }  // the application quits
    ASSERT_TRUE(files.Stored());
    EXPECT_EQ(files.Stored()->ToJson(), inMemory);

    GameSession s(files.prefs());
    s.Idle(0.5);
    ASSERT_NE(Scene(), nullptr);
    auto back = SaveLoadData::FromJson(inMemory);
    EXPECT_EQ(Game().Ant.Value(), back->Game.Ant.Value());
    EXPECT_EQ(Game().Coins.Value(), back->Game.Coins.Value());
    EXPECT_EQ(Game().TutorialStep.Value(), back->Game.TutorialStep.Value());
}

TEST(Resume, AStoredWaveWithAllItsKillsButNotMarkedCompleteStartsComplete) {
    E2eFiles files("resume-contradiction");
    const int target = LevelArena::Waves()[0].kills;
    files.Store(MidGameRecord(0, R"("WaveCount":{"Value":)" + std::to_string(target) + R"(},"FinishWave":{"Value":false},)"));
    GameSession s(files.prefs());
    s.Idle(1.0);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_TRUE(Scene()->FinishWave);
    EXPECT_TRUE(Game().FinishWave.Value());
    EXPECT_EQ(Scene()->lostMonster, 0);
    EXPECT_EQ(Scene()->MonstersOnScene, 0);
    ChestSendsThePlayerOn(s, 1);
}

TEST(Resume, APotionFundedBeforeARestartIsReadyAfterIt) {
    const float makeTime = DesignValues::Defaults().points[0].makeTime;
    const int parts = static_cast<int>(DesignValues::Defaults().points[0].maxRes);
    // Closed at several moments of the brew; each reopens to a brew that finishes.
    for (float closedAt : {0.5f, 10.f, 12.25f, 15.5f, 19.f}) {
        SCOPED_TRACE(closedAt);
        E2eFiles files("resume-brew");
        files.Store(MidGameRecord(0, R"("Ant":{"Value":)" + std::to_string(parts) + "},", 0));
        int bottles = 0;
        {
            GameSession s(files.prefs());
            ASSERT_TRUE(s.PlayUntil([] { return Scene() != nullptr; }, 5));
            bottles = Game().MakeBottels.Value();
            ASSERT_TRUE(s.PlayUntil([] { return Game().AntStation.Value() > 0; }, 120)) << "the bot deposits its spiders";
            ReceptionPoint* point = Scene()->points[0].get();
            ASSERT_TRUE(s.PlayUntil([&] { return point->totalTime >= closedAt; }, 60));
        }
        GameSession s(files.prefs());
        ReceptionPoint* point = nullptr;
        ASSERT_TRUE(IdleUntil(s, [&] {
            point = Scene() ? Scene()->points[0].get() : nullptr;
            return point && point->MakeDone;
        }, makeTime + 2.f)) << "stopped at " << (point ? point->Progress() * 100.f : 0.f) << " %";
        EXPECT_EQ(Game().MakeBottels.Value(), bottles + 1);
        EXPECT_EQ(point->curRes, 0.f);
        s.SettleSaves();
        EXPECT_EQ(files.Stored()->Game.AntStation.Value(), 0);
    }
}

TEST(Resume, KilledRightAfterAPotionIsTakenItIsGoneFromTheRecord) {
    E2eFiles files("resume-take");
    const float makeTime = DesignValues::Defaults().points[0].makeTime;
    char fill[64];
    std::snprintf(fill, sizeof fill, R"("AntStationFill":{"Value":%.1f},)", static_cast<double>(makeTime));
    files.Store(MidGameRecord(0, fill, 0));
    std::string killed;
    {
        GameSession s(files.prefs());
        const BotEyes& eyes = s.pilot().eyes();
        ASSERT_TRUE(s.PlayUntil([] { return Scene() && Scene()->points[0]->MakeDone; }, 10));
        ReceptionPoint* point = Scene()->points[0].get();
        // A coin credited as the player walks up opens a save window just before the take.
        bool credited = false, windowOpen = false;
        ASSERT_TRUE(s.PlayUntil([&] {
            if (!credited && engine::Vector3::Distance(eyes.PlayerPosition(), point->transform()->position()) < 4.5f) {
                credited = true;
                Game().Coins.SetValue(Game().Coins.Value() + 1);
            }
            if (point->MakeDone) windowOpen = credited && SaveLoadSystem::Instance()->delay() > 0.f;
            return !point->MakeDone;
        }, 120)) << "the potion is taken";
        ASSERT_TRUE(windowOpen) << "the take falls inside the coin's save window";
        killed = ReadRaw(files.prefs());
    }
    auto stored = RecordIn(files, killed);
    ASSERT_TRUE(stored);
    EXPECT_LT(stored->Game.AntStationFill.Value(), makeTime) << "the taken potion is not stored as ready";

    WriteRaw(files.prefs(), killed);
    GameSession s(files.prefs());
    s.Idle(1.0);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_FALSE(Scene()->points[0]->MakeDone) << "no second potion from the same brew";
}
