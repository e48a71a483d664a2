/*
 * Finds out what happened in the game by comparing states and keeps the totals. Each Poll sets the
 * present state against what the poll before it stored, prints a line for a difference and then
 * stores the new state, so an event lasting many frames is reported once. Record watches the saved
 * game, Analytics the events sent, Scene the loaded level and Screen the menu. They share line_ as
 * a scratch buffer, so its text must be printed or used up before the next Say. The death callback
 * set up in Scene runs between polls and leaves deathPending_ for a later poll to read.
 */
#include "RunReport.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <type_traits>

#include "engine/platform/AdsMediationService.h"
#include "engine/platform/AnalyticsService.h"
#include "game/app/GameC.h"
#include "game/app/MenuUI.h"
#include "game/monsters/FarmMonster.h"
#include "game/player/Player.h"
#include "game/player/PlayerBodyMonster.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "game/ui/DeadPanel.h"
#include "game/ui/InformationMassage.h"
#include "game/ui/Stages.h"
#include "game/world/Chest.h"
#include "game/world/GameScene.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// Indexed by the number kept for an installed potion, which Record clamps to 0..4 to stay inside
// these five names.
const char* kKinds[] = {"Null", "Ant", "Scorpoion", "Crab", "Bron"};

// The text forms of the line parts, appended to a kept line.
void Append(std::string& line, const char* text) { line.append(text); }
void Append(std::string& line, const std::string& text) { line.append(text); }
template <class N>
    requires std::is_integral_v<N>
void Append(std::string& line, N n) {
    // The longest 64-bit integer takes 20 characters with its sign, so the conversion always fits
    // and its error code needs no test.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    line.append(digits, end);
}
// A value as std::to_string writes it: a double with six decimals.
void Append(std::string& line, const EventValue& v) {
    if (const bool* b = std::get_if<bool>(&v)) Append(line, *b ? "true" : "false");
    else if (const int* i = std::get_if<int>(&v)) Append(line, *i);
    else if (const double* d = std::get_if<double>(&v)) {
        // The largest double printed with %f needs 309 digits, a point, six decimals and perhaps a
        // sign, 317 characters, so 400 hold any value.
        char text[400];
        const int n = std::snprintf(text, sizeof text, "%f", *d);
        // snprintf returns a negative number on failure, which the clamp turns into an empty
        // append rather than a huge length.
        line.append(text, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof text) - 1)));
    } else Append(line, std::get<std::string>(v));
}

// Whether a value's text form is `text`.
bool ValueIs(const EventValue* v, std::string_view text) {
    // A missing parameter matches only the empty text, so asking whether an absent result is "win"
    // gives false.
    if (!v) return text.empty();
    if (const std::string* s = std::get_if<std::string>(v)) return *s == text;
    if (const bool* b = std::get_if<bool>(v)) return text == (*b ? "true" : "false");
    // Numbers are compared in their printed form, so a double 2 matches "2.000000" and not "2".
    // The buffer is kept between calls to reuse its storage.
    thread_local std::string scratch;
    scratch.clear();
    Append(scratch, *v);
    return scratch == text;
}
}

// Game times in the summary count from this moment, so the report should be made when the play to
// be measured begins.
RunReport::RunReport(std::FILE* out) : out_(out) {
    started_ = Time::timeAsDouble();
    stepTimes_.reserve(64);
    // Room for every placement the game names, made before play.
    interstitials_.resize(16);
    for (auto& e : interstitials_) e.first.reserve(32);
    line_.reserve(256);
    massage_.reserve(256);  // the last message shown, copied when it changes
}

// Keeps the list sorted by step and records a step only once: if the game returns to step 3, the
// time of its first visit stays.
void RunReport::StepReached(int step) {
    auto it = std::lower_bound(stepTimes_.begin(), stepTimes_.end(), step,
                               [](const std::pair<int, double>& e, int s) { return e.first < s; });
    if (it == stepTimes_.end() || it->first != step) stepTimes_.insert(it, {step, Time::timeAsDouble()});
}

// The subscription made in Scene captures this object, so it has to be removed before the report
// goes, or a later death result would call into freed memory.
RunReport::~RunReport() {
    if (GameScene* scene = scene_.get()) scene->DeadResult.Unsubscribe(this);
}

