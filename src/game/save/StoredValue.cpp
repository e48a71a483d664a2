#include "game/save/StoredValue.h"

namespace stored_value_detail {

int& ReadingDepth() {
    static int depth = 0;  // the game runs on one thread
    return depth;
}

std::string Text(int v) { return std::to_string(v); }

std::string Text(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest form that reads back
    return std::string(buf, r.ptr);
}

std::string Text(bool v) { return v ? "True" : "False"; }

std::string Text(const std::vector<int>& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + std::to_string(v[i]);
    return s + "]";
}

}  // namespace stored_value_detail
