#pragma once
// Code points of UTF-8 text, for building the font atlas from what the game shows. Bytes that do
// not form a valid sequence read as U+FFFD, one per bad byte, so broken text never stalls.
#include <string_view>
#include <vector>

namespace play {

class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;
    static std::vector<char32_t> Decode(std::string_view text);
};

}  // namespace play
