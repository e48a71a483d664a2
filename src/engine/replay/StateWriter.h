#pragma once
// A writer of world state as nested objects and arrays of named values. One implementation feeds
// a hash (to compare two runs frame by frame), another builds JSON (the snapshot a person reads):
// whoever reports state describes it once and both see the same picture. Keys are ignored for the
// items of an array.
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class StateWriter {
public:
    virtual ~StateWriter() = default;

    virtual void BeginObject(std::string_view key) = 0;
    virtual void EndObject() = 0;
    virtual void BeginArray(std::string_view key) = 0;
    virtual void EndArray() = 0;
    virtual void Bool(std::string_view key, bool v) = 0;
    virtual void Int(std::string_view key, int64_t v) = 0;
    virtual void Float(std::string_view key, float v) = 0;
    virtual void Double(std::string_view key, double v) = 0;
    virtual void Text(std::string_view key, std::string_view v) = 0;
    // A JSON document held as text (a saved record): embedded as JSON in a snapshot, hashed as text.
    virtual void JsonText(std::string_view key, std::string_view json) = 0;

    // [x, y, z] and [x, y, z, w].
    void Vec3(std::string_view key, Vector3 v);
    void Quat(std::string_view key, Quaternion q);

    template <class F>
    void Object(std::string_view key, F&& body) {
        BeginObject(key);
        body();
        EndObject();
    }
    template <class F>
    void Array(std::string_view key, F&& body) {
        BeginArray(key);
        body();
        EndArray();
    }
};

}  // namespace engine
