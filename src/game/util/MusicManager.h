#pragma once
// Background music that follows the saved MusicEnabled setting: switching the setting off pauses
// the music source, switching it on resumes it (or starts it if it never played).
#include "game/util/AudioManager.h"
#include "game/util/AudioSource.h"

class MusicManager : public AudioManager {
public:
    static MusicManager* Instance();

    engine::Ref<AudioSource> music;

    void Awake() override;
    // Subscribes Play to the MusicEnabled setting.
    void Init() override;
    void Play(bool active);
    void OnDestroy() override;

private:
    bool subscribed = false;
};