void RunReport::Line(std::string_view text) {
    // A string_view need not end in a zero byte, so its length is passed along with the pointer.
    std::fprintf(out_, "[%8.2f] %.*s\n", Time::timeAsDouble(), static_cast<int>(text.size()), text.data());
}

// The parts are appended from left to right into line_. No part may refer to line_ itself, since
// it is emptied first.
template <class... T>
void RunReport::Say(const T&... parts) {
    line_.clear();
    (Append(line_, parts), ...);
    Line(line_);
}

void RunReport::Poll() {
    SaveLoadSystem* save = SaveLoadSystem::Instance();
    // Nothing is watched until there is saved data, so the first record line describes a loaded
    // game and not an empty one.
    if (!save || !save->HasData()) return;
    Record();
    Analytics();
    Scene();
    Screen();
}

// Going from 3 to 5 prints "part +2 Ant (carrying 5)", and from 5 to 0 prints "deposit 5 Ant
// parts". Equal counts print nothing.
void RunReport::Parts(const char* kind, int before, int now) {
    if (now > before) Say("part +", now - before, " ", kind, " (carrying ", now, ")");
    else if (now < before) Say("deposit ", before - now, " ", kind, " parts");
}

namespace {
// The same flags, compared one by one walking both lists: the library's comparison (and indexing)
// of bit lists works out each bit's place anew, several times the work for the few flags the
// record holds.
bool SameFlags(const std::vector<bool>& a, const std::vector<bool>& b) {
    // The walk below checks only the end of the first list, so the sizes must be equal before it
    // starts.
    if (a.size() != b.size()) return false;
    auto other = b.begin();
    for (const bool flag : a) {
        if (flag != *other) return false;
        ++other;
    }
    return true;
}
}  // namespace

// Whether the record holds what was seen at the last poll: most frames change nothing in it,
// and then nothing is copied or compared line by line.
bool RunReport::Unchanged(const GameData& g) const {
    const Seen& s = seen_;
    // While nothing has been seen the answer is false, which sends the first poll on to Record's
    // starting line. The sizes of the installed lists are compared here too, so the loop below can
    // index both.
    if (!s.valid || g.Ant.Value() != s.ant || g.Scprpion.Value() != s.scorpion || g.Crab.Value() != s.crab ||
        g.Bron.Value() != s.bron || g.Coins.Value() != s.coins || g.MakeBottels.Value() != s.bottles ||
        g.TutorialStep.Value() != s.step || g.CurentWave.Value() != s.wave || g.WaveCount.Value() != s.kills ||
        g.Boss.Value() != s.boss || g.FinishWave.Value() != s.finishWave || !SameFlags(g.Gates, s.gates) ||
        !SameFlags(g.ReceptionPoints, s.points) || !SameFlags(g.StationPoints, s.slots) || g.SetStation.size() != s.installed.size())
        return false;
    for (size_t i = 0; i < g.SetStation.size(); ++i)
        if (static_cast<int>(g.SetStation[i]) != s.installed[i]) return false;
    return true;
}

