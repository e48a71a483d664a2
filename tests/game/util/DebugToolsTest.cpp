/*
 * Compares the text DebugTools builds from lists and maps with exact strings. ItemsToString is
 * checked on its return value, for captions, delimiters, numbering and the item types it can turn
 * into text. ListAllItems returns nothing that is checked, so its text is read back from a log
 * capture that has to exist before the calls.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/TestEngine.h"
#include "game/util/DebugTools.h"

using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {

// B is 4 and not 1, so the expected text "0 4" shows that the enum's value is printed and not its
// position.
enum class Kind { A = 0, B = 4 };

TEST(DebugToolsText, ItemsToStringNumbersDelimitsAndCaptions) {
    const std::vector<std::string> ab{"a", "b"};
    struct Case {
        std::string caption, delim;
        bool skipNumbers;
        std::string expected;
    };
    const Case cases[] = {
        {"", ", ", false, "0: a, 1: b"},
        {"", ", ", true, "a, b"},
        {"X", "\n", false, "X\n0: a\n1: b"},
        {"X", "|", true, "X\na|b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(DebugTools::ItemsToString(ab, c.caption, {}, c.delim, c.skipNumbers), c.expected);
    }
    // A caption brings its line break even when no items follow.
    EXPECT_EQ(DebugTools::ItemsToString(std::vector<std::string>{}, "X"), "X\n");
    EXPECT_EQ(DebugTools::ItemsToString(std::vector<std::string>{}), "");
}

TEST(DebugToolsText, DelimiterIsSkippedWhileTheTextIsStillEmpty) {
    // Without numbers, an item with an empty text leaves nothing to separate from.
    const std::vector<std::string> items{"", "b", "", "d"};
    // The first item leaves the text empty, so "b" gets no comma. The third adds a comma and
    // nothing else, and "d" adds a second one, which gives "b,,d".
    EXPECT_EQ(DebugTools::ItemsToString(items, "", {}, ",", true), "b,,d");
}

TEST(DebugToolsText, ItemTextComesFromTheFunctionOrTheItemItself) {
    const std::vector<int> numbers{3, 14};
    EXPECT_EQ(DebugTools::ItemsToString(numbers), "0: 3, 1: 14");
    ToStringFunc<int> twice = [](const int& v) { return std::to_string(v * 2); };
    EXPECT_EQ(DebugTools::ItemsToString(numbers, "", twice, ";", true), "6;28");
    EXPECT_EQ(DebugTools::ItemsToString(std::vector<float>{0.1f, 2.5f, 3.f}, "", {}, " ", true), "0.1 2.5 3");
    EXPECT_EQ(DebugTools::ItemsToString(std::vector<bool>{true, false}, "", {}, " ", true), "True False");
    EXPECT_EQ(DebugTools::ItemsToString(std::vector<Kind>{Kind::A, Kind::B}, "", {}, " ", true), "0 4");
}

TEST(DebugToolsText, ComponentsAreListedByTheirObjectNames) {
    TestEngine t;
    auto* a = t.Create("Gate")->transform();
    auto* b = t.Create("Door")->transform();
    // The null entry keeps its number and gets an empty text, so the numbers still match the
    // positions in the list.
    std::vector<engine::Component*> items{a, nullptr, b};
    EXPECT_EQ(DebugTools::ItemsToString(items), "0: Gate, 1: , 2: Door");
}

TEST(DebugToolsLog, ListsGoToTheLogOneItemOrPairPerLine) {
    TestEngine t;
    QuietLog quiet;
    engine::LogCapture log;
    DebugTools::ListAllItems(std::vector<std::string>{"a", "b"}, "Items");
    std::map<std::string, int> counts{{"Ant", 3}, {"Crab", 0}};
    DebugTools::ListAllItems(counts, "Counts");
    DebugTools::ListAllItems(std::map<int, std::string>{{1, "x"}});
    // This has to be an ASSERT, because the lines below index into the list.
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0].text, "Items\n0: a\n1: b");
    EXPECT_EQ(log.lines()[1].text, "Counts\nAnt: 3\nCrab: 0");
    EXPECT_EQ(log.lines()[2].text, "1: x");
}

}  // namespace
