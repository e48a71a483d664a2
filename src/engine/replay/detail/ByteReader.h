#pragma once
// Reads what ByteWriter wrote. Reading past the end does not throw: it marks the reader failed
// and returns zeros, so a decoder checks ok() once per section instead of after every value.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace engine::replay_detail {

class ByteReader {
public:
    explicit ByteReader(std::string_view data) : data_(data) {}

    bool ok() const { return ok_; }
    size_t position() const { return pos_; }
    size_t remaining() const { return ok_ ? data_.size() - pos_ : 0; }

    uint8_t U8() {
        if (!Need(1)) return 0;
        return static_cast<uint8_t>(data_[pos_++]);
    }
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(U8()) << (8 * i);
        return v;
    }
    uint64_t U64() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(U8()) << (8 * i);
        return v;
    }
    uint64_t Varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = U8();
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        ok_ = false;  // longer than any 64-bit value
        return 0;
    }
    int64_t SVarint() {
        const uint64_t u = Varint();
        return static_cast<int64_t>((u >> 1) ^ (~(u & 1) + 1));
    }
    float F32() {
        const uint32_t b = U32();
        float v;
        std::memcpy(&v, &b, 4);
        return v;
    }
    double F64() {
        const uint64_t b = U64();
        double v;
        std::memcpy(&v, &b, 8);
        return v;
    }
    std::string Str() {
        const uint64_t n = Varint();
        if (!Need(n)) return {};
        std::string s(data_.substr(pos_, n));
        pos_ += n;
        return s;
    }
    // A count of items that each take at least minBytes: refuses counts the data cannot hold, so a
    // damaged count cannot make the decoder reserve gigabytes.
    uint64_t Count(size_t minBytes) {
        const uint64_t n = Varint();
        if (ok_ && minBytes > 0 && n > remaining() / minBytes) ok_ = false;
        return ok_ ? n : 0;
    }

private:
    bool Need(uint64_t n) {
        if (!ok_ || n > data_.size() - pos_) {
            ok_ = false;
            return false;
        }
        return true;
    }
    std::string_view data_;
    size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace engine::replay_detail
