#pragma once
// Platform settings: values a build or a deployment chooses (service keys, identifiers, server
// addresses) that must not be constants in code. A value is looked up, in this order, in
//   1. overrides set by the program (Set: tests, command-line options),
//   2. the environment: BEASTBREW_ followed by the key in upper case with '.' as '_'
//      ("ads.sdk_key" -> BEASTBREW_ADS_SDK_KEY),
//   3. the settings file, if one was opened: the one named by BEASTBREW_SETTINGS when the engine
//      creates this service, or the one given to Open.
// The file holds one `key = value` per line; blank lines and lines starting with '#' are skipped,
// spaces around key and value are trimmed, keys are lower-case letters, digits, '.' and '_'.
// Only a regular file of at most kMostFileBytes is read: anything else (a directory, a FIFO, a
// device, a larger file) is reported with one warning and the defaults apply.
// Values are never written to the log: they may be secrets.
#include <map>
#include <optional>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

class Settings final : public EngineSystem {
public:
    static constexpr const char* kFileVariable = "BEASTBREW_SETTINGS";
    static constexpr size_t kMostFileBytes = 1u << 20;

    explicit Settings(Engine&);

    // Reads a settings file, replacing the values of any file read before. False (and one log line
    // naming the file) when it cannot be read, keeping the values read before; lines that do not
    // parse are reported by number.
    bool Open(const std::string& path);
    void Set(const std::string& key, const std::string& value) { overrides_[key] = value; }
    void Unset(const std::string& key) { overrides_.erase(key); }

    std::optional<std::string> Get(const std::string& key) const;
    std::string GetOr(const std::string& key, const std::string& fallback) const {
        return Get(key).value_or(fallback);
    }
    // Where a value comes from, for diagnostics that must not show the value itself.
    enum class Source { None, Override, Environment, File };
    Source SourceOf(const std::string& key) const;

    static std::string EnvironmentName(const std::string& key);
    // Parses settings text; malformed line numbers go to *badLines when given.
    static std::map<std::string, std::string> Parse(const std::string& text, std::vector<int>* badLines = nullptr);

private:
    std::map<std::string, std::string> overrides_;
    std::map<std::string, std::string> file_;
};

}  // namespace engine
