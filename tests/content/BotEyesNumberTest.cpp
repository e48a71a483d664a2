// The bot reads a label's number as the C library reads it from the first minus or digit on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "content/BotEyes.h"

namespace {
// What atoi gives from the first minus or digit of the label (0 when there is none).
int LibraryRead(const std::string& text) {
    const size_t at = text.find_first_of("-0123456789");
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at);
}
}  // namespace

TEST(BotEyesNumber, ReadsTheFirstNumberOfALabelAsTheLibraryDoes) {
    const std::string labels[] = {
        "", "abc", "0", "7", "12/20", "x 35", "金币 120", "-3", "- 3", "--5", "-", "+5", "5-3", "007",
        "12abc34", "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967301",
        "9223372036854775807", "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
        "123456789012345678901234567890", "-123456789012345678901234567890", std::string("4\0" "2", 3)};
    for (const std::string& label : labels) EXPECT_EQ(BotEyes::Number(label), LibraryRead(label)) << '"' << label << '"';
    EXPECT_EQ(BotEyes::Number("12/20"), 12);
    EXPECT_EQ(BotEyes::Number("还差 -40"), -40);
    EXPECT_EQ(BotEyes::Number("none"), 0);
}