void RunReport::Record() {
    GameData& g = SLS::Data().Game;
    if (Unchanged(g)) return;
    // Filled in place each poll (its lists keep their room), then swapped with what was seen.
    Seen& now = now_;
    now.valid = true;
    now.ant = g.Ant.Value();
    now.scorpion = g.Scprpion.Value();
    now.crab = g.Crab.Value();
    now.bron = g.Bron.Value();
    now.coins = g.Coins.Value();
    now.bottles = g.MakeBottels.Value();
    now.step = g.TutorialStep.Value();
    now.wave = g.CurentWave.Value();
    now.kills = g.WaveCount.Value();
    now.boss = g.Boss.Value();
    now.finishWave = g.FinishWave.Value();
    now.gates = g.Gates;
    now.points = g.ReceptionPoints;
    now.slots = g.StationPoints;
    now.installed.clear();
    for (ResType t : g.SetStation) now.installed.push_back(static_cast<int>(t));
    // The first look only sets the starting point: gates already open or coins already held in the
    // save are not counted as events of this run. Waves are stored from 0 and printed from 1.
    if (!seen_.valid) {
        seen_ = now;
        StepReached(now.step);
        Line("record: level " + std::to_string(g.Level.Value()) + ", wave " + std::to_string(now.wave + 1) + ", tutorial step " +
             std::to_string(now.step) + ", coins " + std::to_string(now.coins) + ", potions made " + std::to_string(now.bottles));
        return;
    }
    Parts("Ant", seen_.ant, now.ant);
    Parts("Scorpoion", seen_.scorpion, now.scorpion);
    Parts("Crab", seen_.crab, now.crab);
    Parts("Bron", seen_.bron, now.bron);
    if (coinLines_ && now.coins != seen_.coins)
        Say("coins ", now.coins > seen_.coins ? "+" : "", now.coins - seen_.coins, " (holding ", now.coins, ")");
    // Totals use the net change between two polls, so gaining 5 and paying 3 within one frame adds
    // 2 to the earned coins and nothing to the spent ones.
    if (now.coins > seen_.coins) coinsEarned_ += now.coins - seen_.coins;
    if (now.coins < seen_.coins) coinsSpent_ += seen_.coins - now.coins;
    if (now.bottles > seen_.bottles) {
        potions_ += now.bottles - seen_.bottles;
        Say("potion brewed (", now.bottles, " so far)");
    }
    if (now.step != seen_.step) {
        StepReached(now.step);
        Say("tutorial step ", seen_.step, " -> ", now.step);
    }
    // Only a rise counts. When the counter falls back for a new wave, the drop adds nothing and
    // the next rise is measured from the lower value.
    if (now.kills > seen_.kills) {
        arenaKills_ += now.kills - seen_.kills;
        Say("arena kill (", now.kills, " this wave)");
    }
    if (now.finishWave && !seen_.finishWave) Say("wave ", now.wave + 1, " complete");
    if (now.wave != seen_.wave) Say("wave ", now.wave + 1, " begins");
    if (now.boss != seen_.boss) Say("boss counter ", seen_.boss, " -> ", now.boss);
    // Only indexes present in both lists are compared, so a list that changes its length between
    // polls is never read past its end. The three loops after this one do the same.
    for (size_t i = 0; i < now.gates.size() && i < seen_.gates.size(); ++i)
        if (now.gates[i] && !seen_.gates[i]) {
            ++gatesOpened_;
            Say("gate ", i, " opened");
        }
    for (size_t i = 0; i < now.points.size() && i < seen_.points.size(); ++i)
        if (now.points[i] && !seen_.points[i]) Say("reception point ", i, " opened");
    for (size_t i = 0; i < now.slots.size() && i < seen_.slots.size(); ++i)
        if (now.slots[i] && !seen_.slots[i]) Say("potion slot ", i, " opened");
    // Reported only when an empty slot, 0, gets a potion; exchanging one kind for another prints
    // nothing.
    for (size_t i = 0; i < now.installed.size() && i < seen_.installed.size(); ++i)
        if (now.installed[i] != 0 && seen_.installed[i] == 0)
            Say("potion ", kKinds[std::clamp(now.installed[i], 0, 4)], " installed in slot ", i);
    // The swap hands the old lists back to now_, where the next changed poll overwrites them and
    // reuses their storage.
    std::swap(seen_, now_);
}

void RunReport::Analytics() {
    Engine* e = Engine::CurrentOrNull();
    auto* analytics = e ? e->findSystem<AnalyticsService>() : nullptr;
    if (!analytics) return;
    const auto sent = analytics->sent();
    // Counted over every event sent, so the sent list dropping its oldest records loses none
    // that were not seen yet (it keeps far more than one frame sends).
    const uint64_t first = analytics->sentTotal() - sent.size();
    // Positions count from the first event ever sent. With 1000 sent and 256 still kept, first is
    // 744: a reader left at 700 moves on to 744, which is sent[0].
    if (analyticsSeen_ < first) analyticsSeen_ = first;
    for (; analyticsSeen_ < analytics->sentTotal(); ++analyticsSeen_) {
        const EventRecord& r = sent[analyticsSeen_ - first];
        // This comes before the name filter, which would drop the advertisement events, and before
        // line_ is filled, because the count uses line_ for its key.
        CountInterstitial(r);
        if (r.name != "stage_start" && r.name != "stage_finish" && r.name != "level_start" && r.name != "level_finish") continue;
        line_.assign(r.name);
        for (const auto& entry : r.parameters.entries()) {
            Append(line_, " ");
            Append(line_, entry.key);
            Append(line_, "=");
            Append(line_, entry.value);
        }
        Line(line_);
        if (r.name != "stage_finish") continue;
        // Any result other than "win", a missing one included, counts as a lost stage.
        if (ValueIs(r.parameters.Find("result"), "win")) ++wavesWon_;
        else ++stagesLost_;
    }
}

