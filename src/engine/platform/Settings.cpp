/*
 * Turns `key = value` text into a map and answers lookups from three layers. The constructor may
 * open the file the environment names, and Open replaces the whole file layer, but only after a
 * good read. Get and SourceOf walk the layers in the same order and have to be changed together,
 * or the reported source would no longer match the value. The environment is asked again on each
 * lookup, not cached.
 */
#include "engine/platform/Settings.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/SafeFile.h"

namespace engine {

namespace {
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// An empty key fails too, which is how Parse rejects a line that has no '=' or nothing before it.
bool ValidKey(const std::string& k) {
    if (k.empty()) return false;
    for (char c : k)
        if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '.' ||
              c == '_'))
            return false;
    return true;
}
}  // namespace

Settings::Settings(Engine&) {
    // An unset or empty variable opens nothing, and a failed Open only logs, so its result can be
    // dropped here.
    if (const char* path = std::getenv(kFileVariable); path && *path) Open(path);
}

std::map<std::string, std::string> Settings::Parse(const std::string& text, std::vector<int>* badLines) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        // Only the first '=' splits the line: `a.b = x=y` gives the key `a.b` and the value `x=y`.
        const size_t eq = t.find('=');
        const std::string key = eq == std::string::npos ? "" : Trim(t.substr(0, eq));
        if (!ValidKey(key)) {
            if (badLines) badLines->push_back(number);
            continue;
        }
        // A repeated key keeps its last value. `key =` stores an empty string, which Get returns
        // as a value, not as nullopt.
        out[key] = Trim(t.substr(eq + 1));
    }
    return out;
}

bool Settings::Open(const std::string& path) {
    const FileText text = ReadRegularFile(path, kMostFileBytes);
    if (!text.ok()) {
        Log::Warning("Settings file " + path + " could not be read (" + text.error + "); the defaults apply");
        return false;
    }
    std::vector<int> bad;
    file_ = Parse(text.text, &bad);
    for (int n : bad) Log::Warning("Settings file " + path + ": line " + std::to_string(n) + " is not `key = value`");
    return true;
}

std::string Settings::EnvironmentName(const std::string& key) {
    std::string name = "BEASTBREW_";
    // '.' and '_' both end up as '_', so the keys `a.b` and `a_b` read the same variable.
    for (char c : key) name += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

Settings::Source Settings::SourceOf(const std::string& key) const {
    if (overrides_.count(key)) return Source::Override;
    if (std::getenv(EnvironmentName(key).c_str())) return Source::Environment;
    if (file_.count(key)) return Source::File;
    return Source::None;
}

std::optional<std::string> Settings::Get(const std::string& key) const {
    if (auto it = overrides_.find(key); it != overrides_.end()) return it->second;
    // A variable set to an empty string still wins over the file; only an unset one falls through.
    if (const char* v = std::getenv(EnvironmentName(key).c_str())) return std::string(v);
    if (auto it = file_.find(key); it != file_.end()) return it->second;
    return std::nullopt;
}

}  // namespace engine
