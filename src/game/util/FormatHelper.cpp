// Rendering of composite format strings. Numbers are turned into exact decimal digits with the C
// library (fixed or scientific at the requested precision), then grouped, padded and decorated
// here, so the same code serves the standard formats and the small custom subset.
#include "game/util/FormatHelper.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/core/Log.h"

namespace {
// A numeric argument in two forms. An integer keeps its exact value in i, and d is a copy for the
// fixed, percent, scientific and custom formats; beyond 2^53 that copy can lose low digits, which
// the decimal, hexadecimal and shortest forms do not.
struct Number {
    bool integer;
    long long i = 0;
    double d = 0;
    bool isFloat = false;  // single precision: shortest forms use float digits
};

// Empty for an argument that is not a number. RenderValue dereferences the result, so it has to
// deal with strings and bools first.
std::optional<Number> AsNumber(const FormatHelper::Arg& a) {
    if (auto* v = std::get_if<int>(&a)) return Number{true, *v, static_cast<double>(*v)};
    if (auto* v = std::get_if<long long>(&a)) return Number{true, *v, static_cast<double>(*v)};
    if (auto* v = std::get_if<float>(&a)) return Number{false, 0, static_cast<double>(*v), true};
    if (auto* v = std::get_if<double>(&a)) return Number{false, 0, *v};
    return std::nullopt;
}

std::string Print(double v, int decimals) {
    // The first call only measures the text, and the added byte holds the terminating zero. The
    // length varies widely: 1e300 has 301 integer digits.
    std::vector<char> buf(static_cast<size_t>(std::snprintf(nullptr, 0, "%.*f", decimals, v)) + 1);
    std::snprintf(buf.data(), buf.size(), "%.*f", decimals, v);
    return std::string(buf.data());
}

// Fixed text of a non-negative value with a midpoint rounded away from zero (2.25 -> "2.3"), as
// the design's platform does; the C library would round an exact midpoint to even.
std::string Fixed(double v, int decimals) {
    constexpr int kGuard = 25;  // far below the spacing of doubles, so a midpoint shows as 5000...
    // A percentage can overflow to infinity when multiplied by 100, and that has no digits to
    // round below.
    if (decimals > 30 || !std::isfinite(v)) return Print(v, decimals);
    std::string s = Print(v, decimals + kGuard);
    // The first guard digit decides the rounding. For 2.25 with one decimal, s[cut] is the '5',
    // the kept text is "2.2", and the loop below raises it to "2.3".
    const size_t cut = s.size() - kGuard;
    const bool up = s[cut] >= '5';
    s.resize(cut);
    // With zero decimals the cut leaves the point at the end, as in "2.".
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (!up) return s;
    // Carries the one leftwards: a 9 becomes 0 and the first other digit is raised. 9.96 with one
    // decimal is cut to "9.9", turns into "0.0" and gets its new leading digit from the last
    // return: "10.0".
    for (size_t k = s.size(); k-- > 0;) {
        if (s[k] == '.') continue;
        if (s[k] != '9') {
            ++s[k];
            return s;
        }
        s[k] = '0';
    }
    return "1" + s;
}

// Inserts ',' every three digits of the integer part of an unsigned fixed text.
std::string Group(const std::string& digits) {
    const size_t dot = std::min(digits.find('.'), digits.size());
    std::string out;
    for (size_t k = 0; k < dot; ++k) {
        // Here dot - k is the number of integer digits still to write, so "1234567.5" gets commas
        // before the 2 and the 5 and becomes "1,234,567.5".
        if (k > 0 && (dot - k) % 3 == 0) out += ',';
        out += digits[k];
    }
    return out + digits.substr(dot);
}

// Expects the text of the absolute value as body. With two decimals -0.004 arrives as "0.00" and
// stays without a sign.
std::string Signed(double v, const std::string& body) {
    // A value that rounds to zero shows no sign, as "-0.00" would read oddly.
    const bool zero = body.find_first_not_of("0.,") == std::string::npos;
    return (v < 0 && !zero ? "-" : "") + body;
}

std::string Shortest(const Number& n, int limit = 0) {
    if (n.integer) return std::to_string(n.i);
    if (std::isnan(n.d)) return "NaN";
    if (std::isinf(n.d)) return n.d > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // A float must go through the float overload: 0.1f widened to double would print as
    // 0.10000000149011612.
    std::to_chars_result r = n.isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(n.d), std::chars_format::scientific)
                                       : std::to_chars(buf, buf + sizeof buf, n.d, std::chars_format::scientific);
    const std::string sci(buf, r.ptr);
    const size_t e = sci.find('e');
    const int exp = std::stoi(sci.substr(e + 1));
    std::string mant = sci.substr(0, e);
    const bool neg = mant[0] == '-';
    if (neg) mant.erase(0, 1);
    std::string digits;
    for (char c : mant)
        if (c != '.') digits += c;
    // From this many integer digits on the text turns scientific.
    if (limit <= 0) limit = n.isFloat ? 7 : 15;
    std::string out;
    // By default a float of 1234567 prints in full and 1e7 as "1E+07". On the small side 0.00001
    // prints in full and 0.000001 as "1E-06".
    if (exp >= limit || exp < -5) {
        out = digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "");
        char ex[16];
        std::snprintf(ex, sizeof ex, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
        out += ex;
    } else if (exp < 0) {
        out = "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
    } else {
        const size_t intLen = static_cast<size_t>(exp) + 1;
        // Fewer digits than integer places are filled with zeros: 1200 has digits "12" and intLen
        // 4.
        if (digits.size() <= intLen) out = digits + std::string(intLen - digits.size(), '0');
        else out = digits.substr(0, intLen) + "." + digits.substr(intLen);
    }
    return (neg ? "-" : "") + out;
}

