#pragma once
// Seeded mutations of real files for the fuzz program. Text mutations work on bytes (truncation,
// bit flips, insertions, deletions) and on the JSON values they find (type swaps, extreme
// numbers, deep nesting, huge arrays, renamed keys, spliced values); byte mutations serve the
// binary recording. The same seed gives the same sequence of inputs.
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace fuzz {

class Mutator {
public:
    explicit Mutator(uint64_t seed) : rng_(seed) {}

    // A value below n (n > 0).
    uint64_t Below(uint64_t n) { return std::uniform_int_distribution<uint64_t>(0, n - 1)(rng_); }
    bool Chance(int percent) { return Below(100) < static_cast<uint64_t>(percent); }
    template <class T>
    const T& Pick(const std::vector<T>& items) { return items[Below(items.size())]; }

    // One to three stacked mutations of a JSON text; `others` lends values to splice in.
    std::string Json(const std::string& text, const std::vector<std::string>& others);
    // Only mutations that keep a text readable more often than not: numbers and scalars replaced
    // by extreme values or values of another type, keys renamed, short arrays (what starting a
    // game on a mutated record needs).
    std::string JsonValues(const std::string& text);
    // One to three stacked byte mutations.
    std::string Bytes(const std::string& bytes);

    // Numbers at and around every bound a reader or the game could trip on.
    static const std::vector<std::string>& ExtremeNumbers();

private:
    struct Span {
        size_t begin, end;
        bool container, key;
    };
    static std::vector<Span> Values(const std::string& text);
    // The values of a text, remembered for the first few texts (the seeds, mutated again and again).
    std::vector<Span> SeedValues(const std::string& seed);
    std::string OneJson(const std::string& text, const std::vector<Span>& spans, const std::vector<std::string>& others);
    std::string OneValue(const std::string& text);
    std::string OneByte(const std::string& bytes);
    std::string Deep();
    std::string HugeArray(size_t most);
    std::string Replace(const std::string& text, const Span& s, const std::string& with) const;

    std::mt19937_64 rng_;
    std::map<std::string, std::vector<Span>> seedValues_;
};

}  // namespace fuzz
