/*
 * Checks that sound effects and music obey the saved settings and that the listener takes its
 * volume from the sound manager. The fixture creates both managers along with the engine, then
 * adds the save system and audio sources before each test. Effects read the setting when they are
 * played, while music reacts to changes of it after Init.
 */
#include <gtest/gtest.h>

#include "common/TestEngine.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "game/util/AudioListener.h"
#include "game/util/MusicManager.h"
#include "game/util/SoundManager.h"

using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {

class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        t.Create("SaveLoad")->AddComponent<SaveLoadSystem>();
        // The position in Clips selects the effect: block_1 plays source 0 and block_2 source 1.
        // Three sources leave Victory without one.
        for (int i = 0; i < 3; ++i) {
            auto* source = t.Create("clip")->AddComponent<AudioSource>();
            sounds->Clips.push_back(source);
        }
        music->music = t.Create("music")->AddComponent<AudioSource>();
    }
    SettingsData& Settings() { return SLS::Data().Settings; }
    int Plays(int i) { return sounds->Clips[static_cast<size_t>(i)]->playCount(); }

    QuietLog quiet;
    TestEngine t;
    // Both managers are created by member initialisers, so they must stay declared after t and
    // already exist when SetUp uses them.
    SoundManager* sounds = t.Create("Sound")->AddComponent<SoundManager>();
    MusicManager* music = t.Create("Music")->AddComponent<MusicManager>();
};

TEST_F(Audio, ManagersRegisterTheFirstInstanceOnly) {
    auto* second = t.Create("Sound2")->AddComponent<SoundManager>();
    EXPECT_EQ(SoundManager::Instance(), sounds);
    EXPECT_NE(SoundManager::Instance(), second);
    EXPECT_EQ(MusicManager::Instance(), music);
    EXPECT_FLOAT_EQ(sounds->Volume, 1.f);
}

TEST_F(Audio, InitSetsTheListenerVolume) {
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
    sounds->Volume = 0.4f;
    sounds->Init();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
}

TEST_F(Audio, EffectsPlayOnlyWhileSoundIsEnabled) {
    sounds->Play(SoundCollection::block_2);
    EXPECT_EQ(Plays(1), 1);
    EXPECT_EQ(Plays(0) + Plays(2), 0);
    Settings().SoundEnabled.SetValue(false);
    sounds->Play(SoundCollection::block_2);
    EXPECT_EQ(Plays(1), 1);
    Settings().SoundEnabled.SetValue(true);
    // An effect without a source in the scene is silently skipped.
    sounds->Play(SoundCollection::Victory);
    sounds->Play(SoundCollection::block_1);
    // The total of two is one earlier block_2 and one block_1, so neither the muted call nor
    // Victory added a play.
    EXPECT_EQ(Plays(0) + Plays(1) + Plays(2), 2);
    EXPECT_EQ(Plays(0), 1);
}

TEST_F(Audio, MusicFollowsTheSettingOnceInitialised) {
    AudioSource* source = music->music.get();
    Settings().MusicEnabled.SetValue(false);
    EXPECT_FALSE(source->isPaused());  // not listening before Init
    // Restored before Init, so that the music starts from an enabled setting.
    Settings().MusicEnabled.SetValue(true);
    music->Init();
    source->Play();
    Settings().MusicEnabled.SetValue(false);
    EXPECT_TRUE(source->isPaused());
    EXPECT_FALSE(source->isPlaying());
    Settings().MusicEnabled.SetValue(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->playCount(), 1);  // resumed, not restarted
}

TEST_F(Audio, DestroyedMusicManagerStopsListening) {
    music->Init();
    // The source sits on an object of its own, so this pointer stays valid after the manager's
    // object is destroyed.
    AudioSource* source = music->music.get();
    engine::Destroy(music->gameObject());
    t.Frame();
    Settings().MusicEnabled.SetValue(false);
    Settings().MusicEnabled.SetValue(true);
    EXPECT_EQ(source->playCount(), 0);
}

}  // namespace
