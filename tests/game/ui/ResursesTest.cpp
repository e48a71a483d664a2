/*
 * Checks how Resurses.Add changes the saved counts: which value each kind reaches, whether
 * listeners and the save component are told, and where a count stops. The tests call Add and then
 * read the record behind SLS::Data(), without any UI.
 */
#include <gtest/gtest.h>

#include <climits>

#include "common/TestEngine.h"
#include "game/save/RecordLimits.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "game/ui/Resurses.h"

using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {

class ResursesAdd : public ::testing::Test {
protected:
    QuietLog quiet;
    TestEngine t;
    // Created before Resurses and after the engine, because members are initialised in the order
    // they are declared.
    SaveLoadSystem* save = t.Create("SaveLoad")->AddComponent<SaveLoadSystem>();
    Resurses* resurses = t.Create("Resurses")->AddComponent<Resurses>();
    GameData& Game() { return SLS::Data().Game; }
};

TEST_F(ResursesAdd, EachKindGoesToItsOwnSavedValue) {
    struct Case {
        ResType type;
        StoredValue<int>* value;
    };
    const Case cases[] = {{ResType::Ant, &Game().Ant},
                          {ResType::Scorpoion, &Game().Scprpion},
                          {ResType::Crab, &Game().Crab},
                          {ResType::Bron, &Game().Bron},
                          {ResType::Coin, &Game().Coins}};
    int step = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        resurses->Add(c.type, step);
        resurses->Add(c.type, 2);
        // Counts start at zero, so the kinds end at 3, 4, 5, 6 and 7. The different totals would
        // expose two kinds that share a value.
        EXPECT_EQ(c.value->Value(), step + 2);
        ++step;
    }
    EXPECT_EQ(Game().Ant.Value(), 3);
    EXPECT_EQ(Game().Coins.Value(), 7);
}

TEST_F(ResursesAdd, AddingNotifiesAndSavesWhileNullChangesNothing) {
    Game().Coins.SetValue(10);
    t.Seconds(2);  // let the save window close
    int writes = 0;
    std::vector<int> seen;
    save->OnSaved.Subscribe(this, [&] { ++writes; });
    Game().Coins.OnValueChanged.Subscribe(this, [&](int v) { seen.push_back(v); });
    resurses->Add(ResType::Coin, 7);
    EXPECT_EQ(Game().Coins.Value(), 17);
    EXPECT_EQ(seen, std::vector<int>{17});
    // The save request is carried out when a frame runs, not inside Add.
    t.Frame();
    EXPECT_EQ(writes, 1);
    // The whole record is compared as text, so a change to any stored field would be noticed.
    const std::string before = SLS::Data().ToJson();
    resurses->Add(ResType::Null, 5);
    // A number that Add does not recognise is ignored just as Null is.
    resurses->Add(static_cast<ResType>(9), 5);
    EXPECT_EQ(SLS::Data().ToJson(), before);
    EXPECT_EQ(seen.size(), 1u);
    // A zero amount leaves the value equal: no notification, no save request.
    resurses->Add(ResType::Coin, 0);
    EXPECT_EQ(seen.size(), 1u);
}

}  // namespace

// Sums are held between 0 and kMaxCount: kMaxCount - 2 + 10 stops at kMaxCount, and 3 - 10 stops
// at 0. Adding INT_MAX to a positive count in plain int arithmetic would overflow, which is
// undefined in C++.
TEST_F(ResursesAdd, CountsSaturateAtTheirBoundsInsteadOfOverflowing) {
    using record_limits::kMaxCount;
    struct Case {
        int start, add, expected;
    };
    for (Case c : {Case{kMaxCount, 1, kMaxCount}, Case{kMaxCount - 2, 10, kMaxCount}, Case{kMaxCount, INT_MAX, kMaxCount},
                   Case{3, -10, 0}, Case{0, INT_MIN, 0}, Case{5, 7, 12}}) {
        for (ResType type : {ResType::Ant, ResType::Bron, ResType::Coin}) {
            StoredValue<int>& v = type == ResType::Coin ? Game().Coins : type == ResType::Ant ? Game().Ant : Game().Bron;
            // Resets the count, so no case depends on the result of the one before.
            v.SetValue(c.start);
            resurses->Add(type, c.add);
            EXPECT_EQ(v.Value(), c.expected) << c.start << " + " << c.add;
        }
    }
}
