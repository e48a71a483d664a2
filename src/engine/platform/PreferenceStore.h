#pragma once
// A key/value store of strings and integers kept in one file. Save() replaces the file atomically
// (temporary file, fsync, rename, fsync of the folder), so a crash at any moment leaves either the
// previous or the new content. A file that cannot be read is moved aside with a suffix, reported in
// the log, and the store starts empty.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine {

class PreferenceStore {
public:
    // An empty path keeps the store in memory only.
    explicit PreferenceStore(std::string path = {});

    const std::string& path() const { return path_; }
    bool HasKey(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Every entry, for copying a store (session recordings keep the starting preferences).
    const std::map<std::string, std::string>& strings() const { return strings_; }
    const std::map<std::string, int>& ints() const { return ints_; }

    // Writes the file if anything changed since the last write; false (and a log line) on failure.
    bool Save();
    bool dirty() const { return dirty_; }
    // Reads the text of a preference file into the two maps; false with a description (and both
    // maps empty) for a text that is not JSON, nests deeper than kMaxDepth, or holds an entry of
    // the wrong type (a string that is not a string, an int that is not a whole number in int range).
    static constexpr int kMaxDepth = 16;
    static bool ParseText(const std::string& text, std::map<std::string, std::string>& strings,
                          std::map<std::string, int>& ints, std::string* error = nullptr);

    // Path the unreadable file was moved to when the store was opened, if that happened.
    const std::optional<std::string>& setAside() const { return setAside_; }

private:
    void Load();
    std::string path_;
    std::map<std::string, std::string> strings_;
    std::map<std::string, int> ints_;
    bool dirty_ = false;
    std::optional<std::string> setAside_;
};

// Writes text to a file so that readers see either the old or the new content, never a mix.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error = nullptr);

}  // namespace engine
