/*
 * Produces damaged variants of JSON texts and raw byte strings from one seeded random generator.
 * Values scans a text into spans of offsets; the JSON paths pick a span and splice a replacement
 * over it, while Bytes cuts, flips and inserts at plain offsets. A span fits just the exact text
 * it was scanned from, so stacked mutations scan again after each change. The random choices share
 * rng_, so adding, removing or reordering a draw changes what a given seed produces from there on.
 */
#include "fuzz/Mutator.h"

#include <cctype>

namespace fuzz {

namespace {
const std::vector<std::string> kTypeSwaps = {
    "null", "true", "false", "0", "1.5", "-1", "\"\"", "\"x\"", "\"[[{\"", "{}", "[]", "{\"a\":1}", "[1]", "[[]]",
    "{\"Value\":{}}", "{\"Value\":[1,2]}", "{\"Value\":null}", "[true,false]", "[0,0,0,0]", "\"\\u0000\""};

const std::vector<std::string> kKeys = {
    "Value", "value", "a", "", "Game", "Settings", "TutorialData", "Passed", "Level", "Coins", "WaveCounts",
    "CurentWave", "WaveCount", "TutorialStep", "Boss", "SetStation", "Gates", "AntStation", "AntStationFill",
    "strings", "ints", "Data"};

// No entry may be empty, because OneJson also uses the first character of a picked snippet on its
// own.
const std::vector<std::string> kSnippets = {"{", "}", "[", "]", ",", ":", "\"", "\\", "-", "0", "9", "e", ".",
                                            "null", "{\"Value\":", "[[[[", "]]]]", "\\u12", "\xff", " "};
}  // namespace

const std::vector<std::string>& Mutator::ExtremeNumbers() {
    // Kept as text so that numbers no built-in type can hold are still written exactly. Many come
    // in pairs around a limit: 2147483647 fits a signed 32-bit integer and 2147483648 does not,
    // and 16777217 is the first whole number a 32-bit float cannot represent.
    static const std::vector<std::string> numbers = {
        "2147483647", "-2147483648", "2147483648", "-2147483649", "4294967295", "4294967296", "99999999999",
        "-99999999999", "9223372036854775807", "-9223372036854775808", "9223372036854775808", "18446744073709551615",
        "18446744073709551616", "99999999999999999999999", "-99999999999999999999999", "1e308", "-1e308", "1e-300",
        "-1e-300", "1e39", "-1e39", "3.4028235e38", "3.4028236e38", "1E400", "-1E400", "16777217", "100000000",
        "100000001", "1000000.0", "1000001.0", "0", "-0", "-0.0", "0.0", "-1", "-2", "1", "2", "3", "4", "5", "6",
        "9", "10", "11", "13", "14", "15", "1e2", "2.0", "0.5", "-0.5", "1.0000001"};
    return numbers;
}

// One forgiving pass that also works on broken JSON. Brackets are paired by nesting and not by
// kind, an unclosed one gives no span, and a container is listed after its contents. For {"a":1}
// the result is the key at 1 to 4, the number at 5 to 6 and the object at 0 to 7, ends exclusive.
std::vector<Mutator::Span> Mutator::Values(const std::string& t) {
    std::vector<Span> out;
    std::vector<size_t> open;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '{' || c == '[') {
            open.push_back(i);
        } else if ((c == '}' || c == ']') && !open.empty()) {
            out.push_back({open.back(), i + 1, true, false});
            open.pop_back();
        } else if (c == '"') {
            size_t j = i + 1;
            while (j < t.size() && t[j] != '"') j += t[j] == '\\' ? 2 : 1;
            // An unterminated string, or one ending in a backslash, can carry j past the text, so
            // the end is clamped to keep the span inside it.
            const size_t end = std::min(j + 1, t.size());
            size_t k = end;
            while (k < t.size() && std::isspace(static_cast<unsigned char>(t[k]))) ++k;
            out.push_back({i, end, false, k < t.size() && t[k] == ':'});
            // The loop's own increment then lands on end, so brackets inside a string are never
            // taken for containers.
            i = end - 1;
        } else if (c == '-' || std::isalnum(static_cast<unsigned char>(c))) {
            size_t j = i;
            // Letters, signs and dots are taken together so that null, true and 1e-5 each form a
            // single span.
            while (j < t.size() && (std::isalnum(static_cast<unsigned char>(t[j])) || t[j] == '-' || t[j] == '+' || t[j] == '.'))
                ++j;
            out.push_back({i, j, false, false});
            i = j - 1;
        }
    }
    return out;
}

