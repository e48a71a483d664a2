#pragma once
// A key/value store of strings and integers kept in one file. Save() replaces the file atomically
// (SafeFile: an exclusive temporary file, fsync, rename, fsync of the folder), so a crash at any
// moment leaves either the previous or the new content. The file is read only when it is a
// regular file of at most kMostFileBytes:
//   - a file that is too large or not valid JSON is unreadable: it is moved aside under a name of
//     its own (reported in the log) and the store starts empty; when it cannot be moved, the store
//     starts empty and never saves over it;
//   - a path that is not a regular file (a directory, device, FIFO, socket or link), or a file that
//     cannot be read at all, is refused: problem() says why (the store logs nothing about it; its
//     owner tells the user once), and nothing is ever moved or written.
// An inspecting store (Access::Inspect) reads the same way but never moves, renames or writes.
//
// SaveInBackground() serialises the store at once and leaves the file write to a thread of its
// own (BackgroundWriter), in order, so the caller never waits for the disk; WaitForWrites() (and
// Save(), and the store's end) waits for it. A background write that fails is logged on the
// owner's thread at the next save, wait or ReportWriteErrors(), and the store is written again at
// its next save.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/SafeFile.h"

namespace engine {

class PreferenceStore {
public:
    // Far above any real store (the saved record is a few kilobytes).
    static constexpr size_t kMostFileBytes = 8u << 20;
    enum class Access { ReadWrite, Inspect };

    // An empty path keeps the store in memory only.
    explicit PreferenceStore(std::string path = {}, Access access = Access::ReadWrite);
    // Waits for the background writes, logging any that failed.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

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

    // Writes the file if anything changed since the last write; false (and a log line) on
    // failure, and always for a refused path, an inspecting store, or an unreadable file that
    // could not be moved aside.
    // Waits for the background writes first, so the file never goes back to an older text.
    bool Save();
    // Serialises the store now and hands the text to the background writer; false (and a log
    // line) when the store cannot be saved at all, as Save().
    bool SaveInBackground();
    // Makes the background writer and starts its thread now, ahead of the first SaveInBackground,
    // so that a save in play takes nothing from the heap for them. Nothing for a store without a
    // file.
    void PrepareBackgroundWrites();
    // Blocks until every background write is done; false when one failed since the last report
    // (each failure is logged).
    bool WaitForWrites();
    // Logs the background writes that failed since the last report, without waiting; false when
    // there were any. Costs one atomic load when there were none.
    bool ReportWriteErrors();
    // The background writer, once made by the first background save or PrepareBackgroundWrites
    // (tests look at its counts).
    const BackgroundWriter* backgroundWriter() const { return writer_.get(); }
    // Replaces the function the background writer writes with (tests make writes fail or slow).
    void SetBackgroundWriteFunction(BackgroundWriter::WriteFunction write);
    bool dirty() const { return dirty_; }
    // Reads the text of a preference file into the two maps; false with a description (and both
    // maps empty) for a text that is not JSON, nests deeper than kMaxDepth, or holds an entry of
    // the wrong type (a string that is not a string, an int that is not a whole number in int range).
    static constexpr int kMaxDepth = 16;
    static bool ParseText(const std::string& text, std::map<std::string, std::string>& strings,
                          std::map<std::string, int>& ints, std::string* error = nullptr);

    // The file's text for these entries, written over out: a JSON object with the sections
    // "strings" and "ints", one entry a line, keys in order (what the JSON library writes with an
    // indent of one). A buffer kept from save to save stops allocating.
    static void WriteText(const std::map<std::string, std::string>& strings, const std::map<std::string, int>& ints,
                          std::string& out);

    // Path the unreadable file was moved to when the store was opened, if that happened.
    const std::optional<std::string>& setAside() const { return setAside_; }
    // Why the file's content could not be used (too large, not JSON, wrong shape), if it could not.
    const std::optional<std::string>& unreadable() const { return unreadable_; }
    // Why the path cannot be used at all (not a regular file, not readable), if it cannot.
    const std::optional<std::string>& problem() const { return problem_; }

    // Keeps a text its owner could not use (an unreadable saved record) in a new file of its own
    // beside the store, "<path>.<tag>-<time>", never inside the store that every save rewrites.
    // A store without a file keeps it in memory (keptInMemory). Returns a description of where it
    // went ("<file>" or "memory"), or nullopt with *error when it could not be kept.
    std::optional<std::string> KeepAside(const std::string& tag, const std::string& text, std::string* error = nullptr);
    const std::vector<std::pair<std::string, std::string>>& keptInMemory() const { return keptInMemory_; }

private:
    void Load();
    void Parse(const std::string& text);
    void SetAsideUnreadable(const std::string& reason);
    // Whether a write may go ahead (logging once why not).
    bool MayWrite();
    std::string path_;
    Access access_;
    std::map<std::string, std::string> strings_;
    std::map<std::string, int> ints_;
    bool dirty_ = false;
    bool keepOff_ = false;  // saving would replace a file that is still unread or refused
    bool toldNotSaved_ = false;
    std::optional<std::string> setAside_, unreadable_, problem_;
    std::vector<std::pair<std::string, std::string>> keptInMemory_;
    BackgroundWriter::WriteFunction writeFunction_ = nullptr;
    std::string pendingText_;  // the buffer the text is written into, reused from save to save
    std::unique_ptr<BackgroundWriter> writer_;
};

}  // namespace engine
