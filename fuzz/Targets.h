#pragma once
// What the fuzz program feeds: the real files it mutates, and the readers (and the game) it feeds
// them to. Every target must return normally for every input; a crash, an uncaught exception, a
// sanitizer report or a hang is a fault.
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

enum class Target { Record, Prefs, Recording, Game };
inline constexpr int kTargets = 4;
const char* NameOf(Target t);

// The real files: the saved record of a fresh game, of a played game and of a game late in its
// loop; the preference file that holds them; a recording of the played game.
struct Seeds {
    std::vector<std::string> records;
    std::vector<std::string> prefs;
    std::vector<std::string> recordings;
};
// Plays the game headless for `seconds` of game time with the autoplay bot, recording it, and
// collects the files it leaves.
Seeds MakeSeeds(double seconds, uint64_t seed);

// The readers, in process.
void ReadRecord(const std::string& text);
void ReadPrefs(const std::string& text);
void ReadRecording(const std::string& bytes);
// Starts the game on a record text and plays `frames` frames with the autoplay bot.
void PlayGame(const std::string& record, int frames, uint64_t seed);

// A recording's bytes with the trailing checksum recomputed, so that a mutation reaches the
// decoder's body instead of stopping at the checksum.
std::string WithChecksum(std::string bytes);

}  // namespace fuzz
