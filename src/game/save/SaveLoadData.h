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
#include <memory>
#include <string>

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
    // The record read from a stored text, or nullptr with a description in *error.
    static std::unique_ptr<SaveLoadData> FromJson(const std::string& text, std::string* error = nullptr);
};
