#pragma once
// Builds a JSON document from written state, for snapshots. Floats are kept as floats, so they
// print in their shortest form that reads back exactly (0.1, not 0.10000000149011612).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/replay/StateWriter.h"

namespace engine {

using SnapshotJson =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

class StateJson final : public StateWriter {
public:
    StateJson();

    void BeginObject(std::string_view key) override { Open(key, SnapshotJson::object()); }
    void EndObject() override { Close(); }
    void BeginArray(std::string_view key) override { Open(key, SnapshotJson::array()); }
    void EndArray() override { Close(); }
    void Bool(std::string_view key, bool v) override { Put(key, v); }
    void Int(std::string_view key, int64_t v) override { Put(key, v); }
    void Float(std::string_view key, float v) override { Put(key, v); }
    void Double(std::string_view key, double v) override { Put(key, static_cast<float>(v)); }
    void Text(std::string_view key, std::string_view v) override { Put(key, std::string(v)); }
    // Invalid JSON is kept as a string, so a broken record still shows.
    void JsonText(std::string_view key, std::string_view json) override;

    const SnapshotJson& json() const { return root_; }
    std::string Dump(int indent = 2) const { return root_.dump(indent); }

private:
    void Open(std::string_view key, SnapshotJson value);
    void Close();
    void Put(std::string_view key, SnapshotJson value);
    SnapshotJson root_;
    std::vector<SnapshotJson*> stack_;
};

}  // namespace engine
