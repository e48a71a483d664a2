#include "engine/platform/PreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/JsonLimits.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + std::strerror(errno);
        return false;
    };
    fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + tmp);
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = saved;
        return fail("cannot write " + tmp);
    }
    if (::close(fd) != 0) return fail("cannot close " + tmp);
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot replace " + path);
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool PreferenceStore::ParseText(const std::string& text, std::map<std::string, std::string>& strings,
                                std::map<std::string, int>& ints, std::string* error) {
    strings.clear();
    ints.clear();
    auto fail = [&](const std::string& why) {
        strings.clear();
        ints.clear();
        if (error) *error = why;
        return false;
    };
    if (JsonNestingDepth(text, kMaxDepth) > kMaxDepth)
        return fail("the text nests deeper than a preference file can (more than " + std::to_string(kMaxDepth) +
                    " levels)");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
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
                if (!fits)
                    return fail("ints." + k + ": expected an integer within " + std::to_string(INT_MIN) + ".." +
                                std::to_string(INT_MAX) + ", found " + v.dump());
                ints[k] = static_cast<int>(v.get<std::int64_t>());
            }
        }
    }
    return true;
}

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
    if (!path_.empty()) Load();
}

void PreferenceStore::Load() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;  // no file yet: an empty store
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string text = buf.str();
    std::string why;
    if (!ParseText(text, strings_, ints_, &why)) {
        const std::string aside = path_ + ".unreadable-" + std::to_string(static_cast<long long>(SystemNow()));
        std::error_code ec;
        fs::rename(path_, aside, ec);
        setAside_ = aside;
        Log::Error("Preference file " + path_ + " could not be read (" + why + "); kept as " + aside +
                   ", starting with empty preferences");
    }
}

bool PreferenceStore::HasKey(const std::string& key) const { return strings_.count(key) || ints_.count(key); }

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = strings_.find(key);
    return it == strings_.end() ? fallback : it->second;
}

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? fallback : it->second;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    ints_.erase(key);
    auto [it, inserted] = strings_.try_emplace(key, value);
    if (!inserted) {
        if (it->second == value) return;
        it->second = value;
    }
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
    dirty_ |= strings_.erase(key) + ints_.erase(key) > 0;
}

void PreferenceStore::DeleteAll() {
    dirty_ |= !strings_.empty() || !ints_.empty();
    strings_.clear();
    ints_.clear();
}

bool PreferenceStore::Save() {
    if (!dirty_ || path_.empty()) {
        dirty_ = false;
        return true;
    }
    nlohmann::ordered_json j;
    j["strings"] = nlohmann::ordered_json::object();
    j["ints"] = nlohmann::ordered_json::object();
    for (auto& [k, v] : strings_) j["strings"][k] = v;
    for (auto& [k, v] : ints_) j["ints"][k] = v;
    std::string error;
    if (!WriteFileAtomically(path_, j.dump(1) + "\n", &error)) {
        Log::Error("Preferences not saved: " + error);
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace engine
