#pragma once
// The running engine's preference store, reached statically as game code expects. The app chooses
// the file with Preferences::Open before it loads the main scene; without one the store lives in
// memory. The store is saved when the engine shuts down.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/PreferenceStore.h"

namespace engine {

class Preferences final : public EngineSystem {
public:
    explicit Preferences(Engine&) : store_(std::make_unique<PreferenceStore>()) {}
    void Open(const std::string& path) { store_ = std::make_unique<PreferenceStore>(path); }
    PreferenceStore& store() { return *store_; }
    void Shutdown() override { store_->Save(); }

private:
    std::unique_ptr<PreferenceStore> store_;
};

class PlayerPrefs {
public:
    static bool HasKey(const std::string& key) { return store().HasKey(key); }
    static std::string GetString(const std::string& key, const std::string& fallback = {}) {
        return store().GetString(key, fallback);
    }
    static int GetInt(const std::string& key, int fallback = 0) { return store().GetInt(key, fallback); }
    static void SetString(const std::string& key, const std::string& v) { store().SetString(key, v); }
    static void SetInt(const std::string& key, int v) { store().SetInt(key, v); }
    static void DeleteKey(const std::string& key) { store().DeleteKey(key); }
    static void DeleteAll() { store().DeleteAll(); }
    static bool Save() { return store().Save(); }
    static PreferenceStore& store() { return Engine::Current().system<Preferences>().store(); }
};

}  // namespace engine
