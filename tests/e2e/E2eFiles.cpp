/*
 * Keeps each test's saves in a temporary directory and reads the record through a newly opened
 * store, not the running game's own.
 */
#include "e2e/E2eFiles.h"

#include <unistd.h>

#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferenceStore.h"
#include "game/save/SaveLoadSystem.h"

namespace fs = std::filesystem;

namespace e2e {

E2eFiles::E2eFiles(const std::string& test)
    : dir_(fs::temp_directory_path() / ("beastbrew-e2e-" + test + "-" + std::to_string(::getpid()))) {
    // A directory left by an earlier process with the same id would otherwise hand its save to
    // this test.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    prefs_ = (dir_ / "prefs.json").string();
}

E2eFiles::~E2eFiles() {
    std::error_code ec;
    // With the error code, a failed removal doesn't throw out of the destructor.
    fs::remove_all(dir_, ec);
}

void WaitForSaveWrites(const std::string& prefsPath) {
    // Returns at once when no engine runs or its store uses another path.
    if (engine::Engine* e = engine::Engine::CurrentOrNull())
        if (auto* prefs = e->findSystem<engine::Preferences>())
            if (prefs->store().path() == prefsPath) prefs->store().WaitForWrites();
}

std::unique_ptr<SaveLoadData> E2eFiles::Stored() const {
    WaitForSaveWrites(prefs_);
    engine::PreferenceStore store(prefs_);
    if (!store.HasKey(SaveLoadSystem::DataKey)) return nullptr;
    return SaveLoadData::FromJson(store.GetString(SaveLoadSystem::DataKey));
}

void E2eFiles::Store(const std::string& recordJson) const {
    engine::PreferenceStore store(prefs_);
    store.SetString(SaveLoadSystem::DataKey, recordJson);
    store.Save();
}

}  // namespace e2e
