#pragma once
// The runner's account of a game: one line per event that matters and a summary at the end. It
// watches the running game from outside, once a frame: the saved record (parts, coins, potions,
// tutorial steps, waves, gates, reception points, slots), the analytics reports (stage starts and
// results), the message line, the player's form, the death panel and its decision, the chests,
// the farm monsters' deaths and the advertisements on screen (the interstitials counted by the
// placement that asked for them, so the summary shows how many a walking player sees).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Core.h"

class GameScene;
class GameData;
namespace engine {
struct EventRecord;
}  // namespace engine

class RunReport {
public:
    explicit RunReport(std::FILE* out = stdout);
    ~RunReport();
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    // Looks at the game after a frame and prints what changed.
    void Poll();
    // Also a line at every change of the coins held ("coins +5 (holding 40)"), for tools that
    // follow the economy.
    void SetCoinLines(bool on) { coinLines_ = on; }
    // The summary lines.
    void Summary(double wallSeconds);

private:
    struct Seen {
        bool valid = false;
        int ant = 0, scorpion = 0, crab = 0, bron = 0, coins = 0, bottles = 0, step = 0, wave = 0, kills = 0, boss = 0;
        bool finishWave = false;
        std::vector<bool> gates, points, slots;
        std::vector<int> installed;
    };

    void Line(std::string_view text);
    // One line from its parts (texts and whole numbers), composed in a kept buffer.
    template <class... T>
    void Say(const T&... parts);
    void Record();
    bool Unchanged(const GameData& g) const;
    void Parts(const char* kind, int before, int now);
    void StepReached(int step);
    void Analytics();
    void CountInterstitial(const engine::EventRecord& r);
    void Scene();
    void Screen();

    std::FILE* out_;
    Seen seen_, now_;
    uint64_t analyticsSeen_ = 0;  // of all the analytics events sent
    std::string massage_;
    std::string line_;  // the line being composed, kept for its storage
    bool monster_ = false, deadPanel_ = false, adShown_ = false, coinLines_ = false;
    // A death was accepted: the next return to human form is that death, not a won stage.
    bool deathPending_ = false;
    engine::Ref<GameScene> scene_;
    // The level's farm monsters and whether each was dead at the last poll, side by side so the
    // poll of every frame reads one list.
    struct Watched {
        engine::Ref<engine::Component> monster;
        bool dead = false;
    };
    std::vector<Watched> farmMonsters_;
    engine::Ref<engine::Component> chest_;
    bool chestOpen_ = false;

    // Totals for the summary.
    int wavesWon_ = 0, stagesWon_ = 0, stagesLost_ = 0, deaths_ = 0, revivals_ = 0, farmKills_ = 0, arenaKills_ = 0;
    int potions_ = 0, transformations_ = 0, chests_ = 0, gatesOpened_ = 0, ads_ = 0;
    long coinsEarned_ = 0, coinsSpent_ = 0;
    // The first time each tutorial step was seen, by step (a sorted list with room kept).
    std::vector<std::pair<int, double>> stepTimes_;
    // Interstitials that went on screen, by the placement that asked for them.
    // Entries [0, placements_) in name order; the rest are kept room.
    std::vector<std::pair<std::string, int>> interstitials_;
    size_t placements_ = 0;
    double started_ = 0;
};
