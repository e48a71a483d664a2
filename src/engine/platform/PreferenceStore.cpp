/*
 * Keeps string and integer entries in two maps and moves them between memory and one JSON file.
 * Opening a store reads that file through ParseText straight into the maps, and the setters and
 * deletes change the maps and raise dirty_. Both saves first learn how earlier background writes
 * ended, then ask MayWrite, then turn the maps into text in pendingText_; Save replaces the file
 * itself, while SaveInBackground hands the text to a writer. A failed background write raises
 * dirty_ again, so the next save repeats it. keepOff_ blocks saving while the path holds something
 * that could not be used.
 */
#include "engine/platform/PreferenceStore.h"

#include <climits>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/JsonLimits.h"
#include "engine/platform/JsonText.h"

namespace engine {

bool PreferenceStore::ParseText(const std::string& text, std::map<std::string, std::string>& strings,
                                std::map<std::string, int>& ints, std::string* error) {
    strings.clear();
    ints.clear();
    // Both maps are emptied again because a later entry can fail after earlier ones were stored: a
    // bad value in "strings" also discards the "ints" already read.
    auto fail = [&](const std::string& why) {
        strings.clear();
        ints.clear();
        if (error) *error = why;
        return false;
    };
    // Checked ahead of the parse, so a text nested deeper than 16 levels never reaches the JSON
    // library.
    if (JsonNestingDepth(text, kMaxDepth) > kMaxDepth)
        return fail("the text nests deeper than a preference file can (more than " + std::to_string(kMaxDepth) +
                    " levels)");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    // Valid JSON need not be an object: the text [1] parses, and is refused here as an array.
    if (!j.is_object()) return fail(std::string("expected an object, found ") + j.type_name());
    for (auto& [section, entries] : j.items()) {
        if (section != "strings" && section != "ints") continue;  // keys of other writers are ignored
        if (!entries.is_object()) return fail(section + ": expected an object, found " + entries.type_name());
        for (auto& [k, v] : entries.items()) {
            if (section == "strings") {
                if (!v.is_string()) return fail("strings." + k + ": expected a string, found " + v.type_name());
                strings[k] = v.get<std::string>();
            } else {
                // Only a whole number that fits an int is an int: get<int>() would wrap a larger one.
                // (is_number_integer also holds for an unsigned number, which get<int64_t>() would wrap.)
                const bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= INT_MAX
                                                         : v.is_number_integer() && v.get<std::int64_t>() >= INT_MIN &&
                                                               v.get<std::int64_t>() <= INT_MAX;
                // 2147483647 passes; 2147483648 parses as unsigned and is refused. 3.0 is a
                // floating-point number to the library, so it is refused although its value is
                // whole.
                if (!fits)
                    return fail("ints." + k + ": expected an integer within " + std::to_string(INT_MIN) + ".." +
                                std::to_string(INT_MAX) + ", found " + v.dump());
                ints[k] = static_cast<int>(v.get<std::int64_t>());
            }
        }
    }
    return true;
}

// Loading fills the maps without raising dirty_, so a store that is opened and saved unchanged
// writes nothing.
PreferenceStore::PreferenceStore(std::string path, Access access) : path_(std::move(path)), access_(access) {
    if (!path_.empty()) Load();
}

void PreferenceStore::Load() {
    // Clears old temporary files that interrupted writes left beside the target. An inspecting
    // store skips this because it must not delete anything.
    if (access_ == Access::ReadWrite) RemoveStaleTemporaries(path_);
    FileText file = ReadRegularFile(path_, kMostFileBytes, Links::Refuse);
    switch (file.status) {
        case FileText::Status::Missing: return;  // no file yet: an empty store
        case FileText::Status::NotRegular:
        case FileText::Status::Failed:
            // Not logged: whoever opened the store reports problem() in its own words, once.
            problem_ = file.error;
            keepOff_ = true;
            return;
        // An oversized file is still a regular one, so unlike the cases above it can be moved out
        // of the way and saving can go on.
        case FileText::Status::TooLarge: SetAsideUnreadable(file.error); return;
        case FileText::Status::Read: break;
    }
    Parse(file.text);
}

void PreferenceStore::Parse(const std::string& text) {
    std::string why;
    // ParseText leaves both maps empty on failure, so the store needs no clearing here.
    if (!ParseText(text, strings_, ints_, &why)) {
        SetAsideUnreadable(why);
    }
}

void PreferenceStore::SetAsideUnreadable(const std::string& reason) {
    unreadable_ = reason;
    if (access_ == Access::Inspect) {
        keepOff_ = true;
        return;
    }
    std::string error;
    // After a successful move keepOff_ stays false and the path is free: the first save after a
    // change creates a new file there.
    if (auto moved = MoveAside(path_, "unreadable", &error)) {
        setAside_ = moved;
        Log::Error("Preference file " + path_ + " could not be read (" + reason + "); kept as " + *moved +
                   ", starting with empty preferences");
        return;
    }
    // Saving now would replace the player's file: it stays as it is until it can be moved.
    keepOff_ = true;
    Log::Error("Preference file " + path_ + " could not be read (" + reason + ") and " + error +
               ": starting with empty preferences, and nothing is saved over it");
}

std::optional<std::string> PreferenceStore::KeepAside(const std::string& tag, const std::string& text,
                                                      std::string* error) {
    if (path_.empty()) {
        keptInMemory_.emplace_back(tag, text);
        return std::string("memory");
    }
    // keepOff_ alone does not stop this: the text goes to a new name of its own, so an unreadable
    // file still sitting at the path is not touched.
    if (access_ == Access::Inspect || problem_) {
        if (error) *error = "the preference file " + path_ + " is only read";
        return std::nullopt;
    }
    return WriteAside(path_, tag, text, error);
}

bool PreferenceStore::HasKey(const std::string& key) const { return strings_.count(key) || ints_.count(key); }

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = strings_.find(key);
    return it == strings_.end() ? fallback : it->second;
}

