/*
 * Checks the three tools that tell whether a replay matches its recording: a hash of the whole
 * world, a JSON snapshot of it, and a description of how two saved records differ. The hash and
 * snapshot tests start from the same small world, Little, and the main hash test changes one thing
 * at a time and expects a different hash. Game state enters through a contributor, registered for
 * the length of a test, that writes the health values. The record tests need no engine; they
 * compare two JSON texts, the recorded one first and the replayed one second.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/TestEngine.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/replay/Replay.h"

using namespace engine;

namespace {
struct Health final : Component {
    float hp = 100.f;
};

// Two objects, a child, a component and a preference: the world every case starts from.
struct Little {
    // Declared first so that the engine exists before the constructor body creates objects in it.
    testing_support::TestEngine t{3};
    GameObject* hero;
    GameObject* hat;
    Health* health;
    Little() {
        hero = t.Create("Hero");
        hero->tag = "Player";
        hero->transform()->SetPosition({1.f, 0.f, 2.5f});
        health = hero->AddComponent<Health>();
        hat = t.Create("Hat", hero->transform());
        hat->transform()->SetLocalPosition({0.f, 0.1f, 0.f});
        // Hero, Hat, Sun is the order in which the snapshot test expects the objects, and the Sun
        // keeps its default tag because that test checks that an untagged object has no tag entry.
        t.Create("Sun");
        PlayerPrefs::SetString("Data", "{\"Level\":1,\"Coins\":0.5}");
        // Exactly one frame is played: the snapshot test expects the frame counter to be 1.
        t.Frame();
    }
};

// Writes the health of every object that has one, in scene and object order. The values carry no
// key since they are array items, so a second Health adds an item and changes the hash.
void WriteHealth(Engine& e, StateWriter& w) {
    w.Array("health", [&] {
        for (auto& s : e.scenes())
            for (auto& go : s->objects())
                if (auto* h = go->GetComponent<Health>()) w.Float({}, h->hp);
    });
}
}  // namespace

TEST(WorldState, EveryKindOfChangeChangesTheHash) {
    // Must be in place before the base hash is taken and stay for every case, because what it
    // writes is part of each hash. Without it a change of hp would have no route into the hash.
    ScopedStateContributor health("heroes", WriteHealth);
    // The lambda ends this world's life before the next one is built. Each world here lives alone,
    // which matters because the cases call PlayerPrefs, Random and Time without naming an engine.
    const uint64_t base = [] {
        Little w;
        return WorldState::Hash(w.t.engine());
    }();
    {
        Little again;
        EXPECT_EQ(WorldState::Hash(again.t.engine()), base) << "two identical worlds hash alike";
    }
    struct Case {
        const char* what;
        std::function<void(Little&)> change;
    };
    // The first case moves the hero by the smallest step a float can make, from 2.5 to about
    // 2.50000024, so positions must be hashed at full precision. The random draw alters nothing
    // but the generator, whose state therefore has to be part of the hash.
    const Case cases[] = {
        {"moved a hair", [](Little& w) { w.hero->transform()->SetPosition({1.f, 0.f, std::nextafter(2.5f, 3.f)}); }},
        {"child moved", [](Little& w) { w.hat->transform()->SetLocalPosition({0.f, 0.2f, 0.f}); }},
        {"turned", [](Little& w) { w.hero->transform()->SetEulerAngles({0.f, 90.f, 0.f}); }},
        {"scaled", [](Little& w) { w.hat->transform()->SetLocalScale({2.f, 2.f, 2.f}); }},
        {"deactivated", [](Little& w) { w.hat->SetActive(false); }},
        {"renamed", [](Little& w) { w.hat->name = "Cap"; }},
        {"retagged", [](Little& w) { w.hero->tag = "Untagged"; }},
        {"relayered", [](Little& w) { w.hero->layer = 3; }},
        {"component disabled", [](Little& w) { w.health->SetEnabled(false); }},
        {"component added", [](Little& w) { w.hat->AddComponent<Health>(); }},
        {"game state", [](Little& w) { w.health->hp = 99.f; }},
        {"saved record", [](Little&) { PlayerPrefs::SetString("Data", "{\"Level\":2,\"Coins\":0.5}"); }},
        {"preference int", [](Little&) { PlayerPrefs::SetInt("sound", 1); }},
        {"analytics event", [](Little& w) { w.t.engine().system<AnalyticsService>().ReportEvent("level_start"); }},
        {"random draw", [](Little&) { Random::value(); }},
        {"time scale", [](Little&) { Time::SetTimeScale(0.5f); }},
        {"object created", [](Little& w) { w.t.Create("Coin"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case, so the changes do not add up and each one alone must move
        // the hash away from the base.
        Little w;
        c.change(w);
        EXPECT_NE(WorldState::Hash(w.t.engine()), base);
    }
    // Nothing is changed here except that a second frame is played.
    Little later;
    later.t.Frame();
    EXPECT_NE(WorldState::Hash(later.t.engine()), base) << "a frame later";
}

TEST(WorldState, HasherTellsStructureKeysAndTypesApart) {
    auto hash = [](const std::function<void(StateWriter&)>& f) {
        StateHasher h;
        f(h);
        return h.value();
    };
    const uint64_t one = hash([](StateWriter& w) { w.Int("a", 1); });
    EXPECT_EQ(one, hash([](StateWriter& w) { w.Int("a", 1); }));
    EXPECT_NE(one, hash([](StateWriter& w) { w.Int("b", 1); }));
    EXPECT_NE(one, hash([](StateWriter& w) { w.Float("a", 1.f); }));
    EXPECT_NE(one, hash([](StateWriter& w) { w.Bool("a", true); }));
    // The same key and value one level deeper must hash differently, so entering an object has to
    // leave its own mark.
    EXPECT_NE(one, hash([](StateWriter& w) { w.Object("a", [&] { w.Int("a", 1); }); }));
    EXPECT_NE(hash([](StateWriter& w) { w.Array("x", [&] { w.Int({}, 1); w.Int({}, 2); }); }),
              hash([](StateWriter& w) { w.Array("x", [&] { w.Int({}, 2); w.Int({}, 1); }); }));
    // Both sides run together to the same characters, "abcd". They differ only in where each key
    // and text ends, so those boundaries must be hashed too.
    EXPECT_NE(hash([](StateWriter& w) { w.Text("a", "bc"); w.Text("d", ""); }),
              hash([](StateWriter& w) { w.Text("a", "b"); w.Text("cd", ""); }));
    // Zero and minus zero compare equal as numbers; the hash still has to tell them apart by the
    // sign.
    EXPECT_NE(hash([](StateWriter& w) { w.Float("z", 0.f); }), hash([](StateWriter& w) { w.Float("z", -0.f); }));
}

TEST(WorldState, SnapshotListsObjectsGameStateAndTheRecord) {
    ScopedStateContributor health("heroes", WriteHealth);
    Little w;
    // An inactive object must still be listed, hence the three objects expected below.
    w.hat->SetActive(false);
    const SnapshotJson j = SnapshotJson::parse(WorldState::Snapshot(w.t.engine()));
    const auto& objects = j.at("scenes").at(0).at("objects");
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].at("name"), "Hero");
    EXPECT_EQ(objects[0].at("tag"), "Player");
    EXPECT_EQ(objects[0].at("active"), true);
    EXPECT_EQ(objects[0].at("position"), SnapshotJson::parse("[1.0, 0.0, 2.5]"));
    EXPECT_EQ(objects[1].at("path"), "Hero/Hat");
    EXPECT_EQ(objects[1].at("active"), false);
    EXPECT_EQ(objects[1].at("activeSelf"), false);
    EXPECT_FALSE(objects[2].contains("tag"));  // untagged objects leave it out
    EXPECT_EQ(j.at("game").at("heroes").at("health"), SnapshotJson::parse("[100.0]"));
    // The record shows as JSON, floats in their short form.
    EXPECT_EQ(j.at("preferences").at("strings").at("Data").at("Coins"), 0.5f);
    EXPECT_NE(WorldState::Snapshot(w.t.engine()).find("0.1"), std::string::npos);  // the hat's height
    // Printed as a double, the float 0.1 would read 0.10000000149011612, which this search would
    // find.
    EXPECT_EQ(WorldState::Snapshot(w.t.engine()).find("0.10000"), std::string::npos);
    EXPECT_EQ(j.at("engine").at("frame"), 1);
}

TEST(WorldState, BrokenRecordTextStillShows) {
    Little w;
    // The text stops in the middle of a member, so it cannot be parsed; the snapshot falls back to
    // showing it as a plain string.
    PlayerPrefs::SetString("Data", "{\"Level\":");
    const SnapshotJson j = SnapshotJson::parse(WorldState::Snapshot(w.t.engine()));
    EXPECT_EQ(j.at("preferences").at("strings").at("Data"), "{\"Level\":");
}

TEST(WorldState, ARecordTextNestedTooDeepShowsAsTextAndIsHashed) {
    Little w;
    // 100000 arrays inside one another, far deeper than a parser or walker that calls itself for
    // each level can be expected to survive.
    const std::string deep = R"({"Game":{"X":)" + std::string(100000, '[') + std::string(100000, ']') + "}}";
    PlayerPrefs::SetString("Data.unreadable", deep);
    const std::string snapshot = WorldState::Snapshot(w.t.engine());
    EXPECT_NE(snapshot.find("Data.unreadable"), std::string::npos);
    EXPECT_EQ(snapshot.find(R"("X":[[)"), std::string::npos) << "the deep text is not turned into JSON";
    const uint64_t before = WorldState::Hash(w.t.engine());
    // One trailing space leaves the JSON meaning alone, so a different hash shows that the text
    // itself is hashed even when it is not shown as JSON.
    PlayerPrefs::SetString("Data.unreadable", deep + " ");
    EXPECT_NE(WorldState::Hash(w.t.engine()), before);
}

TEST(RecordDifference, ARecordNestedTooDeepIsNotWalked) {
    const std::string deep = R"({"Game":{"X":)" + std::string(100000, '[') + std::string(100000, ']') + "}}";
    // Tried with the deep record on either side, since the check has to cover both arguments
    // before any comparison starts.
    EXPECT_EQ(RecordDifference::Describe(deep, std::string(R"({"Game":{}})")),
              "the records differ (one of them nests too deep to compare)");
    EXPECT_EQ(RecordDifference::Describe(std::string(R"({"Game":{}})"), deep),
              "the records differ (one of them nests too deep to compare)");
}

TEST(RecordDifference, AHugeRecordIsNotComparedItemByItem) {
    // Listing the removal of 100000 array items one by one takes time in their square.
    std::string items;
    for (int i = 0; i < 100000; ++i) items += i ? ",1" : "1";
    const std::string huge = R"({"Game":{"WaveCounts":[)" + items + "]}}";
    const std::string d = RecordDifference::Describe(huge, std::string(R"({"Game":{"WaveCounts":[1]}})"));
    EXPECT_NE(d.find("too large to compare item by item"), std::string::npos) << d;
    // The message gives both sizes in bytes. The short record is 27: 23 up to and including the
    // bracket, one digit and three closing characters. The huge one is 200025.
    EXPECT_NE(d.find(std::to_string(huge.size()) + " and 27 bytes"), std::string::npos) << d;
}

TEST(RecordDifference, NamesThePathsThatDiffer) {
    const std::string a = "{\"Game\":{\"Level\":3,\"Coins\":10},\"Tutorial\":{\"Step\":5}}";
    const std::string b = "{\"Game\":{\"Level\":4,\"Coins\":10},\"Tutorial\":{\"Step\":6}}";
    const std::string d = RecordDifference::Describe(a, b);
    EXPECT_NE(d.find("/Game/Level: 3 recorded, 4 replayed"), std::string::npos) << d;
    EXPECT_NE(d.find("/Tutorial/Step: 5 recorded, 6 replayed"), std::string::npos) << d;
    // Members with equal values stay out of the description.
    EXPECT_EQ(d.find("Coins"), std::string::npos);
    EXPECT_EQ(RecordDifference::Describe(a, a), "");
    EXPECT_NE(RecordDifference::Describe(a, std::nullopt).find("the replay saved no record"), std::string::npos);
    EXPECT_NE(RecordDifference::Describe(std::nullopt, b).find("the recording saved no record"), std::string::npos);
    EXPECT_NE(RecordDifference::Describe(a, "not json").find("not JSON"), std::string::npos);
    // The same members in another order are equal as JSON, but the records are still not the same
    // text, and that is reported instead of an empty description.
    EXPECT_NE(RecordDifference::Describe("{\"a\":1,\"b\":2}", "{\"b\":2,\"a\":1}").find("different text"), std::string::npos);
}
