/*
 * Checks FormatHelper's composite strings and single value formats against exact expected text.
 * Format fills indexed items in a string, with optional alignment and format, while FormatValue
 * renders one value and is run over a table of cases. Items that cannot be rendered stay in the
 * output as written and are counted in the log.
 */
#include <gtest/gtest.h>

#include "common/TestEngine.h"
#include "game/util/FormatHelper.h"

TEST(FormatHelper, DesignStrings) {
    EXPECT_EQ(FormatHelper::Format("波次 {0}", 3), "波次 3");
    // P2 multiplies by 100 and keeps two decimals. "50.00%" has 6 characters, so a width of 12
    // puts 6 spaces before it.
    EXPECT_EQ(FormatHelper::Format("{0, 12:P2}", 0.5f), "      50.00%");
    EXPECT_EQ(FormatHelper::Format("{0, 12:P2}", 50.f), "   5,000.00%");
    EXPECT_EQ(FormatHelper::Format("{0}/{1}", 3, 4), "3/4");
    EXPECT_EQ(FormatHelper::Format("{0, 12:P2}", 0.f), "       0.00%");
}

TEST(FormatHelper, StandardFormats) {
    struct Case {
        FormatHelper::Arg value;
        const char* format;
        const char* expected;
    };
    // Some edges in the table: -0.001 at two decimals loses its sign, -1 in hexadecimal gives
    // eight F digits, and a string ignores the numeric format.
    const Case cases[] = {
        {0.5f, "P2", "50.00%"},        {0.12345, "P1", "12.3%"},       {-0.25f, "P0", "-25%"},
        {1234.5678, "N2", "1,234.57"}, {1234567, "N0", "1,234,567"},   {-1234.5, "N1", "-1,234.5"},
        {3.14159f, "F2", "3.14"},      {2.5, "F", "2.50"},             {7, "F1", "7.0"},
        {-0.001, "F2", "0.00"},        {42, "D5", "00042"},            {-42, "D3", "-042"},
        {255, "X", "FF"},              {255, "x4", "00ff"},            {-1, "X", "FFFFFFFF"},
        {1234.5, "E2", "1.23E+003"},   {0.00012, "e1", "1.2e-004"},    {0.1f, "", "0.1"},
        {3.f, "", "3"},                {0.1f, "G", "0.1"},             {1.0 / 3.0, "G3", "0.333"},
        {123456.0, "G2", "1.2E+05"},   {1e7f, "", "1E+07"},            {1e-6, "", "1E-06"},
        {12.5f, "R", "12.5"},          {true, "", "True"},             {std::string("hi"), "P2", "hi"},
        {0.456, "0.0", "0.5"},         {1234.5, "#,##0.00", "1,234.50"}, {0.5, "0%", "50%"},
        {3.1, "0.##", "3.1"},          {7.0, "0.##", "7"},             {5, "000", "005"},
        {2.25, "0.0 s", "2.3 s"},      {0.4, "#.#", ".4"},
        // Exact midpoints round away from zero; values just below one round down.
        {2.5, "F0", "3"},              {0.125, "F2", "0.13"},          {9.995, "F2", "9.99"},
        {0.995, "P1", "99.5%"},        {999.996, "N2", "1,000.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatHelper::FormatValue(c.value, c.format), c.expected) << c.format;
}

TEST(FormatHelper, AlignmentBracesAndIndexes) {
    EXPECT_EQ(FormatHelper::Format("[{0,5}]", 42), "[   42]");
    EXPECT_EQ(FormatHelper::Format("[{0,-5}]", 42), "[42   ]");
    // Width counts characters and not bytes: two characters in a width of 4 get two spaces,
    // although they take six bytes in UTF-8.
    EXPECT_EQ(FormatHelper::Format("[{0,4}]", std::string("波次")), "[  波次]");
    // Doubled braces stand for literal ones, so the outer pairs become "{" and "}" around the
    // item.
    EXPECT_EQ(FormatHelper::Format("{{{0}}}", 1), "{1}");
    EXPECT_EQ(FormatHelper::Format("{1}-{0}-{1}", 1, 2), "2-1-2");
    EXPECT_EQ(FormatHelper::Format("no items"), "no items");
}

TEST(FormatHelper, BadItemsStayVisibleAndAreLogged) {
    testing_support::QuietLog quiet;
    engine::LogCapture log;
    EXPECT_EQ(FormatHelper::Format("a {1} b", 5), "a {1} b");
    // A bad item does not stop the rest of the string: {0} after it is still filled in.
    EXPECT_EQ(FormatHelper::Format("{x} {0}", 5), "{x} 5");
    EXPECT_EQ(FormatHelper::Format("{0:D2}", 1.5f), "{0:D2}");
    EXPECT_EQ(FormatHelper::Format("open {0", 1), "open {0");
    // One entry for each of the four calls above.
    EXPECT_EQ(log.Count("FormatHelper - cannot render"), 4);
}