// Looks among the integers alone: a key holding the string "5" gives the fallback, not 5.
int PreferenceStore::GetInt(const std::string& key, int fallback) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? fallback : it->second;
}

namespace {
// A value is kept with room for twice its length whenever it is stored first or outgrows its
// room: a saved record, rewritten every few seconds and a little longer now and then, is then
// copied into the room it has without taking heap memory.
void StoreWithRoom(std::string& slot, const std::string& value) {
    // A value of 1000 bytes that does not fit reserves 2000, so it can grow to 2000 in place; 2001
    // bytes reserve 4002.
    if (value.size() > slot.capacity()) slot.reserve(2 * value.size());
    slot.assign(value);
}
}  // namespace

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    ints_.erase(key);
    auto [it, inserted] = strings_.try_emplace(key);
    // The inserted test matters for an empty value: try_emplace has just made an empty string,
    // which would compare equal and leave the new key unsaved.
    if (!inserted && it->second == value) return;
    StoreWithRoom(it->second, value);
    dirty_ = true;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    strings_.erase(key);
    auto [it, inserted] = ints_.try_emplace(key, value);
    if (!inserted) {
        if (it->second == value) return;
        it->second = value;
    }
    dirty_ = true;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    // The counts are added rather than joined with ||, which would skip the second erase once the
    // first had removed something.
    dirty_ |= strings_.erase(key) + ints_.erase(key) > 0;
}

void PreferenceStore::DeleteAll() {
    // Must come before the clears, which would make both maps look empty already.
    dirty_ |= !strings_.empty() || !ints_.empty();
    strings_.clear();
    ints_.clear();
}

// Waits for texts already handed over but does not save: changes made since the last save are lost
// unless the owner calls Save first.
PreferenceStore::~PreferenceStore() { WaitForWrites(); }

