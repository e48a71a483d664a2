#pragma once
// Short sound effects. An effect plays only while the saved SoundEnabled setting is on.
#include <vector>

#include "game/util/AudioManager.h"
#include "game/util/AudioSource.h"
#include "game/util/SoundCollection.h"

class SoundManager : public AudioManager {
public:
    static SoundManager* Instance();

    std::vector<engine::Ref<AudioSource>> Clips;

    void Awake() override;
    // Sets the global listener volume to Volume.
    void Init() override;
    void Play(SoundCollection clip);
};
