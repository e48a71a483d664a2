#pragma once
// The save component of the main scene: owns the saved record, loads it from the preference key
// "Data" when it is created, and writes it back. Boxed changes arrive as throttled requests
// (Save): the first of an idle period writes at once and opens a window of saveDelay seconds;
// requests inside the window are folded into one write when it closes. SaveData writes at once.
// A stored text that cannot be read is kept under another key (UnreadableKey) and the game starts
// from a fresh record, so neither the old progress nor the start-up is lost. A text holding values
// outside the ranges the game can use loads with those values moved into range, and its original
// is kept the same way.
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "game/save/SaveLoadData.h"

class SaveLoadSystem : public engine::Component {
public:
    static constexpr const char* DataKey = "Data";
    // Prefix of the keys that keep unreadable texts: "Data.unreadable", then ".2", ".3", ...
    static constexpr const char* UnreadableKey = "Data.unreadable";

    // The first save component created in the running engine, or nullptr.
    static SaveLoadSystem* Instance();

    // Length of the throttle window in seconds (scene value).
    float saveDelay = 1.0f;

    // The record; only valid once loaded (HasData()).
    SaveLoadData& Data() const;
    bool HasData() const { return data_ != nullptr; }

    // Throttled request.
    void Save();
    // Immediate write (ignores the throttle and opens a new window).
    void SaveData();

    // Time left in the current throttle window (0 when idle) and whether a trailing write is due.
    float delay() const { return delay_; }
    bool needSave() const { return needSave_; }

    // Raised after every write of the record (diagnostics: the runner prints it, tests count it).
    engine::Event<> OnSaved;

    void Awake() override;

private:
    engine::Routine SaveTimer();
    void Load();
    // Keeps a stored text the game does not use as it is; says where ("under \"Data.unreadable\"").
    std::string KeepAside(const std::string& text);
    void KeepUnreadable(const std::string& text, const std::string& reason);
    void KeepClamped(const std::string& text, const SaveLoadData::ReadReport& report);

    std::unique_ptr<SaveLoadData> data_;
    float delay_ = 0.f;
    bool needSave_ = false;
};
