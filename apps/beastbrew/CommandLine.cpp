/*
 * Checks an option's text before it is converted and refuses what a conversion would silently
 * bend. Each check parses with from_chars and demands that the parse ends at the end of the text,
 * so "12x", " 5" and "+5" are all refused. A callback answers with an empty string to accept, or
 * with a message naming the range to refuse.
 */
#include "CommandLine.h"

#include <charconv>
#include <cmath>
#include <string>

namespace command_line {

CLI::Validator Seed() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // An unsigned from_chars takes no minus sign, so "-1" fails at its first character;
            // 18446744073709551616 is one too many and comes back as out of range.
            uint64_t v = 0;
            const char* end = text.data() + text.size();
            auto [p, ec] = std::from_chars(text.data(), end, v);
            if (text.empty() || ec != std::errc() || p != end)
                return "wants a whole number from 0 to " + std::to_string(UINT64_MAX) + ", not \"" + text + "\"";
            return {};
        },
        "0.." + std::to_string(UINT64_MAX), "seed");
}

namespace {
// A finite number, the whole text, within [least, most] (least itself only when allowed).
bool NumberIn(const std::string& text, double least, bool leastAllowed, double most) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // from_chars reads "nan" and "inf" as numbers, hence the isfinite test. "1e3" passes as 1000.
    return !text.empty() && ec == std::errc() && p == end && std::isfinite(v) && (leastAllowed ? v >= least : v > least) &&
           v <= most;
}
}  // namespace

CLI::Validator Seconds(bool zeroAllowed) {
    const std::string range = std::string(zeroAllowed ? "from 0" : "above 0") + " and at most " +
                              std::to_string(static_cast<long long>(kMostSeconds));
    // The captures are copies because the validator is called long after this function has
    // returned.
    return CLI::Validator(
        [zeroAllowed, range](std::string& text) -> std::string {
            if (!NumberIn(text, 0, zeroAllowed, kMostSeconds)) return "wants a number of game seconds " + range + ", not \"" + text + "\"";
            return {};
        },
        "seconds " + range, "seconds");
}

CLI::Validator ClockStart() {
    const std::string range = "from 0 to " + std::to_string(static_cast<long long>(kLatestClockStart));
    return CLI::Validator(
        [range](std::string& text) -> std::string {
            if (!NumberIn(text, 0, true, kLatestClockStart)) return "wants seconds since 1970 " + range + ", not \"" + text + "\"";
            return {};
        },
        "seconds since 1970 " + range, "clock start");
}

}  // namespace command_line