std::string Scientific(double v, int decimals, bool upper) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", decimals, std::fabs(v));
    std::string s(buf);
    const size_t e = s.find('e');
    // The exponent is taken off and rebuilt with at least three digits, so 1234.5 with two
    // decimals goes from "1.23e+03" to "1.23e+003".
    const int exp = std::stoi(s.substr(e + 1));
    char ex[16];
    std::snprintf(ex, sizeof ex, "%c%c%03d", upper ? 'E' : 'e', exp < 0 ? '-' : '+', std::abs(exp));
    return Signed(v, s.substr(0, e) + ex);
}

std::optional<std::string> General(const Number& n, int precision) {
    // No precision, or zero, means the shortest form; integers ignore a precision altogether.
    if (precision <= 0) return Shortest(n);
    if (n.integer) return std::to_string(n.i);
    // Round to the requested significant digits, then print that value in the shortest form.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, n.d);
    Number rounded = n;
    // 1234.56 with precision 3 becomes "1.23e+03" and then 1230. The precision is also the limit
    // for Shortest, so the result is "1.23E+03".
    rounded.d = std::strtod(buf, nullptr);
    // Float digits would undo the requested precision: 0.1f with precision 9 is now 0.100000001,
    // which as a float would shorten to 0.1 again.
    rounded.isFloat = false;
    return Shortest(rounded, precision);
}

// A negative precision means none was written. An empty result means the format does not apply to
// the value, as with 'D' on a fraction, and Render then leaves the item as written.
std::optional<std::string> Standard(const Number& n, char kind, int precision) {
    const bool given = precision >= 0;
    switch (kind) {
        case 'D': case 'd': {
            if (!n.integer) return std::nullopt;
            // Negating as unsigned also works for the smallest long long, whose plain negation
            // would overflow.
            std::string digits = std::to_string(n.i < 0 ? -static_cast<unsigned long long>(n.i) : n.i);
            if (given && static_cast<int>(digits.size()) < precision)
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            return (n.i < 0 ? "-" : "") + digits;
        }
        case 'X': case 'x': {
            if (!n.integer) return std::nullopt;
            char buf[32];
            // Values in the int range show their 32-bit pattern, so -1 gives FFFFFFFF even when it
            // came as a long long.
            const unsigned long long bits = n.i >= INT32_MIN && n.i <= INT32_MAX
                                                ? static_cast<unsigned long long>(static_cast<uint32_t>(n.i))
                                                : static_cast<unsigned long long>(n.i);
            std::snprintf(buf, sizeof buf, kind == 'X' ? "%llX" : "%llx", bits);
            std::string s(buf);
            if (given && static_cast<int>(s.size()) < precision) s.insert(0, static_cast<size_t>(precision) - s.size(), '0');
            return s;
        }
        case 'F': case 'f': return Signed(n.d, Fixed(std::fabs(n.d), given ? precision : 2));
        case 'N': case 'n': return Signed(n.d, Group(Fixed(std::fabs(n.d), given ? precision : 2)));
        // Scaling comes before rounding, so the decimals count in the percentage: 0.1234 with one
        // decimal gives "12.3%".
        case 'P': case 'p': return Signed(n.d, Group(Fixed(std::fabs(n.d) * 100.0, given ? precision : 2))) + "%";
        case 'E': case 'e': return Scientific(n.d, given ? precision : 6, kind == 'E');
        case 'G': case 'g': return General(n, given ? precision : 0);
        case 'R': case 'r': return Shortest(n);
        default: return std::nullopt;
    }
}

