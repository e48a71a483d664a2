/*
 * Ties each designer value's name, kind, range and meaning to the place in a DesignValues where it
 * lives, and uses that one table for both reading and writing. Incoming JSON is checked for size
 * and nesting, parsed, and matched name by name to a binding, whose kind decides how the value is
 * checked and stored. The changes go into a copy that replaces the caller's values only when no
 * fault was found. Listings and the defaults text walk the same table the other way, from values
 * to text. The table is built on first use and not changed afterwards, so pointers into it stay
 * good.
 */
#include "content/DesignValueTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/platform/SafeFile.h"

namespace {

using Json = nlohmann::json;
using Kind = DesignValueTable::Kind;
using Foe = DesignValues::Foe;

// One named value and where it lives in a DesignValues.
struct Binding {
    // The entry's kind says which one of the four accessors below is set. The other three are
    // empty, and calling an empty std::function throws, so code must switch on the kind before it
    // picks one.
    DesignValueTable::Entry entry;
    std::function<int&(DesignValues&)> i;
    std::function<float&(DesignValues&)> f;
    std::function<std::vector<Foe>&(DesignValues&)> foes;
    // The pointer carries no length: the entry's minSize is the only bound on reads and writes
    // through it, so it must not exceed the array behind it.
    std::function<int*(DesignValues&)> ints;  // IntList: minSize elements
};

// These spellings become part of the value names, so changing one makes files that use the old
// name fail. Index 0 is a placeholder that no loop below reaches.
const char* kKinds[] = {"Null", "Ant", "Scorpoion", "Crab", "Bron"};
constexpr double kCoins = 1000000;  // the most any price or coin figure may be
constexpr double kSeconds = 3600;   // the longest any time may be

// The order of the entries here is the order in which the listing and the defaults text show them.
// The accessors outlive this function, so they capture their loop index by value; a reference
// would dangle.
std::vector<Binding> Build() {
    std::vector<Binding> b;
    // The two zeros are minSize and maxSize, which single values don't use. The braces fill
    // Binding by position, so the accessor has to stand in the slot that fits the kind.
    auto integer = [&](std::string name, double lo, double hi, std::string meaning, std::function<int&(DesignValues&)> at) {
        b.push_back({{std::move(name), Kind::Int, lo, hi, 0, 0, std::move(meaning)}, std::move(at), {}, {}, {}});
    };
    // Same as above with the accessor one slot further on, in the float position.
    auto number = [&](std::string name, double lo, double hi, std::string meaning, std::function<float&(DesignValues&)> at) {
        b.push_back({{std::move(name), Kind::Float, lo, hi, 0, 0, std::move(meaning)}, {}, std::move(at), {}, {}});
    };

    // The points array starts at the first real kind, so names are shifted by one: k = 0 gives
    // "receptionPoint.Ant.cost" and reaches points[0].
    for (size_t k = 0; k < 4; ++k) {
        const std::string p = std::string("receptionPoint.") + kKinds[k + 1] + ".";
        integer(p + "cost", 0, kCoins, "coins to open the reception point", [k](DesignValues& v) -> int& { return v.points[k].cost; });
        number(p + "maxRes", 1, 1000, "parts per potion", [k](DesignValues& v) -> float& { return v.points[k].maxRes; });
        number(p + "makeTime", 0.1, kSeconds, "seconds of brewing per potion",
               [k](DesignValues& v) -> float& { return v.points[k].makeTime; });
    }
    // Slots are numbered from 0 in their names, as the gates are further down, while waves are
    // numbered from 1.
    for (size_t i = 0; i < 4; ++i)
        integer("potionSlot." + std::to_string(i) + ".cost", 0, kCoins, "price shown on the potion slot",
                [i](DesignValues& v) -> int& { return v.slotCosts[i]; });
    number("piggyBank.stepTime", 0.05, kSeconds, "seconds per piggy-bank step", [](DesignValues& v) -> float& { return v.piggyStepTime; });
    integer("piggyBank.stepCost", 0, 10000, "coins the piggy bank gains per step", [](DesignValues& v) -> int& { return v.piggyStepCost; });
    integer("resourceBox.dropParts", 0, 100, "parts a resource box gives", [](DesignValues& v) -> int& { return v.boxParts; });
    integer("boxSpawner.spawnTime", 1, 36000, "seconds between resource boxes", [](DesignValues& v) -> int& { return v.boxSpawnTime; });

    // The same shift as for the reception points: farmMonsters[0] belongs to kKinds[1].
    for (size_t k = 0; k < 4; ++k) {
        const std::string p = std::string("farmMonster.") + kKinds[k + 1] + ".";
        number(p + "Hp", 1, 100000, "hit points", [k](DesignValues& v) -> float& { return v.farmMonsters[k].hp; });
        number(p + "Damag", 0, 100000, "damage of a bite", [k](DesignValues& v) -> float& { return v.farmMonsters[k].damag; });
        number(p + "GoDistance", 0, 100, "distance at which it chases the player",
               [k](DesignValues& v) -> float& { return v.farmMonsters[k].goDistance; });
        number(p + "RespTime", 0, kSeconds, "seconds before a killed monster comes back",
               [k](DesignValues& v) -> float& { return v.farmMonsters[k].respTime; });
        number(p + "speed", 0.1, 50, "running speed (units per second)", [k](DesignValues& v) -> float& { return v.farmMonsters[k].speed; });
        integer(p + "DropCount", 0, 50, "parts dropped when killed", [k](DesignValues& v) -> int& { return v.farmMonsters[k].dropCount; });
    }
    for (size_t i = 0; i < 3; ++i)
        integer("gate." + std::to_string(i) + ".cost", 0, kCoins, "coins to open the gate", [i](DesignValues& v) -> int& { return v.gateCosts[i]; });
    // For a number list the range 0 to 5 applies to each item, and the equal sizes 4 and 4 ask for
    // exactly four items.
    b.push_back({{"tutorial.spiderTargets", Kind::IntList, 0, 5, 4, 4,
                  "spider homes (0..5) the tutorial's targets 1..4 point at, in order"},
                 {}, {}, {}, [](DesignValues& v) { return v.tutorialSpiders.data(); }});

    // The foe's enum value doubles as its index in enemies, so the values must run from 0 without
    // gaps up to kFoeKinds.
    for (int f = 0; f < DesignValues::kFoeKinds; ++f) {
        const auto foe = static_cast<Foe>(f);
        const std::string p = std::string("enemy.") + DesignValues::FoeName(foe) + ".";
        const auto at = static_cast<size_t>(f);
        number(p + "Hp", 1, 100000, "hit points", [at](DesignValues& v) -> float& { return v.enemies[at].hp; });
        number(p + "Damag", 0, 100000, "damage of an attack", [at](DesignValues& v) -> float& { return v.enemies[at].damag; });
        number(p + "GoDistance", 0, 200, "distance at which it goes for the player",
               [at](DesignValues& v) -> float& { return v.enemies[at].goDistance; });
        number(p + "RespTime", 0, kSeconds, "seconds between its spawns", [at](DesignValues& v) -> float& { return v.enemies[at].respTime; });
        integer(p + "DropCost", 0, kCoins, "coins it drops", [at](DesignValues& v) -> int& { return v.enemies[at].dropCost; });
        number(p + "speed", 0.1, 50, "running speed (units per second)", [at](DesignValues& v) -> float& { return v.enemies[at].speed; });
    }
    number("enemy.castTime", 0.05, 60, "aiming seconds over which a laser's beam grows by 1", [](DesignValues& v) -> float& { return v.castTime; });
    number("enemy.bulletForce", 1, 100000, "push a bullet is launched with", [](DesignValues& v) -> float& { return v.bulletForce; });
    // The default waves decide how many waves have names. An accessor indexes waves unchecked, so
    // any DesignValues passed in needs at least that many. Names count from 1: w = 0 gives
    // "wave.1.kills".
    for (size_t w = 0; w < DesignValues::DefaultWaves().size(); ++w) {
        const std::string p = "wave." + std::to_string(w + 1) + ".";
        integer(p + "kills", 1, 10000, "kills needed to complete the wave", [w](DesignValues& v) -> int& { return v.waves[w].kills; });
        integer(p + "chestCost", 0, kCoins, "coins in the wave's chest", [w](DesignValues& v) -> int& { return v.waves[w].chestCost; });
        // A foe list has no numeric range, so the first two zeros go unused; 1 and 10 bound the
        // length of the list.
        b.push_back({{p + "foes", Kind::FoeList, 0, 0, 1, 10, "enemy templates of the wave's spawn points, one each"},
                     {}, {}, [w](DesignValues& v) -> std::vector<Foe>& { return v.waves[w].foes; }, {}});
    }
    integer("heart.healsPoint", 0, 100000, "health a crate's heart restores", [](DesignValues& v) -> int& { return v.heartHeal; });
    integer("crate.spawnPercent", 0, 100, "chance in percent that a crate holds a heart", [](DesignValues& v) -> int& { return v.heartChance; });

    number("player.speed", 0.1, 50, "running speed (units per second)", [](DesignValues& v) -> float& { return v.playerSpeed; });
    number("player.rotateSpeed", 1, 10000, "turning speed (degrees per second)", [](DesignValues& v) -> float& { return v.rotateSpeed; });
    number("human.maxHp", 1, 100000, "hit points of the human body", [](DesignValues& v) -> float& { return v.humanHp; });
    number("human.damag", 0, 100000, "damage of a chop", [](DesignValues& v) -> float& { return v.humanDamag; });
    number("monster.maxHp", 1, 100000, "hit points of the monster body before boosters", [](DesignValues& v) -> float& { return v.monsterHp; });
    number("monster.damag", 0, 100000, "damage of the monster body before boosters", [](DesignValues& v) -> float& { return v.monsterDamag; });
    number("player.regenerateInterval", 0.05, kSeconds, "seconds per regenerated hit point of either body",
           [](DesignValues& v) -> float& { return v.regenerateInterval; });
    // Unlike the farm monsters, boosters are indexed by the kind itself: "monster.booster.Ant.Dmg"
    // is boosters[1], and boosters[0] has no name in the table.
    for (size_t k = 1; k <= 4; ++k) {
        const std::string p = std::string("monster.booster.") + kKinds[k] + ".";
        integer(p + "Dmg", 0, 100000, "damage bonus of one potion of the kind", [k](DesignValues& v) -> int& { return v.boosters[k].Dmg; });
        integer(p + "Hp", 0, 100000, "hit-point bonus of one potion of the kind", [k](DesignValues& v) -> int& { return v.boosters[k].Hp; });
    }
    number("camera.speed", 0.1, 100, "camera follow sharpness and tour speed", [](DesignValues& v) -> float& { return v.cameraSpeed; });
    number("save.saveDelay", 0, 60, "seconds the save system waits before a second write", [](DesignValues& v) -> float& { return v.saveDelay; });
    integer("game.Wave", 0, 9, "> 0: the wave every launch starts at, overriding the saved one", [](DesignValues& v) -> int& { return v.startWave; });
    number("ads.interstitialInterval", 0, 36000, "least seconds between interstitials",
           [](DesignValues& v) -> float& { return v.interstitialInterval; });
    number("ads.rewardedInterval", 0, 36000, "seconds after a rewarded ad before a voluntary offer",
           [](DesignValues& v) -> float& { return v.rewardedInterval; });
    return b;
}

// A local static is initialised once, on the first call, even if several threads arrive together.
const std::vector<Binding>& Bindings() {
    static const std::vector<Binding> bindings = Build();
    return bindings;
}

// Exact, case-sensitive match by walking the table; null when the name is unknown, which callers
// must check.
const Binding* BindingOf(const std::string& name) {
    for (const Binding& b : Bindings())
        if (b.entry.name == name) return &b;
    return nullptr;
}

// Ten significant digits keep the table's limits readable: 1000000 stays "1000000", where plain %g
// would print "1e+06", and 0.1 stays "0.1".
std::string Range(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

// Deepest nesting of objects and arrays in a JSON text, without parsing it (strings skipped).
int Depth(const std::string& text) {
    // For {"a":[1]} depth goes to 1 at the brace and 2 at the bracket, so the answer is 2.
    // Unbalanced text can count low, which does no harm here because the parser refuses it
    // afterwards.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote doesn't end the string
            // and brackets after it aren't counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

// Both ends belong to the range: 0 to 100 takes 0 and 100. Infinity and NaN are refused.
bool InRange(double x, const DesignValueTable::Entry& e) { return std::isfinite(x) && x >= e.min && x <= e.max; }

std::string RangeText(const DesignValueTable::Entry& e) { return Range(e.min) + " .. " + Range(e.max); }

// Checks one value against its entry and, when it fits, writes it into `values`. An empty result
// means it was applied.
std::string Set(const Binding& b, const Json& j, DesignValues& values) {
    const DesignValueTable::Entry& e = b.entry;
    const std::string name = "\"" + e.name + "\"";
    switch (e.kind) {
        case Kind::Int: {
            // The test goes by how the number is written: 5 passes, 5.0 is stored as a
            // floating-point number and is refused.
            if (!j.is_number_integer()) return name + " wants a whole number";
            // Large unsigned numbers are read as unsigned, since 18446744073709551615 read as
            // signed would come out as -1. The range check then works on a double, and the
            // narrowing to int happens only after it has passed.
            const double x = j.is_number_unsigned() ? static_cast<double>(j.get<uint64_t>()) : static_cast<double>(j.get<int64_t>());
            if (!InRange(x, e)) return name + " is " + j.dump() + ", outside its range " + RangeText(e);
            b.i(values) = static_cast<int>(x);
            return {};
        }
        case Kind::Float: {
            // Whole numbers are welcome here too: 3 is taken as 3.0. The range is checked in
            // double precision, before the value is narrowed to float.
            if (!j.is_number()) return name + " wants a number";
            const double x = j.get<double>();
            if (!InRange(x, e)) return name + " is " + j.dump() + ", outside its range " + RangeText(e);
            b.f(values) = static_cast<float>(x);
            return {};
        }
        case Kind::FoeList: {
            if (!j.is_array()) return name + " wants a list of enemy template names";
            const auto n = static_cast<int>(j.size());
            if (n < e.minSize || n > e.maxSize)
                return name + " has " + std::to_string(n) + " entries; it takes " + std::to_string(e.minSize) + " to " +
                       std::to_string(e.maxSize);
            // Names are gathered aside, so a bad one halfway leaves the wave's old list whole.
            // Repeated names are allowed, and the new list replaces the old one entirely.
            std::vector<Foe> foes;
            for (const Json& item : j) {
                int found = -1;
                // The is_string test sits in the loop condition because reading a string from
                // another JSON type throws. For such an item the loop never runs, found stays -1
                // and the item is reported as unknown.
                for (int f = 0; f < DesignValues::kFoeKinds && item.is_string(); ++f)
                    if (item.get<std::string>() == DesignValues::FoeName(static_cast<Foe>(f))) found = f;
                if (found < 0) {
                    std::string known;
                    for (int f = 0; f < DesignValues::kFoeKinds; ++f)
                        known += std::string(f ? ", " : "") + DesignValues::FoeName(static_cast<Foe>(f));
                    return name + " holds " + item.dump() + ", which is no enemy template (" + known + ")";
                }
                foes.push_back(static_cast<Foe>(found));
            }
            b.foes(values) = std::move(foes);
            return {};
        }
        case Kind::IntList: {
            if (!j.is_array()) return name + " wants a list of whole numbers";
            // Only minSize is compared, as the list must fill its array exactly; the unchecked
            // writes at the end of this case rely on it.
            if (static_cast<int>(j.size()) != e.minSize)
                return name + " has " + std::to_string(j.size()) + " entries; it takes " + std::to_string(e.minSize);
            // Collected first and written last: if the third item is out of range, the first two
            // have not been stored.
            std::vector<int> items;
            for (const Json& item : j) {
                if (!item.is_number_integer()) return name + " wants a list of whole numbers";
                const double x = static_cast<double>(item.get<int64_t>());
                if (!InRange(x, e)) return name + " holds " + item.dump() + ", outside its range " + RangeText(e);
                items.push_back(static_cast<int>(x));
            }
            int* at = b.ints(values);
            for (size_t k = 0; k < items.size(); ++k) at[k] = items[k];
            return {};
        }
    }
    return name + " has an unknown kind";
}

// Reads at most kMaxFileBytes of a regular file through the engine's reader, which looks at the
// path before opening it (a device is never opened, a FIFO never waited on); false with a message
// naming the path otherwise.
bool ReadValuesFile(const std::string& path, std::string& text, std::string& error) {
    engine::FileText file = engine::ReadRegularFile(path, DesignValueTable::kMaxFileBytes);
    using S = engine::FileText::Status;
    switch (file.status) {
        case S::Read: text = std::move(file.text); return true;
        case S::Missing: error = "cannot open the values file " + path + ": it does not exist"; return false;
        case S::TooLarge:
            error = "the values file " + path + " is larger than " + std::to_string(DesignValueTable::kMaxFileBytes / 1024) + " KB";
            return false;
        case S::NotRegular: error = "the values file " + file.error; return false;
        case S::Failed: error = "cannot read the values file: " + file.error; return false;
    }
    return false;
}

// The accessors take a non-const DesignValues because Set writes through the same ones, hence the
// cast.
Json ValueJson(const DesignValues& values, const Binding& b) {
    DesignValues& v = const_cast<DesignValues&>(values);  // the accessors only read here
    switch (b.entry.kind) {
        case Kind::Int: return b.i(v);
        // The float is widened to double here, so 0.1f would dump as 0.10000000149011612.
        // ValueText therefore sends floats through FloatText instead.
        case Kind::Float: return b.f(v);
        case Kind::FoeList: {
            Json list = Json::array();
            for (Foe f : b.foes(v)) list.push_back(DesignValues::FoeName(f));
            return list;
        }
        case Kind::IntList: {
            Json list = Json::array();
            const int* at = b.ints(v);
            for (int k = 0; k < b.entry.minSize; ++k) list.push_back(at[k]);
            return list;
        }
    }
    return nullptr;
}

// A float written in its shortest form that reads back as the same float.
std::string FloatText(float x) {
    char text[32];
    // Nine significant digits identify any finite float, so the loop ends on an exact text. 0.1f
    // is done at six digits as "0.1"; 16777216 needs eight, since six give 1.67772e+07, which
    // reads back as 16777200.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(x));
        if (std::strtof(text, nullptr) == x) break;
    }
    return text;
}

}  // namespace

// Copies the public half of each binding once, leaving the accessors private to this source file.
// The list keeps the table's order.
const std::vector<DesignValueTable::Entry>& DesignValueTable::Entries() {
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> list;
        for (const Binding& b : Bindings()) list.push_back(b.entry);
        return list;
    }();
    return entries;
}