std::string Mutator::Replace(const std::string& text, const Span& s, const std::string& with) const {
    return text.substr(0, s.begin) + with + text.substr(s.end);
}

std::string Mutator::Deep() {
    // Deep texts are refused at once; the deepest are also the costliest to build, so they are rarer.
    static const std::vector<size_t> depths = {8, 14, 15, 16, 17, 28, 31, 32, 33, 64, 1000};
    // One call in a hundred goes to depth 100000; the others take a depth from the list.
    const size_t depth = Chance(1) ? 100000 : Pick(depths);
    if (Chance(50)) return std::string(depth, '[') + (Chance(50) ? "1" : "") + std::string(depth, ']');
    std::string out;
    // Each level costs six characters, five to open and one to close, plus the single 1 in the
    // middle, so seven per level is enough.
    out.reserve(depth * 7);
    for (size_t i = 0; i < depth; ++i) out += "{\"a\":";
    out += "1";
    out.append(depth, '}');
    return out;
}

std::string Mutator::HugeArray(size_t most) {
    // A huge array takes a reader far longer than any other input, so only a few are huge.
    static const std::vector<size_t> sizes = {0, 1, 3, 4, 5, 17, 18, 19, 100, 1000};
    size_t n = Below(1000) < 5 ? 100000 : Pick(sizes);
    // The cap applies after the draw: with a limit of 1000 the rare 100000 becomes 1000 elements.
    if (n > most) n = most;
    static const std::vector<std::string> items = {"1", "0", "-1", "2147483647", "-2147483648", "true", "\"x\"",
                                                   "{}", "[]", "null", "1e308", "4"};
    const std::string item = Pick(items);
    std::string out = "[";
    out.reserve(n * (item.size() + 1) + 2);
    for (size_t i = 0; i < n; ++i) {
        if (i) out += ',';
        out += item;
    }
    out += ']';
    return out;
}

std::vector<Mutator::Span> Mutator::SeedValues(const std::string& seed) {
    // The first 16 distinct texts are remembered and never evicted; later ones are scanned on each
    // call. Json looks up only its input and the lending texts here, so half-mutated texts do not
    // use up the slots.
    if (auto it = seedValues_.find(seed); it != seedValues_.end()) return it->second;
    std::vector<Span> spans = Values(seed);
    if (seedValues_.size() < 16) seedValues_.emplace(seed, spans);
    return spans;
}

std::string Mutator::OneJson(const std::string& text, const std::vector<Span>& spans,
                             const std::vector<std::string>& others) {
    // Below needs a positive bound, and the cases that follow draw offsets from the text size, so
    // an empty text is replaced outright.
    if (text.empty()) return Pick(kTypeSwaps);
    // Results 0 to 4 damage the text without regard to its structure; the other seven of twelve go
    // on to replace a whole value.
    switch (Below(12)) {
        case 0: return text.substr(0, Below(text.size()));
        case 1: {
            std::string out = text;
            for (uint64_t n = 1 + Below(4); n > 0; --n) out[Below(out.size())] ^= static_cast<char>(1u << Below(8));
            return out;
        }
        case 2: {
            std::string out = text;
            // Just one character is overwritten, so the length stays the same: picking null writes
            // an n.
            out[Below(out.size())] = Pick(kSnippets)[0];
            return out;
        }
        case 3: {
            const size_t at = Below(text.size());
            // Drops 1 to 16 bytes. The minimum keeps the second start within the text, since
            // substr throws when it starts past the end.
            return text.substr(0, at) + text.substr(std::min(text.size(), at + 1 + Below(16)));
        }
        case 4: {
            const size_t at = Below(text.size() + 1);
            return text.substr(0, at) + Pick(kSnippets) + text.substr(at);
        }
        default: break;
    }
    if (spans.empty()) return text + Pick(kSnippets);
    const Span s = Pick(spans);
    switch (Below(7)) {
        case 0: return Replace(text, s, Pick(kTypeSwaps));
        case 1: return Replace(text, s, Pick(ExtremeNumbers()));
        case 2: return Replace(text, s, Deep());
        case 3: return Replace(text, s, HugeArray(100000));
        // Repeats the value after a comma: [1] becomes [1,1], still valid, while {"a":1} becomes
        // {"a":1,1}, which is not.
        case 4: return Replace(text, s, text.substr(s.begin, s.end - s.begin) + "," + text.substr(s.begin, s.end - s.begin));
        case 5: return Replace(text, s, "\"" + Pick(kKeys) + "\"");
        default: {
            if (others.empty()) return Replace(text, s, Pick(kTypeSwaps));
            const std::string& other = Pick(others);
            // These offsets belong to the lending text, so the piece is cut from other and never
            // from text.
            const std::vector<Span> theirs = SeedValues(other);
            if (theirs.empty()) return text;
            const Span o = Pick(theirs);
            return Replace(text, s, other.substr(o.begin, o.end - o.begin));
        }
    }
}

