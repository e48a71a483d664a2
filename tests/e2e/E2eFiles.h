#pragma once
// A preference file of its own for each end-to-end test, removed afterwards, and the saved record
// read back from it the way the next start of the game would read it.
#include <filesystem>
#include <memory>
#include <string>

#include "game/save/SaveLoadData.h"

namespace e2e {

class E2eFiles {
public:
    explicit E2eFiles(const std::string& test);
    ~E2eFiles();
    const std::string& prefs() const { return prefs_; }
    std::string events() const { return (dir_ / "events.jsonl").string(); }
    // The record stored in the file now (null when there is none or it cannot be read).
    std::unique_ptr<SaveLoadData> Stored() const;
    // Writes a record text into the file before a session starts.
    void Store(const std::string& recordJson) const;

private:
    std::filesystem::path dir_;
    std::string prefs_;
};

}  // namespace e2e
