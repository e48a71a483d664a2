/*
 * Breaks vectors and quaternions down into the virtual array and float calls, so implementations
 * need no code for them.
 */
#include "engine/replay/StateWriter.h"

namespace engine {

void StateWriter::Vec3(std::string_view key, Vector3 v) {
    BeginArray(key);
    Float({}, v.x);
    Float({}, v.y);
    Float({}, v.z);
    EndArray();
}

void StateWriter::Quat(std::string_view key, Quaternion q) {
    BeginArray(key);
    Float({}, q.x);
    Float({}, q.y);
    Float({}, q.z);
    Float({}, q.w);
    EndArray();
}

}  // namespace engine
