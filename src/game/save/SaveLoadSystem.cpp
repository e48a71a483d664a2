#include "game/save/SaveLoadSystem.h"

#include <cassert>

#include "engine/platform/PlayerPrefs.h"

using engine::Log;
using engine::PlayerPrefs;

namespace stored_value_detail {
void RequestSave() {
    if (ReadingDepth() > 0) return;
    if (SaveLoadSystem* s = SaveLoadSystem::Instance()) s->Save();
}
}  // namespace stored_value_detail

SaveLoadSystem* SaveLoadSystem::Instance() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? e->Singleton<SaveLoadSystem>() : nullptr;
}

SaveLoadData& SaveLoadSystem::Data() const {
    assert(data_ && "the saved record is read before it has been loaded");
    return *data_;
}

void SaveLoadSystem::Awake() {
    engine::Engine::Current().RegisterSingleton(this);
    Load();
}

void SaveLoadSystem::Load() {
    const std::string text = PlayerPrefs::GetString(DataKey, "");
    if (text.empty()) {
        data_ = std::make_unique<SaveLoadData>();  // first launch: nothing written until the first save
        return;
    }
    std::string error;
    SaveLoadData::ReadReport report;
    // The boxes' setters run while the text is read, but request no save: nothing is written
    // until the first real change.
    auto loaded = SaveLoadData::FromJson(text, &error, &report);
    if (!loaded) {
        KeepUnreadable(text, error);
        loaded = std::make_unique<SaveLoadData>();
    } else if (report.clamped > 0) {
        KeepClamped(text, report);
    }
    data_ = std::move(loaded);
}

std::string SaveLoadSystem::KeepAside(const std::string& text) {
    std::string key = UnreadableKey;
    for (int n = 2; PlayerPrefs::HasKey(key); ++n) key = std::string(UnreadableKey) + "." + std::to_string(n);
    PlayerPrefs::SetString(key, text);
    PlayerPrefs::Save();
    return "under \"" + key + "\"";
}

void SaveLoadSystem::KeepUnreadable(const std::string& text, const std::string& reason) {
    const std::string where = KeepAside(text);
    Log::Error("SaveLoadSystem - the saved record under \"" + std::string(DataKey) + "\" cannot be read (" +
               reason + "); its text is kept " + where + " and the game starts from a fresh record");
}

void SaveLoadSystem::KeepClamped(const std::string& text, const SaveLoadData::ReadReport& report) {
    const std::string where = KeepAside(text);
    Log::Warning("SaveLoadSystem - the saved record under \"" + std::string(DataKey) +
                 "\" holds values the game cannot use, moved to the nearest usable ones (" + report.Summary() +
                 "); the original text is kept " + where);
}

void SaveLoadSystem::Save() {
    if (delay_ > 0.f) {
        needSave_ = true;
        return;
    }
    SaveData();
}

void SaveLoadSystem::SaveData() {
    if (!data_) return;  // requests made while the record is being read
    PlayerPrefs::SetString(DataKey, data_->ToJson());
    // Flushing keeps a crash from losing more than the current throttle window.
    PlayerPrefs::Save();
    needSave_ = false;
    StartRoutine(SaveTimer());
    OnSaved.Raise();
}

engine::Routine SaveLoadSystem::SaveTimer() {
    // delay_ is shared by every running timer: an immediate write during a window starts a second
    // timer, and both count the same window down.
    delay_ = saveDelay;
    while (delay_ > 0.f) {
        co_await engine::NextFrame();
        delay_ -= engine::Time::deltaTime();
    }
    delay_ = 0.f;
    if (needSave_) SaveData();
}