// The pointer stays valid for the rest of the program; null means there is no such name.
const DesignValueTable::Entry* DesignValueTable::Find(const std::string& name) {
    for (const Entry& e : Entries())
        if (e.name == name) return &e;
    return nullptr;
}

const char* DesignValueTable::KindName(Kind k) {
    switch (k) {
        case Kind::Int: return "whole number";
        case Kind::Float: return "number";
        case Kind::FoeList: return "enemy list";
        case Kind::IntList: return "number list";
    }
    return "?";
}

// Looks the binding up by name, so a copied Entry works as well as one from the table. The text is
// a JSON value, with lists in brackets and names quoted; an unknown name gives an empty string.
std::string DesignValueTable::ValueText(const DesignValues& values, const Entry& e) {
    const Binding* b = BindingOf(e.name);
    if (!b) return {};
    if (e.kind == Kind::Float) return FloatText(b->f(const_cast<DesignValues&>(values)));
    return ValueJson(values, *b).dump();
}

// Names left out of the text keep the value they already have in `values`. On failure both
// `values` and `canonical` stay as they were, and `errors` says why.
bool DesignValueTable::Apply(const std::string& text, DesignValues& values, std::vector<std::string>& errors,
                             std::string* canonical) {
    errors.clear();
    if (text.size() > kMaxFileBytes) {
        errors.push_back("the values are larger than " + std::to_string(kMaxFileBytes / 1024) + " KB");
        return false;
    }
    // Has to come before the parse, so that deeply nested text is turned away without building its
    // tree.
    if (Depth(text) > kMaxDepth) {
        errors.push_back("the values nest deeper than " + std::to_string(kMaxDepth) + " levels");
        return false;
    }
    // The last argument turns exceptions off: broken text yields a discarded value, tested next,
    // instead of a throw.
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        errors.push_back("the values are not valid JSON");
        return false;
    }
    if (!j.is_object()) {
        errors.push_back("the values must be a JSON object of names and values");
        return false;
    }
    DesignValues changed = values;
    // The loop carries on after a fault, so one run reports every bad entry. The library keeps
    // object keys sorted, so faults come in name order, not in the order of the text.
    for (const auto& [name, value] : j.items()) {
        const Binding* b = BindingOf(name);
        if (!b) {
            errors.push_back("\"" + name + "\" is no designer value (`beastbrew values` lists them)");
            continue;
        }
        std::string fault = Set(*b, value, changed);
        if (!fault.empty()) errors.push_back(std::move(fault));
    }
    if (!errors.empty()) return false;
    values = std::move(changed);
    // The dump has sorted keys and no spacing, so { "b": 1, "a": 2 } and {"a":2,"b":1} give the
    // same text. An empty object succeeds and gives an empty string rather than "{}".
    if (canonical) *canonical = j.empty() ? std::string() : j.dump();
    return true;
}

