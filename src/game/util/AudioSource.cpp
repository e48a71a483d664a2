/*
 * Keeps the play state in two flags; paused is set only while playing is.
 */
#include "game/util/AudioSource.h"

void AudioSource::Play() {
    playing = true;
    paused = false;
    ++plays;
}

void AudioSource::Stop() {
    playing = false;
    paused = false;
}

void AudioSource::Pause() {
    if (playing) paused = true;
}

void AudioSource::UnPause() { paused = false; }
