#pragma once
// Hashes state as it is written: structure, keys and the exact bits of every value, so two runs
// hash alike only when their state is bit for bit the same.
#include "engine/replay/StateWriter.h"
#include "engine/replay/detail/Fnv64.h"

namespace engine {

class StateHasher final : public StateWriter {
public:
    void BeginObject(std::string_view key) override { Tag(1, key); }
    void EndObject() override { h_.U8(2); }
    void BeginArray(std::string_view key) override { Tag(3, key); }
    void EndArray() override { h_.U8(4); }
    void Bool(std::string_view key, bool v) override {
        Tag(5, key);
        h_.U8(v ? 1 : 0);
    }
    void Int(std::string_view key, int64_t v) override {
        Tag(6, key);
        h_.U64(static_cast<uint64_t>(v));
    }
    void Float(std::string_view key, float v) override {
        Tag(7, key);
        h_.F32(v);
    }
    void Double(std::string_view key, double v) override {
        Tag(8, key);
        h_.F64(v);
    }
    void Text(std::string_view key, std::string_view v) override {
        Tag(9, key);
        h_.Str(v);
    }
    void JsonText(std::string_view key, std::string_view json) override {
        Tag(10, key);
        h_.Str(json);
    }

    uint64_t value() const { return h_.value(); }

private:
    void Tag(uint8_t kind, std::string_view key) {
        h_.U8(kind);
        h_.Str(key);
    }
    replay_detail::Fnv64 h_;
};

}  // namespace engine