bool PreferenceStore::MayWrite() {
    if (keepOff_ || access_ == Access::Inspect) {
        // One line, not one per save request.
        if (dirty_ && !toldNotSaved_ && access_ == Access::ReadWrite)
            Log::Error("Preferences not saved: " +
                       (problem_ ? *problem_ : "the unreadable file " + path_ + " could not be moved aside"));
        // Set only once there was something to lose, so a refused save with no changes does not
        // use up the single log line.
        toldNotSaved_ = toldNotSaved_ || dirty_;
        return false;
    }
    return true;
}

namespace {
// One section of the file: "{}" when empty, else one entry a line, indented one space deeper.
template <class Map, class WriteValue>
void WriteSection(std::string& out, const char* name, const Map& entries, WriteValue value) {
    out += " ";
    json_text::AppendString(out, name);
    out += ": ";
    if (entries.empty()) {
        out += "{}";
        return;
    }
    out += "{\n";
    size_t left = entries.size();
    for (const auto& [k, v] : entries) {
        out += "  ";
        json_text::AppendString(out, k);
        out += ": ";
        value(v);
        // With two entries left goes 2, 1, 0: a comma follows the first and none the last, as JSON
        // requires.
        out += --left ? ",\n" : "\n";
    }
    out += " }";
}
}  // namespace

void PreferenceStore::WriteText(const std::map<std::string, std::string>& strings,
                                const std::map<std::string, int>& ints, std::string& out) {
    out.clear();
    out += "{\n";
    WriteSection(out, "strings", strings, [&](const std::string& v) { json_text::AppendString(out, v); });
    out += ",\n";
    WriteSection(out, "ints", ints, [&](int v) { json_text::AppendInt(out, v); });
    out += "\n}\n";
}

bool PreferenceStore::Save() {
    // A text still in the background writer's hands is written first: this one is newer.
    const bool earlier = WaitForWrites();
    if (!MayWrite()) return false;
    // A background failure found by the wait has raised dirty_ again, so its content is written
    // now instead of being skipped here.
    if (!dirty_ || path_.empty()) {
        dirty_ = false;
        return earlier;
    }
    std::string error;
    WriteText(strings_, ints_, pendingText_);
    // On failure dirty_ stays set, so the next save tries again.
    if (!WriteFileAtomically(path_, pendingText_, &error)) {
        Log::Error("Preferences not saved: " + error);
        return false;
    }
    dirty_ = false;
    return true;
}

bool PreferenceStore::SaveInBackground() {
    const bool earlier = ReportWriteErrors();
    if (!MayWrite()) return false;
    if (!dirty_ || path_.empty()) {
        dirty_ = false;
        return earlier;
    }
    if (!writer_) writer_ = std::make_unique<BackgroundWriter>(path_, writeFunction_);
    // The text is built on the calling thread, so the writer works from text and not from maps
    // that may be changing.
    WriteText(strings_, ints_, pendingText_);
    writer_->Submit(pendingText_);
    // Cleared before the write is known to have succeeded; ReportWriteErrors sets it again if it
    // failed.
    dirty_ = false;
    // False here tells of an earlier write that failed, even though the current text has just been
    // submitted.
    return earlier;
}

void PreferenceStore::PrepareBackgroundWrites() {
    if (path_.empty()) return;
    if (!writer_) writer_ = std::make_unique<BackgroundWriter>(path_, writeFunction_);
    writer_->Start();
}

bool PreferenceStore::ReportWriteErrors() {
    if (!writer_ || !writer_->HasErrors()) return true;
    for (const std::string& error : writer_->TakeErrors()) Log::Error("Preferences not saved: " + error);
    // The file holds an older text than the store: the next save writes it again.
    dirty_ = true;
    return false;
}

bool PreferenceStore::WaitForWrites() {
    if (!writer_) return true;
    writer_->Wait();
    return ReportWriteErrors();
}

void PreferenceStore::SetBackgroundWriteFunction(BackgroundWriter::WriteFunction write) {
    // Waiting first lets pending writes finish with the old function and logs their errors before
    // the writer is dropped. The next background save makes a writer with the new function; Save
    // does not use it.
    WaitForWrites();
    writeFunction_ = write;
    writer_.reset();
}

}  // namespace engine
