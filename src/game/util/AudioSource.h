#pragma once
// A sound source of the audio model: a named clip that is playing, paused or stopped. A front-end
// turns this state into sound; headless runs only keep it.
#include <string>

#include "engine/core/Core.h"

class AudioSource : public engine::Component {
public:
    std::string clip;
    float volume = 1.f;
    bool loop = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return playing && !paused; }
    bool isPaused() const { return paused; }
    // How often Play() has started the clip (front-ends restart their sound on a change).
    int playCount() const { return plays; }

private:
    bool playing = false;
    bool paused = false;
    int plays = 0;
};
