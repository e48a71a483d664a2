// The designer values by name: every value of the default level has a name whose default is the
// level's own, a values file changes exactly the values it names and the level is built with them,
// and a file with an unknown name, a value of the wrong kind or out of range, or a file that is not
// a small regular JSON object, is refused whole with a message naming the fault.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "common/TestEngine.h"
#include "content/DesignValueTable.h"
#include "content/DesignValues.h"
#include "content/MainScene.h"
#include "game/app/GameC.h"
#include "game/monsters/Ant.h"
#include "game/monsters/RespawnPoint.h"
#include "game/player/Player.h"
#include "game/player/PlayerBody.h"
#include "game/world/GameScene.h"
#include "game/world/Gate.h"
#include "game/world/ReceptionPoint.h"

using namespace engine;
using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {

namespace fs = std::filesystem;

// Every entry's value as text, by name.
std::map<std::string, std::string> Texts(const DesignValues& v) {
    // Keying by name lets two whole sets of values be compared with one ==, and lets a test erase
    // the entries it expects to differ before comparing the rest.
    std::map<std::string, std::string> out;
    for (const auto& e : DesignValueTable::Entries()) out[e.name] = DesignValueTable::ValueText(v, e);
    return out;
}

// Loads the main scene and steps the engine until the level exists. The scene is built during
// these frames, so a test that wants its own values must call DesignValues::Use on the engine
// first. Returns null if the level never appeared, which callers assert on.
GameScene* LoadLevel(TestEngine& t) {
    MainScene::RegisterAll();
    t.engine().LoadSceneAsync(MainScene::kName, LoadSceneMode::Single);
    // The load finishes over some number of frames, so this polls for the level but gives up after
    // 120 frames; a broken load then fails the test instead of hanging it.
    for (int i = 0; i < 120 && !(GameC::Instance() && GameC::Instance()->GameScene); ++i) t.Frame();
    t.Frame(2);
    return GameC::Instance() ? GameC::Instance()->GameScene.get() : nullptr;
}

// Writes the text to a file in the temp directory and returns its path; the caller removes it. The
// process id in the name keeps test processes running side by side apart. The stream is a
// temporary, so the file is flushed and closed before the path is returned.
fs::path TempFile(const std::string& name, const std::string& text) {
    const fs::path p = fs::temp_directory_path() / ("beastbrew-values-" + std::to_string(::getpid()) + "-" + name);
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

}  // namespace

TEST(DesignValues, EveryNameIsUniqueAndTheDefaultsFileReadsBackAsTheDefaults) {
    std::set<std::string> names;
    for (const auto& e : DesignValueTable::Entries()) {
        // A set's insert reports false in second when the name is already there, so a duplicate
        // entry fails here by name.
        EXPECT_TRUE(names.insert(e.name).second) << e.name << " twice";
        // This compares addresses: Find must return the very entry in the table, not an equal
        // copy, so Entries has to hand out the same storage on each call.
        EXPECT_EQ(DesignValueTable::Find(e.name), &e);
    }
    // The printed defaults are a values file that changes nothing.
    DesignValues v;
    std::vector<std::string> errors;
    ASSERT_TRUE(DesignValueTable::Apply(DesignValueTable::DefaultsJson(), v, errors)) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(Texts(v), Texts(DesignValues::Defaults()));
    const std::string table = DesignValueTable::Describe();
    // Describe is only checked for mentioning each name, so its layout can change freely.
    for (const std::string& name : names) EXPECT_NE(table.find(name), std::string::npos) << name;
    // These three lines pin the text form of each kind of value: a whole number without a decimal
    // point, a fraction in its short form, and a list as JSON without spaces.
    EXPECT_EQ(DesignValueTable::ValueText(DesignValues::Defaults(), *DesignValueTable::Find("gate.1.cost")), "120");
    EXPECT_EQ(DesignValueTable::ValueText(DesignValues::Defaults(), *DesignValueTable::Find("enemy.castTime")), "0.85");
    EXPECT_EQ(DesignValueTable::ValueText(DesignValues::Defaults(), *DesignValueTable::Find("wave.1.foes")),
              "[\"Melle\",\"Melle\",\"MelleNoRegdoll\"]");
}

TEST(DesignValues, AFileChangesTheValuesItNamesAndNothingElse) {
    DesignValues v;
    std::vector<std::string> errors;
    std::string canonical;
    // One file covers the different kinds of value: a list of enemy names, a whole number, a
    // fraction and a list of numbers.
    ASSERT_TRUE(DesignValueTable::Apply(R"({"wave.2.foes": ["RushBoss", "Melle"], "gate.0.cost": 45, "human.maxHp": 120.5,
                                            "tutorial.spiderTargets": [5, 4, 3, 2]})",
                                        v, errors, &canonical));
    // Gates are numbered from 0 in the names, as in the array, but waves from 1: "gate.0.cost"
    // lands in gateCosts[0], while "wave.2.foes" lands in waves[1].
    EXPECT_EQ(v.gateCosts[0], 45);
    EXPECT_FLOAT_EQ(v.humanHp, 120.5f);
    ASSERT_EQ(v.waves[1].foes.size(), 2u);
    // The file uses the template's name, "RushBoss", which the table turns into the enumerator
    // BossCharger; the two spellings differ.
    EXPECT_EQ(v.waves[1].foes[0], DesignValues::Foe::BossCharger);
    EXPECT_EQ(v.tutorialSpiders[0], 5);
    auto changed = Texts(v), defaults = Texts(DesignValues::Defaults());
    for (const char* name : {"wave.2.foes", "gate.0.cost", "human.maxHp", "tutorial.spiderTargets"}) {
        // Each override must really differ from its default, or the test would show nothing. The
        // entry is then dropped from both maps, so what remains has to match exactly.
        EXPECT_NE(changed[name], defaults[name]) << name;
        changed.erase(name);
        defaults.erase(name);
    }
    EXPECT_EQ(changed, defaults);
    // The canonical text applies to the same values, whatever the file's spacing and order.
    DesignValues again;
    // The target starts from the defaults, so equal texts mean that the canonical text alone
    // carries all four overrides.
    ASSERT_TRUE(DesignValueTable::Apply(canonical, again, errors));
    EXPECT_EQ(Texts(again), Texts(v));
    // No overrides: no text, so a game with an empty file is the default game.
    ASSERT_TRUE(DesignValueTable::Apply("{}", again, errors, &canonical));
    // The string still held the text of the first Apply, so finding it empty shows that Apply
    // overwrites the output even when there is nothing to write.
    EXPECT_TRUE(canonical.empty());
}

