#pragma once
// The save component of the main scene: owns the saved record, loads it from the preference key
// "Data" when it is created, and writes it back. Boxed changes arrive as throttled requests
// (Save): the first of an idle period asks for a write and opens a window of saveDelay seconds;
// requests inside the window are folded into one write when it closes. SaveData asks for a write
// at once, whatever the window.
//
// A write that is asked for takes place at the end of the frame (WriteRecord, run by the engine's
// end-of-frame hook), so the stored text always holds one whole frame's record and never the state
// between two related changes of the same frame (a kill counted and its wave not yet marked
// complete, carried parts emptied and not yet stored at a reception point). A request made between
// frames belongs to the next frame. A write that is asked for or folded into the window is flushed
// when the application pauses or quits, and when the engine or this component goes away.
//
// The text is made at the frame's end; the preference store writes it to disk on a thread of its
// own (SaveInBackground), in order. Pausing, quitting and the teardown wait for that write.
//
// A stored text that cannot be read is kept in a file of its own beside the preference file
// (named after UnreadableKey) and the game starts from a fresh record, so neither the old progress
// nor the start-up is lost; only when no such file can be made does it stay in the store.
//
// A text holding values outside the ranges the game can use loads with those values moved into
// range, and its original is kept aside the same way.
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "game/save/SaveLoadData.h"

class SaveLoadSystem : public engine::Component {
public:
    static constexpr const char* DataKey = "Data";
    // Name of the files that keep unreadable texts ("<prefs>.Data.unreadable-<time>"), and prefix
    // of the keys that keep them when no file can be made: "Data.unreadable", then ".2", ".3", ...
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
    // Immediate request (ignores the throttle and opens a new window); written at the frame's end.
    void SaveData();
    // Writes now whatever is asked for or folded into the window (quitting, pausing, teardown).
    // Inside a frame the write is left to that frame's end, so it still holds the whole frame.
    void Flush();

    // Time left in the current throttle window (0 when idle), whether a trailing write is due when
    // it closes, and whether a write is due at the end of this frame.
    float delay() const { return delay_; }
    bool needSave() const { return needSave_; }
    bool writeDue() const { return writeDue_; }

    // Raised after every write of the record (diagnostics: the runner prints it, tests count it).
    engine::Event<> OnSaved;

    void Awake() override;
    void OnDestroy() override;

    // The end of every frame: the one place where the record is serialised and stored, if a
    // write is due.
    void WriteRecord();
    // Flush without OnSaved, for the engine's shutdown and the component's end.
    void FlushAtTeardown();

private:
    void Write(bool announce);
    engine::Routine SaveTimer();
    void Load();
    // Keeps the text of a record that cannot be used as it is, with one log line saying why and
    // where it went.
    void KeepUnreadable(const std::string& text, const std::string& reason);
    // Keeps a text aside and says where ("in <file>", "in memory", or "under \"<key>\" (why)").
    std::string KeepText(const std::string& text);
    void MoveOldKeptTextsOut();
    void OnQuitting();
    void OnPausing(bool paused);
    void KeepClamped(const std::string& text, const SaveLoadData::ReadReport& report);

    std::unique_ptr<SaveLoadData> data_;
    std::string text_;  // the record's text, written into the same buffer at every save
    float delay_ = 0.f;
    bool needSave_ = false;
    bool writeDue_ = false;
    bool quitting_ = false;
};
