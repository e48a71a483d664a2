#pragma once
// FNV-1a, 64 bits: small, fast enough for a world's worth of state per frame, and the same on
// every machine (values are fed as little-endian bytes of fixed width).
#include <cstdint>
#include <cstring>
#include <string_view>

namespace engine::replay_detail {

class Fnv64 {
public:
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h_ ^= p[i];
            h_ *= 0x100000001b3ull;
        }
    }
    void U8(uint8_t v) { Bytes(&v, 1); }
    void U64(uint64_t v) {
        unsigned char b[8];
        for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
        Bytes(b, 8);
    }
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U64(bits);
    }
    void F64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        U64(bits);
    }
    void Str(std::string_view s) {
        U64(s.size());
        Bytes(s.data(), s.size());
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace engine::replay_detail
