// The record's text is written directly, without a JSON document; it must stay byte for byte the
// text the JSON library writes for the record's document, which is what every saved file holds.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/save/SaveLoadData.h"

namespace {
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

// The record as a JSON document, member by member in declaration order.
class LibraryWriter {
public:
    // The writer holds just a reference, so the document must outlive it.
    explicit LibraryWriter(Json& out) : out_(out) {}
    // This overload and the one for vectors are more specialised than the plain R& below, so a box
    // or a list never ends up there and Visit is called on records alone.
    template <class T>
    void operator()(const char* key, StoredValue<T>& box) {
        Json v;
        v["Value"] = Item(box.Value());
        out_[key] = std::move(v);
    }
    template <class T>
    void operator()(const char* key, std::vector<T>& items) {
        Json arr = Json::array();
        // In a vector<bool> items[i] is a proxy object and not a bool; the cast gives Item a plain
        // value to choose its overload by.
        for (size_t i = 0; i < items.size(); ++i) arr.push_back(Item(static_cast<T>(items[i])));
        out_[key] = std::move(arr);
    }
    template <class R>
    void operator()(const char* key, R& record) {
        // A nested record gets its own document and its own writer, and Visit calls that writer
        // for each member. The finished document is then moved under its key.
        Json sub = Json::object();
        LibraryWriter w(sub);
        record.Visit(w);
        out_[key] = std::move(sub);
    }

private:
    static Json Item(int v) { return Json(static_cast<std::int64_t>(v)); }
    // Json is declared with float as its number type, so 0.1f is written as 0.1. Held as a double
    // it would come out as 0.10000000149011612.
    static Json Item(float v) { return Json(v); }
    static Json Item(bool v) { return Json(v); }
    static Json Item(ResType v) { return Json(static_cast<std::int64_t>(v)); }
    static Json Item(const std::vector<int>& v) {
        Json arr = Json::array();
        for (int x : v) arr.push_back(Item(x));
        return arr;
    }
    Json& out_;
};

// The ordered map keeps members in the order they were added, so these three calls fix the order
// of the sections. The record is not const because Visit hands out its members by plain reference.
std::string LibraryText(SaveLoadData& d) {
    Json out = Json::object();
    LibraryWriter w(out);
    w("Game", d.Game);
    w("Settings", d.Settings);
    w("TutorialData", d.TutorialData);
    return out.dump();
}

struct Case {
    const char* name;
    std::function<void(SaveLoadData&)> change;
};
}  // namespace

TEST(SaveLoadDataText, TheDirectTextIsTheLibrarysTextForEveryKindOfRecord) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The values go to the writers as they are, even those the reader would not accept unchanged,
    // such as a Level of INT_MIN: bounds are applied on reading and not on writing. NaN and the
    // infinities matter because JSON has no form for them and both writers must choose the same
    // substitute.
    const Case cases[] = {
        {"fresh", [](SaveLoadData&) {}},
        {"played",
         [](SaveLoadData& d) {
             d.Game.Coins.SetValue(647);
             d.Game.Bron.SetValue(6);
             d.Game.AntStationFill.SetValue(5.98669f);
             d.Game.ScorpionStationFill.SetValue(22.503162f);
             d.Game.CurentWave.SetValue(9);
             d.Game.Boss.SetValue(-1);
             d.Game.Tutor.SetValue(false);
             d.Game.Gates = {true, true, true, false};
             d.Game.SetStation = {ResType::Bron, ResType::Null, ResType::Scorpoion, ResType::Null};
             d.TutorialData.Passed.Value() = {0, 1, 2, 3};
         }},
        {"big and negative numbers",
         [](SaveLoadData& d) {
             d.Game.Coins.SetValue(INT_MAX);
             d.Game.Level.SetValue(INT_MIN);
             d.Game.Boss.SetValue(-123456789);
             d.Game.GateCoin = {INT_MAX, INT_MIN, -1, 0};
             d.TutorialData.Passed.Value() = {INT_MIN, -7, INT_MAX};
         }},
        {"floats of every size",
         [](SaveLoadData& d) {
             d.Game.AntStationFill.SetValue(1e-7f);
             d.Game.ScorpionStationFill.SetValue(12345678.f);
             d.Game.CrabStationFill.SetValue(-0.f);
             d.Game.BronStationFill.SetValue(std::numeric_limits<float>::max());
         }},
        {"floats that are no number",
         [nan](SaveLoadData& d) {
             d.Game.AntStationFill.SetValue(nan);
             d.Game.ScorpionStationFill.SetValue(std::numeric_limits<float>::infinity());
             d.Game.CrabStationFill.SetValue(-std::numeric_limits<float>::infinity());
             d.Game.BronStationFill.SetValue(1.f / 3.f);
         }},
        {"empty and long arrays",
         [](SaveLoadData& d) {
             d.Game.WaveCounts.clear();
             d.Game.Gates.clear();
             d.Game.StationPointsCoin.assign(300, 12);
             d.TutorialData.Passed.Value().assign(500, 4);
         }},
        {"settings off",
         [](SaveLoadData& d) {
             d.Settings.SoundEnabled.SetValue(false);
             d.Settings.VibrationEnabled.SetValue(false);
         }},
    };
    // One buffer for every record, as the save system keeps one: a shorter text after a longer
    // one leaves nothing of the longer behind.
    std::string buffer;
    for (const Case& c : cases) {
        // Each case edits a record of its own, so changes from one do not carry over to the next.
        SaveLoadData d;
        c.change(d);
        const std::string expected = LibraryText(d);
        d.WriteJson(buffer);
        EXPECT_EQ(buffer, expected) << c.name;
        EXPECT_EQ(d.ToJson(), expected) << c.name;
        std::string error;
        // Equal texts are not enough: the reader must accept each of them, including the empty
        // arrays and the floats that are no number.
        EXPECT_TRUE(SaveLoadData::FromJson(buffer, &error)) << c.name << ": " << error;
    }
}
