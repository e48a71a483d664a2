#pragma once
// The saved record: all progress and settings, stored as one JSON text under the preference key
// "Data". API in brief (what other subsystems use):
//
//   SaveLoadData& d = SLS::Data();                 // the record (game/save/SLS.h)
//   d.Game.Coins.Value();                          // read a boxed scalar
//   d.Game.Coins.SetValue(d.Game.Coins.Value() + 5);   // write: throttled save + OnValueChanged
//   d.Game.Coins.OnValueChanged.Subscribe(this, &CoinForm::SetConsCount);  // void (int)
//   d.Game.Gates[id] = true; SLS::Save();          // arrays and lists change in place, then save now
//   d.TutorialData.Passed.Value().push_back(n); SLS::Save();
//
// Boxes are StoredValue<T> (game/save/StoredValue.h) with T = int, float, bool, std::vector<int>.
// Arrays are std::vector (ResType, bool, int); a record read from text has the lengths found there.
// ToJson writes the compact text with keys in declaration order; FromJson starts from a fresh
// record and fills in what the text has (missing keys keep defaults, unknown keys are ignored),
// and reports a text that is not JSON or holds a value of the wrong type instead of half-loading.
// A text longer or deeper than any record could be is refused before it is parsed. Every number
// read is moved into the range the game can use (game/save/RecordLimits.h); what was moved is
// listed in the read report, so the caller can keep the original text.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "game/save/GameData.h"
#include "game/save/SettingsData.h"
#include "game/save/TutorialData.h"

class SaveLoadData {
public:
    SaveLoadData() = default;
    SaveLoadData(const SaveLoadData&) = delete;
    SaveLoadData& operator=(const SaveLoadData&) = delete;

    GameData Game;
    SettingsData Settings;
    ::TutorialData TutorialData;

    // The stored text of this record.
    std::string ToJson() const;
    // The same text, written over out (a buffer kept from save to save stops allocating).
    void WriteJson(std::string& out) const;
    // Largest text and deepest nesting a record's text may have (a real record is about 1.4 KB
    // and four levels deep).
    static constexpr size_t kMaxTextBytes = 1u << 20;
    static constexpr int kMaxDepth = 32;

    // What reading a text changed: the values moved into their usable range.
    struct ReadReport {
        size_t clamped = 0;                 // how many values were moved
        std::vector<std::string> examples;  // the first few, as "Game.Coins.Value -5 -> 0"
        static constexpr size_t kMaxExamples = 8;
        // One line for the log: the examples and how many more there were.
        std::string Summary() const;
    };

    // The record read from a stored text, or nullptr with a description in *error.
    static std::unique_ptr<SaveLoadData> FromJson(const std::string& text, std::string* error = nullptr,
                                                  ReadReport* report = nullptr);
};
