#include "engine/platform/JsonText.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine::json_text {

namespace {
// Length of the well-formed UTF-8 sequence starting at s[i], or 0 when the bytes from i on are
// not one (overlong forms, surrogates, code points above U+10FFFF, stray continuation bytes).
// *bad is then how many bytes the invalid sequence takes: its first byte and the continuation
// bytes that fitted before the one that did not, which is read again as the start of a new one.
size_t Utf8Length(std::string_view s, size_t i, size_t* bad) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c == 0xE0) n = 3, lo = 0xA0;
    else if (c == 0xED) n = 3, hi = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF) n = 3;
    else if (c == 0xF0) n = 4, lo = 0x90;
    else if (c == 0xF4) n = 4, hi = 0x8F;
    else if (c >= 0xF1 && c <= 0xF3) n = 4;
    else {
        *bad = 1;
        return 0;
    }
    for (size_t k = 1; k < n; ++k) {
        const bool fits = i + k < s.size() && (k == 1 ? b(i + k) >= lo && b(i + k) <= hi : b(i + k) >= 0x80 && b(i + k) <= 0xBF);
        if (!fits) {
            *bad = k;
            return 0;
        }
    }
    return n;
}

constexpr char kReplacement[] = "\xEF\xBF\xBD";
}  // namespace

void AppendString(std::string& out, std::string_view s) {
    out += '"';
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            size_t bad = 0;
            const size_t n = Utf8Length(s, i, &bad);
            if (n == 0) {
                out += kReplacement;
                i += bad;
            } else {
                out.append(s.data() + i, n);
                i += n;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            default:
                if (c <= 0x1F) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    const char esc[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                    out.append(esc, sizeof esc);
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

void AppendInt(std::string& out, std::int64_t v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void AppendFloat(std::string& out, float v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // The library's own shortest form, so the text stays the one it has always written.
    char buf[64];
    char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

}  // namespace engine::json_text
