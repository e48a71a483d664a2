/*
 * Data and Save go through the running save component, which must exist before either is called;
 * Clear needs none and writes default JSON straight to PlayerPrefs.
 */
#include "game/save/SLS.h"

#include <cassert>

#include "engine/platform/PlayerPrefs.h"
#include "game/save/SaveLoadSystem.h"

namespace {
SaveLoadSystem& System() {
    SaveLoadSystem* s = SaveLoadSystem::Instance();
    assert(s && "no save component in the running engine");
    return *s;
}
}  // namespace

SaveLoadData& SLS::Data() { return System().Data(); }

void SLS::Save() { System().SaveData(); }

void SLS::Clear() {
    SaveLoadData fresh;
    engine::PlayerPrefs::SetString(SaveLoadSystem::DataKey, fresh.ToJson());
    engine::PlayerPrefs::Save();
}
