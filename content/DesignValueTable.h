#pragma once
// The designer values by name: each value of DesignValues has a stable name ("gate.0.cost",
// "wave.3.foes", "farmMonster.Ant.Hp"), a kind (a whole number, a number, a list of enemy
// template names, a list of whole numbers), a range and a line saying what it does.
//
// A values file is a JSON object of names and values, read with a size cap and a depth limit:
//   { "gate.0.cost": 45, "wave.1.foes": ["Melle", "Melle"], "human.maxHp": 120 }
// Every name must be known and every value of its kind and inside its range; the file is refused
// whole otherwise, with one message per fault naming the value. The overrides are kept as a
// canonical JSON text (Overrides), which is what a recording stores so a replay builds the same
// level.
#include <string>
#include <vector>

#include "content/DesignValues.h"

class DesignValueTable {
public:
    enum class Kind { Int, Float, FoeList, IntList };
    struct Entry {
        std::string name;
        Kind kind;
        double min, max;     // of the value, or of each list element
        int minSize, maxSize;  // lists: how many elements
        std::string meaning;
    };

    // Every entry, in the order `beastbrew values` prints them.
    static const std::vector<Entry>& Entries();
    static const Entry* Find(const std::string& name);
    static const char* KindName(Kind k);
    // The value of an entry in a set of values, as JSON text ("45", "0.85", "[\"Melle\"]").
    static std::string ValueText(const DesignValues& values, const Entry& e);

    // Applies the overrides of a JSON text to `values`. False with one message per fault in
    // `errors` (nothing is applied then). `canonical` receives the overrides as canonical JSON.
    static bool Apply(const std::string& text, DesignValues& values, std::vector<std::string>& errors,
                      std::string* canonical = nullptr);
    // Reads a values file (a regular file of at most kMaxFileBytes) and applies it.
    static bool ApplyFile(const std::string& path, DesignValues& values, std::vector<std::string>& errors,
                          std::string* canonical = nullptr);

    // The whole table with the defaults: aligned text, or a JSON values file of every default.
    static std::string Describe();
    static std::string DefaultsJson();

    static constexpr size_t kMaxFileBytes = 256 * 1024;
    static constexpr int kMaxDepth = 8;
};
