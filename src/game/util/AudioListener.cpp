/*
 * Reads and writes the volume held by the current engine's listener system.
 */
#include "game/util/AudioListener.h"

float AudioListener::volume() { return engine::Engine::Current().system<AudioListener>().volume_; }

void AudioListener::SetVolume(float v) { engine::Engine::Current().system<AudioListener>().volume_ = v; }
