#pragma once
// Hashes state as it is written: structure, keys and the exact bits of every value, so two runs
// hash alike only when their state is bit for bit the same.
#include "engine/replay/StateWriter.h"
#include "engine/replay/detail/WordHash.h"

namespace engine {

class StateHasher final : public StateWriter {
public:
    void BeginObject(std::string_view key) override { h_.Tagged(1, key); }
    void EndObject() override { h_.Word(2); }
    void BeginArray(std::string_view key) override { h_.Tagged(3, key); }
    void EndArray() override { h_.Word(4); }
    void Bool(std::string_view key, bool v) override {
        h_.Tagged(5, key);
        h_.Word(v ? 1 : 0);
    }
    void Int(std::string_view key, int64_t v) override {
        h_.Tagged(6, key);
        h_.Word(static_cast<uint64_t>(v));
    }
    void Float(std::string_view key, float v) override {
        h_.Tagged(7, key);
        h_.F32(v);
    }
    void Double(std::string_view key, double v) override {
        h_.Tagged(8, key);
        h_.F64(v);
    }
    void Text(std::string_view key, std::string_view v) override {
        h_.Tagged(9, key);
        h_.Tagged(9, v);
    }
    void JsonText(std::string_view key, std::string_view json) override {
        h_.Tagged(10, key);
        h_.Tagged(10, json);
    }

    uint64_t value() const { return h_.value(); }

private:
    replay_detail::WordHash h_;
};

}  // namespace engine
