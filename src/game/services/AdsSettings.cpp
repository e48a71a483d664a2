/*
 * Collects the five advertising settings and replaces any that are missing or malformed. Read
 * fetches each key through ReadChecked, which applies the validator given for it and falls back to
 * the table of defaults. Defaults builds the same structure from the table alone. Nothing is kept
 * between calls, so each Read looks at the settings afresh.
 */
#include "game/services/AdsSettings.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace {
constexpr size_t kSdkKeyLength = 86;
constexpr size_t kAdUnitIdLength = 16;

// The defaults of a build without a settings file: a key and identifiers of the right form that
// the simulated mediation service accepts, and a well-known public site for the echo check.
struct Default {
    const char* key;
    const char* value;
};
constexpr Default kDefaults[] = {
    {AdsSettings::kSdkKey,
     "beastbrew-simulated-mediation-key_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOP"},
    {AdsSettings::kInterstitialUnit, "5e1a7c0b2d4f6a01"},
    {AdsSettings::kRewardedUnit, "5e1a7c0b2d4f6a02"},
    {AdsSettings::kBannerUnit, "5e1a7c0b2d4f6a03"},
    {AdsSettings::kEchoServer, "https://example.com/"},
};

std::string DefaultOf(const std::string& key) {
    // The key is a std::string, so the comparison is of text and not of pointers. A key that is
    // not in the table gives an empty string.
    for (const Default& d : kDefaults)
        if (key == d.key) return d.value;
    return {};
}

const char* SourceName(engine::Settings::Source s) {
    switch (s) {
        case engine::Settings::Source::Override: return "override";
        case engine::Settings::Source::Environment: return "environment";
        case engine::Settings::Source::File: return "settings file";
        default: return "default";
    }
}

std::string ReadChecked(const engine::Settings& settings, const std::string& key, bool (*valid)(const std::string&)) {
    auto value = settings.Get(key);
    // A missing value falls back silently, a malformed one, such as an ad unit of 15 digits, with
    // a warning. The default itself is not validated, so a table entry must have the right form on
    // its own.
    if (!value) return DefaultOf(key);
    if (valid(*value)) return *value;
    engine::Log::Warning("Ads settings: " + key + " from the " + SourceName(settings.SourceOf(key)) +
                         " is not of the expected form; the default is used");
    return DefaultOf(key);
}
}  // namespace

bool AdsSettings::IsSdkKey(const std::string& s) {
    if (s.size() != kSdkKeyLength) return false;
    // The character is unsigned because std::isalnum is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    for (unsigned char c : s)
        if (!(std::isalnum(c) || c == '-' || c == '_')) return false;
    return true;
}

bool AdsSettings::IsAdUnitId(const std::string& s) {
    if (s.size() != kAdUnitIdLength) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// An http or https address with a host and nothing that could split or extend a request.
bool AdsSettings::IsEchoServer(const std::string& s) {
    std::string rest;
    if (s.rfind("https://", 0) == 0) rest = s.substr(8);
    else if (s.rfind("http://", 0) == 0) rest = s.substr(7);
    else return false;
    const size_t hostEnd = rest.find_first_of("/?#");
    const std::string host = rest.substr(0, hostEnd);
    if (host.empty() || host[0] == ':' || host.find('@') != std::string::npos) return false;
    for (unsigned char c : s)
        if (c <= 0x20 || c >= 0x7f) return false;
    return true;
}

AdsSettings AdsSettings::Defaults() {
    return AdsSettings{DefaultOf(kSdkKey), DefaultOf(kInterstitialUnit), DefaultOf(kRewardedUnit),
                       DefaultOf(kBannerUnit), DefaultOf(kEchoServer)};
}

AdsSettings AdsSettings::Read() {
    const auto& s = engine::Engine::Current().system<engine::Settings>();
    // Values are matched to members by position, and the three unit identifiers share one type and
    // form, so a swapped pair would compile and pass every check. Keep the order of the struct.
    return AdsSettings{ReadChecked(s, kSdkKey, IsSdkKey), ReadChecked(s, kInterstitialUnit, IsAdUnitId),
                       ReadChecked(s, kRewardedUnit, IsAdUnitId), ReadChecked(s, kBannerUnit, IsAdUnitId),
                       ReadChecked(s, kEchoServer, IsEchoServer)};
}
