#pragma once
// Little-endian fixed-width values, LEB128 varints and length-prefixed strings, appended to a
// byte string: the building blocks of the recording file.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace engine::replay_detail {

class ByteWriter {
public:
    void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Varint(uint64_t v) {
        while (v >= 0x80) {
            U8(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        U8(static_cast<uint8_t>(v));
    }
    // Zig-zag, so small negative numbers stay short.
    void SVarint(int64_t v) { Varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
    void F32(float v) {
        uint32_t b;
        std::memcpy(&b, &v, 4);
        U32(b);
    }
    void F64(double v) {
        uint64_t b;
        std::memcpy(&b, &v, 8);
        U64(b);
    }
    void Str(std::string_view s) {
        Varint(s.size());
        out_.append(s.data(), s.size());
    }
    void Raw(std::string_view s) { out_.append(s.data(), s.size()); }

    std::string& bytes() { return out_; }

private:
    std::string out_;
};

}  // namespace engine::replay_detail