// Custom numeric formats: digit placeholders '0' (always shown) and '#' (shown when significant),
// one '.', ',' between placeholders for grouping, '%' to show hundredths; any other text before
// or after the placeholders is printed as it stands.
std::optional<std::string> Custom(const Number& n, std::string_view f) {
    const size_t first = f.find_first_of("0#");
    // With no placeholder the value has no place to go, and the text is returned alone.
    if (first == std::string_view::npos) return std::string(f);
    const size_t last = f.find_last_of("0#");
    const std::string_view body = f.substr(first, last - first + 1);
    std::string prefix(f.substr(0, first)), suffix(f.substr(last + 1));
    const bool percent = f.find('%') != std::string_view::npos;
    const size_t dot = body.find('.');
    const std::string_view intPart = body.substr(0, dot);
    const std::string_view decPart = dot == std::string_view::npos ? std::string_view{} : body.substr(dot + 1);
    // Every placeholder from the first '0' of the integer part on is a digit that always shows.
    int minInt = 0;
    // Without a '0', find returns npos and the loop does not run. "#,##0" gives 1 and "0,000"
    // gives 4, as commas are not counted.
    for (size_t k = intPart.find('0'); k < intPart.size(); ++k) minInt += intPart[k] != ',';
    int maxDec = 0, minDec = 0;
    for (size_t k = 0; k < decPart.size(); ++k) {
        // minDec ends at the position of the last '0', so ".#0" always shows two decimals, while
        // ".0#" shows one and a second if it is not zero.
        if (decPart[k] == '0') minDec = static_cast<int>(k) + 1, ++maxDec;
        else if (decPart[k] == '#') ++maxDec;
    }
    const bool group = intPart.find(',') != std::string_view::npos;
    const double v = std::fabs(n.d) * (percent ? 100.0 : 1.0);
    std::string text = Fixed(v, maxDec);
    // Drop optional trailing decimals.
    if (maxDec > 0) {
        size_t keep = text.size();
        const size_t point = text.find('.');
        while (keep > point + 1 + static_cast<size_t>(minDec) && text[keep - 1] == '0') --keep;
        text.resize(keep);
        if (text.back() == '.') text.pop_back();
    }
    std::string ip = text.substr(0, text.find('.'));
    std::string dp = text.find('.') == std::string::npos ? "" : text.substr(text.find('.'));
    // With "#.##" 0.5 shows as ".5". A zero loses its only digit here and gets it back below,
    // where empty text becomes "0".
    if (ip == "0" && minInt == 0) ip.clear();
    // Padding precedes grouping so that added zeros are grouped too: 12 with "0,000" gives
    // "0,012".
    if (static_cast<int>(ip.size()) < minInt) ip.insert(0, static_cast<size_t>(minInt) - ip.size(), '0');
    if (group) ip = Group(ip);
    std::string out = ip + dp;
    if (out.empty()) out = "0";
    return prefix + Signed(n.d, out) + suffix;
}

bool IsStandard(std::string_view f) {
    // One letter with up to two digits, such as "F2"; anything else is read as a custom format.
    // The length limit also keeps the number within the range of std::stoi.
    if (f.empty() || f.size() > 3 || !std::isalpha(static_cast<unsigned char>(f[0]))) return false;
    for (size_t k = 1; k < f.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(f[k]))) return false;
    return true;
}