TEST(DesignValues, RefusedFilesNameTheirFaultAndChangeNothing) {
    // The message is a fragment to look for, not the whole error, so wording around it may change
    // without breaking a row.
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    // Several rows sit just past a limit: 0 kills where 1 is the least, 101 percent where 100 is
    // the most, 11 foes where 10 fit. Spider target 6 is refused, while the test above has 5
    // accepted. The last row puts kMaxFileBytes characters inside the quotes, so the JSON around
    // them pushes it over the size limit.
    const Case cases[] = {
        {"unknown name", R"({"gate.3.cost": 10})", "\"gate.3.cost\" is no designer value"},
        {"whole number wanted", R"({"gate.0.cost": 12.5})", "\"gate.0.cost\" wants a whole number"},
        {"number wanted", R"({"human.maxHp": "lots"})", "\"human.maxHp\" wants a number"},
        {"list wanted", R"({"wave.1.foes": "Melle"})", "\"wave.1.foes\" wants a list"},
        {"below its range", R"({"wave.1.kills": 0})", "\"wave.1.kills\" is 0, outside its range 1 .. 10000"},
        {"above its range", R"({"crate.spawnPercent": 101})", "\"crate.spawnPercent\" is 101, outside its range 0 .. 100"},
        {"negative price", R"({"receptionPoint.Crab.cost": -1})", "\"receptionPoint.Crab.cost\" is -1, outside its range"},
        {"far too fast", R"({"player.speed": 1e300})", "\"player.speed\" is 1e+300, outside its range 0.1 .. 50"},
        {"no such enemy", R"({"wave.3.foes": ["Melle", "Dragon"]})", "\"wave.3.foes\" holds \"Dragon\", which is no enemy template"},
        {"too many spawn points", R"({"wave.1.foes": ["Melle","Melle","Melle","Melle","Melle","Melle","Melle","Melle","Melle","Melle","Melle"]})",
         "\"wave.1.foes\" has 11 entries; it takes 1 to 10"},
        {"empty wave", R"({"wave.1.foes": []})", "\"wave.1.foes\" has 0 entries"},
        {"spider out of range", R"({"tutorial.spiderTargets": [0, 1, 2, 6]})", "\"tutorial.spiderTargets\" holds 6"},
        {"too few spiders", R"({"tutorial.spiderTargets": [0, 1]})", "\"tutorial.spiderTargets\" has 2 entries; it takes 4"},
        {"not JSON", "{\"gate.0.cost\": ", "not valid JSON"},
        {"not an object", "[1, 2]", "must be a JSON object"},
        {"too deep", "{\"a\":" + std::string(20, '[') + std::string(20, ']') + "}", "nest deeper than"},
        {"too large", "{\"x\": \"" + std::string(DesignValueTable::kMaxFileBytes, 'x') + "\"}", "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Values and errors are fresh for each row, so a message left by an earlier row cannot
        // satisfy this one.
        DesignValues v;
        std::vector<std::string> errors;
        EXPECT_FALSE(DesignValueTable::Apply(c.text, v, errors));
        ASSERT_FALSE(errors.empty());
        // The expected fault may stand anywhere in the list, so a row does not depend on the order
        // in which faults are reported.
        bool named = false;
        for (const std::string& e : errors) named = named || e.find(c.message) != std::string::npos;
        EXPECT_TRUE(named) << errors[0];
        EXPECT_EQ(Texts(v), Texts(DesignValues::Defaults()));
    }
    // A good value beside a bad one is not applied either, and every fault is named.
    DesignValues v;
    std::vector<std::string> errors;
    // The first value is valid, the second has the wrong kind and the third is unknown, which
    // gives two errors. The price must stay at its default of 30; applying values while still
    // checking the file would leave 45.
    EXPECT_FALSE(DesignValueTable::Apply(R"({"gate.0.cost": 45, "gate.1.cost": "x", "nonsense": 1})", v, errors));
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(v.gateCosts[0], 30);
}

TEST(DesignValues, OnlyASmallRegularFileIsRead) {
    const fs::path good = TempFile("good.json", R"({"gate.2.cost": 7})");
    DesignValues v;
    std::vector<std::string> errors;
    EXPECT_TRUE(DesignValueTable::ApplyFile(good.string(), v, errors));
    EXPECT_EQ(v.gateCosts[2], 7);
    fs::remove(good);

    // One byte over the limit, and all of it spaces. The error expected below is about size, not
    // about invalid JSON.
    const fs::path big = TempFile("big.json", std::string(DesignValueTable::kMaxFileBytes + 1, ' '));
    const fs::path fifo = fs::temp_directory_path() / ("beastbrew-values-" + std::to_string(::getpid()) + "-fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The temp directory itself serves as the path that is a directory, so only the big file and
    // the FIFO need removing afterwards.
    const std::pair<fs::path, const char*> refused[] = {{big, "larger than"},
                                                        {fs::temp_directory_path(), "not a regular file"},
                                                        {fifo, "not a regular file"},
                                                        {"/nonexistent/values.json", "cannot open"}};
    for (const auto& [path, message] : refused) {
        SCOPED_TRACE(path.string());
        EXPECT_FALSE(DesignValueTable::ApplyFile(path.string(), v, errors));
        // The list is shared by all passes and must hold exactly one error each time, so ApplyFile
        // has to start it afresh instead of appending.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(message), std::string::npos) << errors[0];
    }
    fs::remove(big);
    fs::remove(fifo);
}

// A device or FIFO named as the values file is refused by its kind without ever being opened:
// opening a device may do something by itself, and opening a FIFO waits for a writer.
TEST(DesignValues, AValuesPathThatIsNoRegularFileIsNeverOpened) {
    const fs::path dir = fs::temp_directory_path() / ("beastbrew-values-nodes-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::pair<const char*, std::function<bool(const fs::path&)>> nodes[] = {
        {"a FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
        {"a character device", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; }},
    };
    for (const auto& [kind, make] : nodes) {
        const fs::path node = dir / "values.json";
        // Both kinds are made at the same path, and mkfifo and mknod fail if something is already
        // there, so the node of the previous pass goes first.
        fs::remove(node);
        // Making a device node usually needs privileges an ordinary test run lacks, so a failure
        // here skips the case instead of failing the test.
        if (!make(node)) {
            std::printf("(cannot make %s here: that case is skipped)\n", kind);
            continue;
        }
        // Non-blocking matters for the read below: with no event queued it returns -1 at once,
        // where a blocking descriptor would wait forever.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // The watch must be in place before ApplyFile runs, or an open would go unseen. It reports
        // opens only, so looking at the file's kind with a stat call does not trigger it.
        ASSERT_GE(::inotify_add_watch(watch, node.c_str(), IN_OPEN | IN_DONT_FOLLOW), 0);
        DesignValues v;
        std::vector<std::string> errors;
        EXPECT_FALSE(DesignValueTable::ApplyFile(node.string(), v, errors)) << kind;
        ASSERT_EQ(errors.size(), 1u) << kind;
        EXPECT_NE(errors[0].find(node.string() + " is " + kind + ", not a regular file"), std::string::npos) << errors[0];
        char events[4096];
        // A positive count would mean an open event was queued. An empty queue gives -1, which is
        // the passing result.
        EXPECT_LE(::read(watch, events, sizeof events), 0) << kind << " was opened";
        ::close(watch);
    }
    fs::remove_all(dir);
}

TEST(DesignValues, TheLevelIsBuiltWithItsEnginesValues) {
    QuietLog quiet;
    DesignValues v;
    std::vector<std::string> errors;
    // Each of the six overrides is looked up again below in the object that the level built from
    // it.
    ASSERT_TRUE(DesignValueTable::Apply(R"({"gate.0.cost": 45, "receptionPoint.Scorpoion.makeTime": 12, "wave.1.kills": 2,
                                            "wave.1.foes": ["Rush"], "human.maxHp": 80, "farmMonster.Crab.Hp": 99})",
                                        v, errors));
    {
        // The inner scope destroys this engine before the second one is created, so the end of the
        // test can check that its values went with it.
        TestEngine t;
        // This has to come before LoadLevel, because the level takes its prices, waves and health
        // while it is being built.
        DesignValues::Use(t.engine(), v);
        EXPECT_EQ(DesignValues::Current().gateCosts[0], 45);
        GameScene* g = LoadLevel(t);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->gates[0]->cost, 45);
        // Gate 1 is not named in the file, so it keeps its default beside the changed gate 0.
        EXPECT_EQ(g->gates[1]->cost, DesignValues::Defaults().gateCosts[1]);
        EXPECT_FLOAT_EQ(g->points[1]->makeTime, 12.f);
        EXPECT_EQ(g->WaveCount[0], 2);
        const auto points = g->Wave[0]->GetComponentsInChildren<RespawnPoint>(true);
        // The list has one foe, so the wave gets one respawn point; the number of points follows
        // the length of the list.
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0]->monsterPrefab.name, "Rush");
        ASSERT_TRUE(g->Player && g->Player->Body);
        EXPECT_FLOAT_EQ(g->Player->Body->maxHp, 80.f);
        // Crabs are counted because the health check sits inside a filter: if no name began with
        // "Crab", it would never run and the test would pass without checking anything.
        int crabs = 0;
        for (Ant* a : g->gameObject()->GetComponentsInChildren<Ant>(true))
            if (a->gameObject()->name.rfind("Crab", 0) == 0) {
                ++crabs;
                EXPECT_FLOAT_EQ(a->Hp, 99.f);
            }
        EXPECT_GT(crabs, 0);
    }
    // The next engine has no values of its own: the default level.
    TestEngine t;
    // Had the first engine's values leaked, this would read 45 instead of the default 30.
    EXPECT_EQ(DesignValues::Current().gateCosts[0], DesignValues::Defaults().gateCosts[0]);
    GameScene* g = LoadLevel(t);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->gates[0]->cost, DesignValues::Defaults().gateCosts[0]);
    EXPECT_EQ(g->WaveCount[0], DesignValues::Defaults().waves[0].kills);
}