std::string Mutator::Json(const std::string& text, const std::vector<std::string>& others) {
    std::string out = OneJson(text, SeedValues(text), others);
    // Adds zero to two further rounds, each with freshly scanned spans because the round before
    // has shifted the offsets.
    for (uint64_t n = Below(3); n > 0; --n) out = OneJson(out, Values(out), others);
    return out;
}

std::string Mutator::OneValue(const std::string& text) {
    std::vector<Span> spans = Values(text);
    // Containers over 64 bytes are left out, so that one replacement cannot wipe out most of a
    // record.
    std::erase_if(spans, [&](const Span& s) { return s.container && s.end - s.begin > 64; });
    if (spans.empty()) return text;
    const Span s = Pick(spans);
    // A key may be exchanged only for another quoted string. Four times in five it is left alone,
    // which makes the round do nothing.
    if (s.key) return Chance(80) ? text : Replace(text, s, "\"" + Pick(kKeys) + "\"");
    switch (Below(10)) {
        case 0: return Replace(text, s, Pick(kTypeSwaps));
        case 1: return Replace(text, s, HugeArray(1000));
        // Eight of ten draws end here, so extreme numbers are the usual replacement.
        default: return Replace(text, s, Pick(ExtremeNumbers()));
    }
}

std::string Mutator::JsonValues(const std::string& text) {
    std::string out = text;
    for (uint64_t n = 1 + Below(6); n > 0; --n) out = OneValue(out);
    return out;
}

std::string Mutator::OneByte(const std::string& bytes) {
    if (bytes.empty()) return std::string(1, static_cast<char>(Below(256)));
    std::string out = bytes;
    switch (Below(7)) {
        case 0: return out.substr(0, Below(out.size()));
        case 1:
            for (uint64_t n = 1 + Below(4); n > 0; --n) out[Below(out.size())] ^= static_cast<char>(1u << Below(8));
            return out;
        case 2: {
            // A run of bytes that reads as a huge count, length, or an odd float.
            static const std::vector<unsigned char> fills = {0xff, 0x00, 0x80, 0x7f, 0x7f, 0xfe};
            const unsigned char fill = Pick(fills);
            const size_t at = Below(out.size());
            for (size_t i = at; i < std::min(out.size(), at + 1 + Below(10)); ++i) out[i] = static_cast<char>(fill);
            return out;
        }
        case 3: out[Below(out.size())] = static_cast<char>(Below(256)); return out;
        case 4: {
            const size_t at = Below(out.size() + 1);
            std::string ins;
            for (uint64_t n = 1 + Below(16); n > 0; --n) ins += static_cast<char>(Below(256));
            return out.insert(at, ins);
        }
        case 5: {
            const size_t at = Below(out.size());
            // erase stops at the end of the string, so a count that reaches past it is allowed.
            return out.erase(at, 1 + Below(32));
        }
        default: {
            const size_t at = Below(out.size());
            const size_t len = std::min<size_t>(out.size() - at, 1 + Below(64));
            // substr makes its own copy first, so inserting into the same string cannot disturb
            // the piece being repeated.
            return out.insert(Below(out.size()), out.substr(at, len));
        }
    }
}

std::string Mutator::Bytes(const std::string& bytes) {
    std::string out = bytes;
    // A round may truncate to nothing; the next one then starts again from a single random byte.
    for (uint64_t n = 1 + Below(3); n > 0; --n) out = OneByte(out);
    return out;
}

}  // namespace fuzz
