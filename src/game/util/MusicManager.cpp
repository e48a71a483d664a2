/*
 * Connects one audio source to a saved setting, with Play as the change handler. Awake registers
 * the singleton, Init subscribes, and OnDestroy undoes the subscription.
 */
#include "game/util/MusicManager.h"

#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"

MusicManager* MusicManager::Instance() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? e->Singleton<MusicManager>() : nullptr;
}

void MusicManager::Awake() { engine::Engine::Current().RegisterSingleton<MusicManager>(this); }

void MusicManager::Init() {
    SLS::Data().Settings.MusicEnabled.OnValueChanged.Subscribe(this, &MusicManager::Play);
    subscribed = true;
}

void MusicManager::Play(bool active) {
    AudioSource* source = music.get();
    if (!source) return;
    // Paused is tested before stopped, so a paused track resumes instead of being started.
    if (!active) source->Pause();
    else if (source->isPaused()) source->UnPause();
    else if (!source->isPlaying()) source->Play();
}

void MusicManager::OnDestroy() {
    // The record may outlive this component (or be torn down first with the main scene).
    SaveLoadSystem* save = SaveLoadSystem::Instance();
    // The flag covers an element destroyed before Init ever subscribed.
    if (subscribed && save && save->HasData())
        save->Data().Settings.MusicEnabled.OnValueChanged.Unsubscribe(this, &MusicManager::Play);
}
