#pragma once
// A preference file of its own for each end-to-end test, removed afterwards, and the saved record
// read back from it the way the next start of the game would read it.
#include <filesystem>
#include <memory>
#include <string>

#include "game/save/SaveLoadData.h"

namespace e2e {

// The running game writes its saves on a thread of its own: a test that looks at the file waits
// for the writes the game handed over, so it sees what the disk holds once they are done (a kill
// just after a frame's end may lose that frame's write, never more, and never puts an older text
// over a newer one).
void WaitForSaveWrites(const std::string& prefsPath);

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