std::optional<std::string> RenderValue(const FormatHelper::Arg& a, std::string_view f) {
    // Strings and bools return before the format is looked at, so a format has no effect on them.
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    if (auto* b = std::get_if<bool>(&a)) return std::string(*b ? "True" : "False");
    const Number n = *AsNumber(a);
    if (f.empty()) return Shortest(n);
    if (!n.integer && (std::isnan(n.d) || std::isinf(n.d))) return Shortest(n);
    if (IsStandard(f)) return Standard(n, f[0], f.size() > 1 ? std::stoi(std::string(f.substr(1))) : -1);
    return Custom(n, f);
}

// A positive alignment pads on the left, a negative one on the right. The format is a view into
// the parsed string and must not outlive it.
struct Item {
    int index = -1;
    int alignment = 0;
    std::string_view format;
};

// Parses the item that starts after '{' at pos; on success pos ends after its '}'.
std::optional<Item> ParseItem(std::string_view s, size_t& pos) {
    Item it;
    size_t p = pos;
    auto skipSpaces = [&] {
        while (p < s.size() && s[p] == ' ') ++p;
    };
    auto number = [&](int& out) {
        const auto r = std::from_chars(s.data() + p, s.data() + s.size(), out);
        if (r.ec != std::errc()) return false;
        p = static_cast<size_t>(r.ptr - s.data());
        return true;
    };
    skipSpaces();
    // from_chars accepts a minus sign, which an alignment needs but an index must not have.
    if (!number(it.index) || it.index < 0) return std::nullopt;
    skipSpaces();
    if (p < s.size() && s[p] == ',') {
        ++p;
        skipSpaces();
        if (!number(it.alignment)) return std::nullopt;
        skipSpaces();
    }
    if (p < s.size() && s[p] == ':') {
        // The format runs to the next '}', so it may hold spaces and commas but no closing brace.
        const size_t close = s.find('}', p);
        if (close == std::string_view::npos) return std::nullopt;
        it.format = s.substr(p + 1, close - p - 1);
        p = close;
    }
    if (p >= s.size() || s[p] != '}') return std::nullopt;
    // Written only on success, so a failed parse leaves the caller's position alone.
    pos = p + 1;
    return it;
}

std::string Align(std::string text, int alignment) {
    const size_t width = static_cast<size_t>(std::abs(alignment));
    // Width counts characters, not bytes, so Chinese text pads like any other.
    size_t chars = 0;
    // UTF-8 continuation bytes have 10 as their top bits and are skipped, so a three-byte
    // character counts once.
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
    if (chars >= width) return text;
    const std::string pad(width - chars, ' ');
    return alignment > 0 ? pad + text : text + pad;
}
}  // namespace

std::string FormatHelper::FormatValue(const Arg& value, std::string_view format) {
    auto r = RenderValue(value, format);
    // A format that does not apply to the value is returned itself in place of the value.
    return r ? *r : std::string(format);
}

std::string FormatHelper::Render(std::string_view s, std::span<const Arg> args) {
    std::string out;
    bool bad = false;
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        // Tested before items, so "{{0}}" prints "{0}" and reads no argument. A single '}' is
        // copied below like other text.
        if ((c == '{' || c == '}') && i + 1 < s.size() && s[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        size_t pos = i + 1;
        auto item = ParseItem(s, pos);
        std::optional<std::string> text;
        // The text stays empty when the item does not parse, its index is past the arguments, or
        // its format does not apply.
        if (item && static_cast<size_t>(item->index) < args.size()) text = RenderValue(args[static_cast<size_t>(item->index)], item->format);
        if (!text) {
            // Keep the item as written so the fault is visible where it is shown.
            bad = true;
            const size_t close = s.find('}', i);
            // With no closing brace the rest of the string is copied and the loop ends.
            const size_t end = close == std::string_view::npos ? s.size() : close + 1;
            out += s.substr(i, end - i);
            i = end;
            continue;
        }
        out += Align(*text, item->alignment);
        i = pos;
    }
    // Reported after the loop, so a string with several faulty items logs one warning.
    if (bad)
        engine::Log::Warning("FormatHelper - cannot render \"" + std::string(s) + "\" with " +
                             std::to_string(args.size()) + " argument(s)");
    return out;
}
