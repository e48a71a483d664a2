#pragma once
// A 64-bit hash that takes whole words at a time: a multiply-xorshift mix per word, and strings
// eight bytes at a time. It hashes a world of a thousand objects every frame, where a byte-wise
// hash costs more than the frame. The same on every machine (words are read little-endian).
#include <cstdint>
#include <cstring>
#include <string_view>

namespace engine::replay_detail {

class WordHash {
public:
    void Word(uint64_t v) {
        h_ = (h_ ^ v) * 0x9e3779b97f4a7c15ull;
        h_ ^= h_ >> 29;
    }
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        Word(bits);
    }
    void F64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        Word(bits);
    }
    // A tag and a string in one go: the tag and length share the first word.
    void Tagged(uint8_t tag, std::string_view s) {
        Word(static_cast<uint64_t>(tag) | (static_cast<uint64_t>(s.size()) << 8));
        size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) Word(Load(s.data() + i, 8));
        if (i < s.size()) Word(Load(s.data() + i, s.size() - i));
    }
    uint64_t value() const { return h_ ^ (h_ >> 31); }

private:
    static uint64_t Load(const char* p, size_t n) {
        uint64_t v = 0;
        for (size_t k = 0; k < n; ++k) v |= static_cast<uint64_t>(static_cast<unsigned char>(p[k])) << (8 * k);
        return v;
    }
    uint64_t h_ = 0x243f6a8885a308d3ull;
};

}  // namespace engine::replay_detail