void RunReport::CountInterstitial(const EventRecord& r) {
    // The facade reports an interstitial it asked for past its cooldown; "success" means one was
    // ready, so it went on screen.
    if (r.name != "video_ads_available") return;
    const EventValue* type = r.parameters.Find("ad_type");
    const EventValue* result = r.parameters.Find("result");
    if (!type || !result || !ValueIs(type, "interstitial") || !ValueIs(result, "success")) return;
    const EventValue* place = r.parameters.Find("placement");
    // Borrows line_ to build the placement name without a new string. An event with no placement
    // is counted under the empty name.
    std::string& key = line_;
    key.clear();
    if (place) Append(key, *place);
    auto seen = interstitials_.begin() + static_cast<std::ptrdiff_t>(placements_);
    auto it = std::find_if(interstitials_.begin(), seen, [&](const auto& e) { return e.first == key; });
    if (it == seen) {
        // A new placement takes the next kept entry and moves to its place in name order.
        if (placements_ == interstitials_.size()) interstitials_.emplace_back();
        // The position is worked out again from placements_, since growing the vector invalidates
        // the iterators found above.
        it = interstitials_.begin() + static_cast<std::ptrdiff_t>(placements_++);
        it->first.assign(key);
        it->second = 0;
        auto at = std::upper_bound(interstitials_.begin(), it, *it,
                                   [](const auto& a, const auto& b) { return a.first < b.first; });
        // With "a" and "c" in use and "b" written at index 2, upper_bound finds index 1 and the
        // rotation gives a, b, c. The entry must carry its new name before this search.
        std::rotate(at, it, it + 1);
        it = at;
    }
    ++it->second;
}

void RunReport::Scene() {
    GameC* app = GameC::Instance();
    GameScene* scene = app ? app->GameScene.get() : nullptr;
    if (!scene) return;
    // A different scene means new objects: the old subscription is dropped, the monster list is
    // rebuilt with each one's present state, so those already dead are not reported as kills, and
    // the new scene is subscribed to.
    if (scene_.get() != scene) {
        if (GameScene* old = scene_.get()) old->DeadResult.Unsubscribe(this);
        scene_ = scene;
        farmMonsters_.clear();
        for (FarmMonster* m : scene->gameObject()->GetComponentsInChildren<FarmMonster>(true))
            farmMonsters_.push_back({m, m->IsDestroy});
        scene->DeadResult.Subscribe(this, [this](bool accepted) {
            if (accepted) {
                ++deaths_;
                // Set only if the player was a monster at the last poll. A death accepted in human
                // form has no return to human form to explain, and a flag left set would hide the
                // next won stage.
                deathPending_ = monster_;
                Line("death accepted");
            } else {
                ++revivals_;
                Line("revived");
            }
        });
    }
    for (Watched& w : farmMonsters_) {
        auto* m = static_cast<FarmMonster*>(w.monster.get());
        if (!m) continue;
        if (m->IsDestroy && !w.dead) {
            ++farmKills_;
            Say("killed ", m->gameObject()->name);
        }
        // Stored on every poll, so a monster that comes back to life can be counted again when it
        // next dies.
        w.dead = m->IsDestroy;
    }
    if (Player* p = scene->Player.get()) {
        const bool monster = p->ModelMonster && p->ModelMonster->gameObject()->activeInHierarchy();
        if (monster != monster_) {
            if (monster) {
                ++transformations_;
                Say("transformed into the monster (", static_cast<int>(p->ModelMonster->maxHp), " hp, ",
                    static_cast<int>(p->ModelMonster->damag), " damage)");
            } else {
                Line("back in human form");
                // Back at the base with no death decided: the last wave of a stage was won.
                if (!deathPending_) {
                    ++stagesWon_;
                    Line("stage won: back at the base");
                }
                // One accepted death explains one return, so the flag is cleared for the next
                // transformation.
                deathPending_ = false;
            }
            monster_ = monster;
        }
    }
    ::Chest* chest = scene->Chest.get();
    // A newly found chest is taken over with its present state, so one that is already open is not
    // counted as opened.
    if (chest != chest_.get()) {
        chest_ = chest;
        chestOpen_ = chest && chest->isOpen;
    }
    if (chest && chest->isOpen != chestOpen_) {
        chestOpen_ = chest->isOpen;
        if (chestOpen_) {
            ++chests_;
            Say("chest opened x", chest->index);
        }
    }
}

