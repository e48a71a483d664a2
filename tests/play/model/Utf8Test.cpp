/*
 * Checks the decoder against a table of byte strings and the code points each must give, naming
 * the row that fails.
 */
#include "model/Utf8.h"

#include <gtest/gtest.h>

namespace {

using play::Utf8;

struct Case {
    const char* name;
    std::string text;
    std::vector<char32_t> expected;
};

TEST(Utf8, DecodesTextAndReplacesBadBytesOneByOne) {
    const char32_t R = Utf8::kReplacement;
    // Each bad byte costs one replacement: \xe6\xb3 cut short gives two. "a\x80" "b" is split
    // because \x80b would be read as one hex escape.
    const Case cases[] = {
        {"ascii", "Wave 3", {'W', 'a', 'v', 'e', ' ', '3'}},
        {"chinese", "\xe6\xb3\xa2\xe6\xac\xa1 1", {0x6CE2, 0x6B21, ' ', '1'}},
        {"two and four bytes", "\xc3\xa9\xf0\x9f\x98\x80", {0xE9, 0x1F600}},
        {"stray continuation", "a\x80" "b", {'a', R, 'b'}},
        {"truncated at the end", "a\xe6\xb3", {'a', R, R}},
        {"broken in the middle", "\xe6" "a", {R, 'a'}},
        {"overlong slash", "\xc0\xaf", {R, R}},
        {"surrogate", "\xed\xa0\x80", {R, R, R}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8::Decode(c.text), c.expected) << c.name;
}

}  // namespace
