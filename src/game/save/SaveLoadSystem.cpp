#include "game/save/SaveLoadSystem.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "engine/input/Application.h"
#include "engine/platform/PlayerPrefs.h"

using engine::Log;
using engine::PlayerPrefs;

namespace stored_value_detail {
void RequestSave() {
    if (ReadingDepth() > 0) return;
    if (SaveLoadSystem* s = SaveLoadSystem::Instance()) s->Save();
}
}  // namespace stored_value_detail

namespace {
// The engine's end-of-frame hook for the save components: each frame's last step writes the
// records asked for during the frame; the engine's shutdown flushes what is still pending.
struct RecordWriter final : engine::EngineSystem {
    explicit RecordWriter(engine::Engine&) {}
    std::vector<engine::Ref<SaveLoadSystem>> components;

    void Add(SaveLoadSystem* s) { components.emplace_back(s); }
    void EndFrame() override {
        std::erase_if(components, [](const engine::Ref<SaveLoadSystem>& r) { return !r; });
        for (size_t i = 0; i < components.size(); ++i)
            if (SaveLoadSystem* s = components[i].get()) s->WriteRecord();
        // Failed background writes are logged here, on the frame's thread.
        if (!components.empty()) PlayerPrefs::store().ReportWriteErrors();
    }
    void Shutdown() override {
        for (size_t i = 0; i < components.size(); ++i)
            if (SaveLoadSystem* s = components[i].get()) s->FlushAtTeardown();
    }
};
}  // namespace

SaveLoadSystem* SaveLoadSystem::Instance() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? e->Singleton<SaveLoadSystem>() : nullptr;
}

SaveLoadData& SaveLoadSystem::Data() const {
    assert(data_ && "the saved record is read before it has been loaded");
    return *data_;
}

void SaveLoadSystem::Awake() {
    engine::Engine& e = engine::Engine::Current();
    e.RegisterSingleton(this);
    e.system<RecordWriter>().Add(this);
    engine::Application::quitting().Subscribe(this, &SaveLoadSystem::OnQuitting);
    engine::Application::pausing().Subscribe(this, &SaveLoadSystem::OnPausing);
    Load();
    // The writer's thread starts with the level, not in the middle of play at the first save.
    PlayerPrefs::store().PrepareBackgroundWrites();
}

void SaveLoadSystem::OnDestroy() {
    engine::Application::quitting().Unsubscribe(this, &SaveLoadSystem::OnQuitting);
    engine::Application::pausing().Unsubscribe(this, &SaveLoadSystem::OnPausing);
    // Nothing asked for is lost with the component.
    FlushAtTeardown();
}

void SaveLoadSystem::FlushAtTeardown() {
    if (!writeDue_ && !needSave_) return;
    needSave_ = false;
    writeDue_ = true;
    // The listeners may already be gone with the objects torn down before this.
    Write(false);
}

void SaveLoadSystem::OnQuitting() {
    // No frame end may come after this: from now on every request is written at once (the quit
    // handlers of other components still save after this one has flushed).
    quitting_ = true;
    Flush();
    // Nothing handed to the disk may be lost with the process.
    PlayerPrefs::store().WaitForWrites();
}

void SaveLoadSystem::OnPausing(bool paused) {
    if (!paused) return;
    Flush();
    // A paused application may be ended without another word: the record is on disk first.
    PlayerPrefs::store().WaitForWrites();
}

void SaveLoadSystem::Load() {
    MoveOldKeptTextsOut();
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

std::string SaveLoadSystem::KeepText(const std::string& text) {
    std::string error;
    if (auto where = PlayerPrefs::store().KeepAside(UnreadableKey, text, &error)) return "in " + *where;
    // No file of its own could be made: the text stays in the store rather than being lost.
    std::string key = UnreadableKey;
    for (int n = 2; PlayerPrefs::HasKey(key); ++n) key = std::string(UnreadableKey) + "." + std::to_string(n);
    PlayerPrefs::SetString(key, text);
    PlayerPrefs::Save();
    return "under \"" + key + "\" (" + error + ")";
}

void SaveLoadSystem::KeepUnreadable(const std::string& text, const std::string& reason) {
    const std::string where = KeepText(text);
    Log::Error("SaveLoadSystem - the saved record under \"" + std::string(DataKey) + "\" cannot be read (" +
               reason + "); its text is kept " + where + " and the game starts from a fresh record");
}

// Texts kept inside the store by earlier builds move to files of their own, so that saves stop
// rewriting them.
void SaveLoadSystem::MoveOldKeptTextsOut() {
    engine::PreferenceStore& store = PlayerPrefs::store();
    std::vector<std::string> keys;
    for (auto& [key, value] : store.strings())
        if (key.rfind(UnreadableKey, 0) == 0) keys.push_back(key);
    for (const std::string& key : keys)
        if (store.KeepAside(UnreadableKey, store.GetString(key))) store.DeleteKey(key);
}

void SaveLoadSystem::KeepClamped(const std::string& text, const SaveLoadData::ReadReport& report) {
    const std::string where = KeepText(text);
    Log::Warning("SaveLoadSystem - the saved record under \"" + std::string(DataKey) +
                 "\" holds values the game cannot use, moved to the nearest usable ones (" + report.Summary() +
                 "); the original text is kept " + where);
}

void SaveLoadSystem::Save() {
    if (delay_ > 0.f) {
        needSave_ = true;
        if (quitting_) Flush();
        return;
    }
    SaveData();
}

void SaveLoadSystem::SaveData() {
    if (!data_) return;  // requests made while the record is being read
    // The write itself waits for the end of the frame; the window opens now, as the throttle
    // counts it from the request.
    writeDue_ = true;
    needSave_ = false;
    StartRoutine(SaveTimer());
    if (quitting_) Flush();
}

void SaveLoadSystem::Flush() {
    if (!data_ || (!writeDue_ && !needSave_)) return;
    needSave_ = false;
    writeDue_ = true;
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (e && e->inFrame()) return;  // this frame's end writes it, with the whole frame in it
    WriteRecord();
}

void SaveLoadSystem::WriteRecord() { Write(true); }

void SaveLoadSystem::Write(bool announce) {
    if (!writeDue_ || !data_) return;
    writeDue_ = false;
    data_->WriteJson(text_);
    PlayerPrefs::SetString(DataKey, text_);
    // Flushing keeps a crash from losing more than the current throttle window. The text is made
    // here, with the whole frame in it; the disk write goes on in the background, except when the
    // game is ending, which waits for it.
    engine::PreferenceStore& store = PlayerPrefs::store();
    store.SaveInBackground();
    if (quitting_ || !announce) store.WaitForWrites();
    if (announce) OnSaved.Raise();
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