void RunReport::Screen() {
    MenuUI* menu = MenuUI::Instance();
    if (!menu) return;
    if (InformationMassage* line = menu->InformationMassage.get()) {
        const bool shown = line->gameObject()->activeInHierarchy();
        // Read in place: the label is only copied when it changed.
        static const std::string none;
        // A hidden line reads as empty text, so the same message is printed again if it is hidden
        // for a poll and then shown once more.
        const std::string& text = shown && line->text ? line->text->text : none;
        if (text != massage_) {
            if (shown) Say("message \"", text, "\"");
            massage_ = text;
        }
    }
    const bool dead = menu->DeadPanel && menu->DeadPanel->gameObject()->activeInHierarchy();
    if (dead && !deadPanel_) Line("death panel");
    deadPanel_ = dead;
    Engine* e = Engine::CurrentOrNull();
    auto* ads = e ? e->findSystem<AdsMediationService>() : nullptr;
    const AdsMediationService::ShownAd* ad = ads ? ads->currentAd() : nullptr;
    // Counted when an advertisement appears after a poll without one, so one that stays up for
    // many frames counts once.
    if (ad && !adShown_) {
        ++ads_;
        Say(ad->format == AdFormat::Rewarded ? "rewarded" : "interstitial", " advertisement shown");
    }
    adShown_ = ad != nullptr;
}

// Reads the totals without resetting them. A wall time of zero prints a speed of 0.0 instead of
// dividing by it; 600 game seconds in 50 wall seconds print 12.0.
void RunReport::Summary(double wallSeconds) {
    const double game = Time::timeAsDouble() - started_;
    std::fprintf(out_, "---- summary ----\n");
    std::fprintf(out_, "game time %.1f s, wall time %.1f s, %.1f game seconds per wall second\n", game, wallSeconds,
                 wallSeconds > 0 ? game / wallSeconds : 0.0);
    std::fprintf(out_, "waves won %d, stages won %d, stages lost %d\n", wavesWon_, stagesWon_, stagesLost_);
    std::fprintf(out_, "deaths %d, revivals %d\n", deaths_, revivals_);
    std::fprintf(out_, "farm kills %d, arena kills %d, potions %d, transformations %d, chests %d, gates opened %d\n",
                 farmKills_, arenaKills_, potions_, transformations_, chests_, gatesOpened_);
    std::fprintf(out_, "coins earned %ld, spent %ld, advertisements %d\n", coinsEarned_, coinsSpent_, ads_);
    int interstitials = 0;
    std::string places;
    // Stops at placements_, because the entries after it are spare room without a count.
    for (size_t i = 0; i < placements_; ++i) {
        const auto& [place, n] = interstitials_[i];
        interstitials += n;
        places += (places.empty() ? "" : ", ") + place + " " + std::to_string(n);
    }
    std::fprintf(out_, "interstitials shown %d%s%s%s\n", interstitials, places.empty() ? "" : " (", places.c_str(),
                 places.empty() ? "" : ")");
    std::fprintf(out_, "time to each tutorial step:");
    // Times are relative to the start of the report: step 3 first seen 42 seconds in prints
    // "3@42s".
    for (const auto& [step, t] : stepTimes_) std::fprintf(out_, " %d@%.0fs", step, t - started_);
    std::fprintf(out_, "\n");
    std::fflush(out_);
}
