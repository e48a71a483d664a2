#pragma once
// Writing JSON text straight into a caller's buffer, for the files written again and again while
// the game runs (the preference file and the saved record inside it): no document is built, and a
// buffer kept from write to write stops allocating once it has grown to the text's size.
// The text is byte for byte what the JSON library writes for the same values (dump() without
// ensure_ascii): strings keep UTF-8 as it is and escape '"', '\\' and the control characters,
// floats are written in the library's shortest form that reads back ("0.1", "3.0", "1e+07"),
// and a float that is not finite is written as null. Where the library would refuse a string
// that is not valid UTF-8, each invalid sequence is written as U+FFFD, as its replacing mode does.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::json_text {

// Appends s as a quoted JSON string.
void AppendString(std::string& out, std::string_view s);
void AppendInt(std::string& out, std::int64_t v);
void AppendFloat(std::string& out, float v);
inline void AppendBool(std::string& out, bool v) { out += v ? "true" : "false"; }

}  // namespace engine::json_text
