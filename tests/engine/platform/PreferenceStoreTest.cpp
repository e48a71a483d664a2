/*
 * Checks a store of strings and ints that lives in one JSON file. Setters change the entries in
 * memory, a save in the foreground or background writes them out, and a new store on the same path
 * reads them back. Text that cannot be read is moved aside whole and the store starts empty, so no
 * partly read data is used. The parsing and writing steps are also tested directly on maps, with
 * the JSON library's own output as the reference. One test kills a writing process to show that
 * the file is replaced whole.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "common/TempDir.h"
#include "common/TestEngine.h"
#include "engine/platform/PreferenceStore.h"

using namespace engine;
namespace fs = std::filesystem;


TEST(PreferenceStore, RoundTripsStringsAndInts) {
    TempDir dir;
    const std::string file = (dir.path / "prefs.json").string();
    {
        // The block ends this store before the next one opens the file, so the values checked
        // below come from disk.
        PreferenceStore s(file);
        s.SetString("Data", "{\"Game\":{}}");
        s.SetInt("count", 7);
        EXPECT_TRUE(s.Save());
    }
    PreferenceStore again(file);
    EXPECT_EQ(again.GetString("Data"), "{\"Game\":{}}");
    EXPECT_EQ(again.GetInt("count"), 7);
    EXPECT_EQ(again.GetInt("missing", -1), -1);
    EXPECT_FALSE(again.HasKey("missing"));
}

TEST(PreferenceStore, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    testing_support::QuietLog quiet;
    TempDir dir;
    const std::string file = (dir.path / "prefs.json").string();
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // store opens it.
    std::ofstream(file) << "{ this is not json";
    // Must exist before the store, whose constructor already reads the file and logs the failure.
    LogCapture log;
    PreferenceStore s(file);
    EXPECT_FALSE(s.HasKey("Data"));
    ASSERT_TRUE(s.setAside().has_value());
    std::ifstream kept(*s.setAside());
    std::stringstream text;
    text << kept.rdbuf();
    EXPECT_EQ(text.str(), "{ this is not json");
    EXPECT_TRUE(log.Contains("could not be read"));
}

// A child writes ever-larger values in a loop and is killed at an arbitrary moment; the file it
// leaves must always read back whole.
TEST(PreferenceStore, SurvivesAWriterKilledMidWrite) {
    TempDir dir;
    const std::string file = (dir.path / "prefs.json").string();
    // The wait before the kill grows from 3.0 ms to 14.9 ms over the eight rounds, so writers are
    // stopped at different stages. The file is carried from one round to the next.
    for (int round = 0; round < 8; ++round) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child never leaves this loop and ends only by the signal, so it never runs the
        // parent's checks or removes the shared folder.
        if (pid == 0) {
            PreferenceStore s(file);
            for (int i = 0;; ++i) {
                // Lengths run from 1000 to 49853 characters over fifty saves and then start again,
                // so shorter texts also replace longer ones.
                s.SetString("Data", std::string(static_cast<size_t>(1000 + (i % 50) * 997), 'x'));
                s.SetInt("i", i);
                s.Save();
            }
        }
        ::usleep(static_cast<useconds_t>(3000 + round * 1700));
        ::kill(pid, SIGKILL);
        // Waiting for the child makes sure it is gone before the file is examined, and leaves no
        // zombie process.
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Read directly and not through a store, which would move a torn file aside and start
        // empty.
        std::ifstream in(file);
        if (!in) continue;  // killed before the first rename
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions switched off, a syntax error gives a discarded value that the next check
        // can report with its round.
        auto j = nlohmann::json::parse(text.str(), nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "torn file after round " << round;
        EXPECT_TRUE(j["strings"]["Data"].is_string());
    }
}

TEST(PreferenceStore, EntriesOfTheWrongTypeOrTooDeepMakeTheTextUnreadable) {
    struct Case {
        std::string text;
        // A part of the expected message, not the whole of it.
        const char* error;
    };
    for (const Case& c : {
             Case{R"({"ints":{"x":99999999999}})", "ints.x: expected an integer"},
             Case{R"({"ints":{"x":2147483648}})", "ints.x: expected an integer"},
             Case{R"({"ints":{"x":-2147483649}})", "ints.x: expected an integer"},
             Case{R"({"ints":{"x":18446744073709551615}})", "ints.x: expected an integer"},
             Case{R"({"ints":{"x":1.5}})", "ints.x: expected an integer"},
             Case{R"({"ints":{"x":"7"}})", "ints.x: expected an integer"},
             Case{R"({"ints":{"x":null}})", "ints.x: expected an integer"},
             Case{R"({"strings":{"Data":5}})", "strings.Data: expected a string"},
             Case{R"({"strings":{"Data":{"Game":{}}}})", "strings.Data: expected a string"},
             Case{R"({"strings":["a","b"]})", "strings: expected an object"},
             Case{R"({"ints":7})", "ints: expected an object"},
             Case{R"(["strings"])", "expected an object, found array"},
             Case{R"({"strings":{"Data":)" + std::string(100000, '[') + std::string(100000, ']') + "}}", "nests deeper"},
             Case{std::string(100000, '{'), "nests deeper"},
             Case{"{ this is not json", "parse"},
         }) {
        // Both maps start with an entry so that the last check proves a failed parse clears them,
        // not merely that it adds nothing.
        std::map<std::string, std::string> strings{{"old", "x"}};
        std::map<std::string, int> ints{{"old", 1}};
        std::string error;
        // Messages show only the first 60 characters, since some of these texts run to 100000 and
        // more.
        EXPECT_FALSE(PreferenceStore::ParseText(c.text, strings, ints, &error)) << c.text.substr(0, 60);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text.substr(0, 60) << " -> " << error;
        EXPECT_TRUE(strings.empty() && ints.empty()) << "nothing of an unreadable text is kept";
    }
}

TEST(PreferenceStore, EveryIntInRangeAndEveryStringIsRead) {
    std::map<std::string, std::string> strings;
    std::map<std::string, int> ints;
    std::string error;
    // An empty key is valid, both ends of the int range are accepted, and the unknown section
    // "other" is passed over without an error.
    ASSERT_TRUE(PreferenceStore::ParseText(
        R"({"strings":{"Data":"{\"Game\":{}}","":"empty key"},"ints":{"lo":-2147483648,"hi":2147483647,"z":0},"other":[1]})",
        strings, ints, &error))
        << error;
    EXPECT_EQ(strings.at("Data"), R"({"Game":{}})");
    EXPECT_EQ(strings.at(""), "empty key");
    EXPECT_EQ(ints.at("lo"), INT_MIN);
    EXPECT_EQ(ints.at("hi"), INT_MAX);
    EXPECT_EQ(ints.size(), 3u);
    // The maps are still full from the first parse, so this shows that a parse replaces their
    // contents, and that absent sections count as empty.
    ASSERT_TRUE(PreferenceStore::ParseText("{}", strings, ints, &error));
    EXPECT_TRUE(strings.empty() && ints.empty());
}

TEST(PreferenceStore, AFileWithAnIntTooLargeIsKeptAsideNotWrapped) {
    testing_support::QuietLog quiet;
    TempDir dir;
    const std::string file = (dir.path / "prefs.json").string();
    // Cut down to 32 bits, 99999999999 would become 1215752191, a believable but wrong value. One
    // such entry condemns the whole file, so the valid "Data" beside it is not loaded either.
    std::ofstream(file) << R"({"strings":{"Data":"x"},"ints":{"x":99999999999}})";
    LogCapture log;
    PreferenceStore s(file);
    EXPECT_FALSE(s.HasKey("x"));
    EXPECT_FALSE(s.HasKey("Data"));
    EXPECT_TRUE(s.setAside().has_value());
    EXPECT_TRUE(log.Contains("ints.x: expected an integer"));
}

namespace {
// The file's text as the JSON library writes it for the same entries.
std::string LibraryText(const std::map<std::string, std::string>& strings, const std::map<std::string, int>& ints) {
    // The ordered type keeps "strings" ahead of "ints". Both objects are created up front so that
    // an empty map still appears as {}. By default dump throws on invalid UTF-8, so pass only
    // valid text here.
    nlohmann::ordered_json j;
    j["strings"] = nlohmann::ordered_json::object();
    j["ints"] = nlohmann::ordered_json::object();
    for (auto& [k, v] : strings) j["strings"][k] = v;
    for (auto& [k, v] : ints) j["ints"][k] = v;
    return j.dump(1) + "\n";
}
}  // namespace

TEST(PreferenceStore, TheFileTextIsTheLibrarysTextForEveryKindOfStore) {
    using Strings = std::map<std::string, std::string>;
    using Ints = std::map<std::string, int>;
    struct Case {
        const char* name;
        Strings strings;
        Ints ints;
    };
    // JSON kept as a plain string value, so each of its quotes has to be escaped in the file.
    const std::string record =
        R"({"Game":{"Level":{"Value":1},"AntStationFill":{"Value":5.98669},"Gates":[true,false]},)"
        R"("TutorialData":{"Passed":{"Value":[]}}})";
    const Case cases[] = {
        {"empty", {}, {}},
        {"a saved record", {{"Data", record}}, {}},
        {"only ints", {}, {{"a", 1}, {"b", -1}, {"max", INT_MAX}, {"min", INT_MIN}, {"zero", 0}}},
        {"both", {{"Data", record}, {"name", "玩家一号"}}, {{"count", 7}}},
        {"escapes", {{"k\"ey\\", "tab\there\nnew line \"quoted\" \\ \x01\x1f\x7f"}, {"", ""}}, {{"\n", 2}}},
        {"Chinese", {{"金币", "药水 中文"}, {"名字", "怪兽"}}, {{"等级", 3}}},
        {"many", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}, {{"x", 1}, {"y", 2}, {"z", 3}}},
    };
    std::string buffer;  // one buffer for every store, as a store keeps one
    for (const Case& c : cases) {
        // The buffer still holds the previous case's text, and often a longer one, so the writer
        // has to replace it and not append.
        PreferenceStore::WriteText(c.strings, c.ints, buffer);
        EXPECT_EQ(buffer, LibraryText(c.strings, c.ints)) << c.name;
        Strings strings;
        Ints ints;
        std::string error;
        ASSERT_TRUE(PreferenceStore::ParseText(buffer, strings, ints, &error)) << c.name << ": " << error;
        EXPECT_EQ(strings, c.strings) << c.name;
        EXPECT_EQ(ints, c.ints) << c.name;
    }
}

TEST(PreferenceStore, SavedFilesHoldTheTextOfTheirEntriesInTheForegroundAndInTheBackground) {
    TempDir dir;
    const std::string file = (dir.path / "prefs.json").string();
    // Opens the file anew on each call, so it sees the file that is in place at that moment.
    auto fileText = [&] {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    PreferenceStore s(file);
    s.SetString("Data", "{\"Game\":{\"Coins\":{\"Value\":5}}}");
    s.SetInt("n", -4);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(fileText(), LibraryText(s.strings(), s.ints()));
    // A longer text, then a shorter one, through the background writer and its reused buffers.
    s.SetString("Data", std::string(5000, 'x'));
    // Two saves are requested without waiting between them, 5000 characters and then one, and the
    // later entries must be what ends up in the file.
    ASSERT_TRUE(s.SaveInBackground());
    s.SetString("Data", "短");
    ASSERT_TRUE(s.SaveInBackground());
    // Needed before reading: until it returns, the background writer may not have put the last
    // text in place.
    ASSERT_TRUE(s.WaitForWrites());
    EXPECT_EQ(fileText(), LibraryText(s.strings(), s.ints()));
}

TEST(PreferenceStore, AStringThatIsNotUtf8IsSavedWithReplacementCharacters) {
    // The library would refuse to write it and the save would fail; each bad sequence becomes
    // U+FFFD instead, and the rest of the store is saved.
    TempDir dir;
    const std::string file = (dir.path / "prefs.json").string();
    {
        PreferenceStore s(file);
        // The literal is split because b is a hex digit, and "\xffb" would be read as one escape.
        // The last two bytes begin a three-byte character that never ends.
        s.SetString("bad", "a\xff" "b\xe4\xb8");
        s.SetString("Data", "{}");
        EXPECT_TRUE(s.Save());
    }
    PreferenceStore again(file);
    // EF BF BD is U+FFFD in UTF-8. The lone FF gives one, and the cut-off pair E4 B8 gives one
    // together, not one per byte.
    EXPECT_EQ(again.GetString("bad"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    EXPECT_EQ(again.GetString("Data"), "{}");
}
