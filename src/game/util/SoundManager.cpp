/*
 * Plays effects by using the enum value as an index into Clips, so both must keep the same order.
 * The setting is read on every call.
 */
#include "game/util/SoundManager.h"

#include "game/save/SLS.h"
#include "game/util/AudioListener.h"

SoundManager* SoundManager::Instance() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? e->Singleton<SoundManager>() : nullptr;
}

void SoundManager::Awake() { engine::Engine::Current().RegisterSingleton<SoundManager>(this); }

void SoundManager::Init() { AudioListener::SetVolume(Volume); }

void SoundManager::Play(SoundCollection clip) {
    if (!SLS::Data().Settings.SoundEnabled.Value()) return;
    // A negative value would become huge here, so one bound check suffices.
    const auto index = static_cast<size_t>(clip);
    if (index >= Clips.size()) return;
    if (AudioSource* source = Clips[index].get()) source->Play();
}