bool DesignValueTable::ApplyFile(const std::string& path, DesignValues& values, std::vector<std::string>& errors,
                                 std::string* canonical) {
    errors.clear();
    std::string text, error;
    // When reading fails, Apply is not reached, so the values and the canonical text are left
    // alone.
    if (!ReadValuesFile(path, text, error)) {
        errors.push_back(error);
        return false;
    }
    return Apply(text, values, errors, canonical);
}

std::string DesignValueTable::Describe() {
    size_t width = 0;
    // The longest name sets the width of the first column, so a longer name added to the table
    // widens every row.
    for (const Entry& e : Entries()) width = std::max(width, e.name.size());
    std::string out;
    // Each row is formatted in this buffer, and snprintf cuts what doesn't fit, line break
    // included. Name, value, range and meaning together must stay below 512 characters.
    char line[512];
    std::snprintf(line, sizeof line, "%-*s  %-28s  %-13s  %s\n", static_cast<int>(width), "name", "default", "range", "meaning");
    out += line;
    for (const Entry& e : Entries()) {
        std::string range = RangeText(e);
        // Lists show their size here, because a foe list's numeric range is only 0 .. 0: it reads
        // "1 to 10 names", and the spider targets read "4 of 0 .. 5".
        if (e.kind == Kind::FoeList) range = std::to_string(e.minSize) + " to " + std::to_string(e.maxSize) + " names";
        if (e.kind == Kind::IntList) range = std::to_string(e.minSize) + " of " + range;
        std::string value = ValueText(DesignValues::Defaults(), e);
        std::snprintf(line, sizeof line, "%-*s  %-28s  %-13s  %s (%s)\n", static_cast<int>(width), e.name.c_str(),
                      value.size() > 28 ? "(list below)" : value.c_str(), range.c_str(), e.meaning.c_str(), KindName(e.kind));
        out += line;
        // The limit of 28 matches the width of the default column. A longer value gets a line of
        // its own, appended directly so the row buffer doesn't limit it.
        if (value.size() > 28) out += "    " + value + "\n";
    }
    return out;
}

std::string DesignValueTable::DefaultsJson() {
    // Written by hand so the entries keep the table's order and floats their short form.
    std::string out = "{\n";
    // Names go through Json to be quoted and escaped, while values are already JSON text and are
    // pasted as they are. The last entry gets no comma, since JSON allows none before the closing
    // brace.
    const auto& entries = Entries();
    for (size_t i = 0; i < entries.size(); ++i)
        out += "  " + Json(entries[i].name).dump() + ": " + ValueText(DesignValues::Defaults(), entries[i]) +
               (i + 1 < entries.size() ? ",\n" : "\n");
    return out + "}\n";
}
