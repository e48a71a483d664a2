#include "RunReport.h"

#include <algorithm>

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
const char* kKinds[] = {"Null", "Ant", "Scorpoion", "Crab", "Bron"};

std::string ValueText(const EventValue& v) {
    if (const bool* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (const double* d = std::get_if<double>(&v)) return std::to_string(*d);
    return std::get<std::string>(v);
}
}

RunReport::RunReport(std::FILE* out) : out_(out) { started_ = Time::timeAsDouble(); }

RunReport::~RunReport() {
    if (GameScene* scene = scene_.get()) scene->DeadResult.Unsubscribe(this);
}

void RunReport::Line(const std::string& text) {
    std::fprintf(out_, "[%8.2f] %s\n", Time::timeAsDouble(), text.c_str());
}

void RunReport::Poll() {
    SaveLoadSystem* save = SaveLoadSystem::Instance();
    if (!save || !save->HasData()) return;
    Record();
    Analytics();
    Scene();
    Screen();
}

void RunReport::Parts(const char* kind, int before, int now) {
    if (now > before) Line("part +" + std::to_string(now - before) + " " + kind + " (carrying " + std::to_string(now) + ")");
    else if (now < before) Line("deposit " + std::to_string(before - now) + " " + kind + " parts");
}

// Whether the record holds what was seen at the last poll: most frames change nothing in it,
// and then nothing is copied or compared line by line.
bool RunReport::Unchanged(const GameData& g) const {
    const Seen& s = seen_;
    if (!s.valid || g.Ant.Value() != s.ant || g.Scprpion.Value() != s.scorpion || g.Crab.Value() != s.crab ||
        g.Bron.Value() != s.bron || g.Coins.Value() != s.coins || g.MakeBottels.Value() != s.bottles ||
        g.TutorialStep.Value() != s.step || g.CurentWave.Value() != s.wave || g.WaveCount.Value() != s.kills ||
        g.Boss.Value() != s.boss || g.FinishWave.Value() != s.finishWave || g.Gates != s.gates ||
        g.ReceptionPoints != s.points || g.StationPoints != s.slots || g.SetStation.size() != s.installed.size())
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
    if (!seen_.valid) {
        seen_ = now;
        stepTimes_[now.step] = Time::timeAsDouble();
        Line("record: level " + std::to_string(g.Level.Value()) + ", wave " + std::to_string(now.wave + 1) + ", tutorial step " +
             std::to_string(now.step) + ", coins " + std::to_string(now.coins) + ", potions made " + std::to_string(now.bottles));
        return;
    }
    Parts("Ant", seen_.ant, now.ant);
    Parts("Scorpoion", seen_.scorpion, now.scorpion);
    Parts("Crab", seen_.crab, now.crab);
    Parts("Bron", seen_.bron, now.bron);
    if (coinLines_ && now.coins != seen_.coins)
        Line("coins " + std::string(now.coins > seen_.coins ? "+" : "") + std::to_string(now.coins - seen_.coins) +
             " (holding " + std::to_string(now.coins) + ")");
    if (now.coins > seen_.coins) coinsEarned_ += now.coins - seen_.coins;
    if (now.coins < seen_.coins) coinsSpent_ += seen_.coins - now.coins;
    if (now.bottles > seen_.bottles) {
        potions_ += now.bottles - seen_.bottles;
        Line("potion brewed (" + std::to_string(now.bottles) + " so far)");
    }
    if (now.step != seen_.step) {
        if (!stepTimes_.count(now.step)) stepTimes_[now.step] = Time::timeAsDouble();
        Line("tutorial step " + std::to_string(seen_.step) + " -> " + std::to_string(now.step));
    }
    if (now.kills > seen_.kills) {
        arenaKills_ += now.kills - seen_.kills;
        Line("arena kill (" + std::to_string(now.kills) + " this wave)");
    }
    if (now.finishWave && !seen_.finishWave) Line("wave " + std::to_string(now.wave + 1) + " complete");
    if (now.wave != seen_.wave) Line("wave " + std::to_string(now.wave + 1) + " begins");
    if (now.boss != seen_.boss) Line("boss counter " + std::to_string(seen_.boss) + " -> " + std::to_string(now.boss));
    for (size_t i = 0; i < now.gates.size() && i < seen_.gates.size(); ++i)
        if (now.gates[i] && !seen_.gates[i]) {
            ++gatesOpened_;
            Line("gate " + std::to_string(i) + " opened");
        }
    for (size_t i = 0; i < now.points.size() && i < seen_.points.size(); ++i)
        if (now.points[i] && !seen_.points[i]) Line("reception point " + std::to_string(i) + " opened");
    for (size_t i = 0; i < now.slots.size() && i < seen_.slots.size(); ++i)
        if (now.slots[i] && !seen_.slots[i]) Line("potion slot " + std::to_string(i) + " opened");
    for (size_t i = 0; i < now.installed.size() && i < seen_.installed.size(); ++i)
        if (now.installed[i] != 0 && seen_.installed[i] == 0)
            Line(std::string("potion ") + kKinds[std::clamp(now.installed[i], 0, 4)] + " installed in slot " + std::to_string(i));
    std::swap(seen_, now_);
}

void RunReport::Analytics() {
    Engine* e = Engine::CurrentOrNull();
    auto* analytics = e ? e->findSystem<AnalyticsService>() : nullptr;
    if (!analytics) return;
    const auto& sent = analytics->sent();
    for (; analyticsSeen_ < sent.size(); ++analyticsSeen_) {
        const EventRecord& r = sent[analyticsSeen_];
        CountInterstitial(r);
        if (r.name != "stage_start" && r.name != "stage_finish" && r.name != "level_start" && r.name != "level_finish") continue;
        std::string text = r.name;
        for (const auto& entry : r.parameters.entries()) text += " " + entry.key + "=" + ValueText(entry.value);
        Line(text);
        if (r.name != "stage_finish") continue;
        const EventValue* value = r.parameters.Find("result");
        const std::string result = value ? ValueText(*value) : std::string();
        if (result == "win") ++wavesWon_;
        else ++stagesLost_;
    }
}

void RunReport::CountInterstitial(const EventRecord& r) {
    // The facade reports an interstitial it asked for past its cooldown; "success" means one was
    // ready, so it went on screen.
    if (r.name != "video_ads_available") return;
    const EventValue* type = r.parameters.Find("ad_type");
    const EventValue* result = r.parameters.Find("result");
    if (!type || !result || ValueText(*type) != "interstitial" || ValueText(*result) != "success") return;
    const EventValue* place = r.parameters.Find("placement");
    ++interstitials_[place ? ValueText(*place) : std::string()];
}

void RunReport::Scene() {
    GameC* app = GameC::Instance();
    GameScene* scene = app ? app->GameScene.get() : nullptr;
    if (!scene) return;
    if (scene_.get() != scene) {
        if (GameScene* old = scene_.get()) old->DeadResult.Unsubscribe(this);
        scene_ = scene;
        farmMonsters_.clear();
        for (FarmMonster* m : scene->gameObject()->GetComponentsInChildren<FarmMonster>(true))
            farmMonsters_.push_back({m, m->IsDestroy});
        scene->DeadResult.Subscribe(this, [this](bool accepted) {
            if (accepted) {
                ++deaths_;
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
            Line("killed " + m->gameObject()->name);
        }
        w.dead = m->IsDestroy;
    }
    if (Player* p = scene->Player.get()) {
        const bool monster = p->ModelMonster && p->ModelMonster->gameObject()->activeInHierarchy();
        if (monster != monster_) {
            if (monster) {
                ++transformations_;
                Line("transformed into the monster (" + std::to_string(static_cast<int>(p->ModelMonster->maxHp)) + " hp, " +
                     std::to_string(static_cast<int>(p->ModelMonster->damag)) + " damage)");
            } else {
                Line("back in human form");
                // Back at the base with no death decided: the last wave of a stage was won.
                if (!deathPending_) {
                    ++stagesWon_;
                    Line("stage won: back at the base");
                }
                deathPending_ = false;
            }
            monster_ = monster;
        }
    }
    ::Chest* chest = scene->Chest.get();
    if (chest != chest_.get()) {
        chest_ = chest;
        chestOpen_ = chest && chest->isOpen;
    }
    if (chest && chest->isOpen != chestOpen_) {
        chestOpen_ = chest->isOpen;
        if (chestOpen_) {
            ++chests_;
            Line("chest opened x" + std::to_string(chest->index));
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
        const std::string& text = shown && line->text ? line->text->text : none;
        if (text != massage_) {
            if (shown) Line("message \"" + text + "\"");
            massage_ = text;
        }
    }
    const bool dead = menu->DeadPanel && menu->DeadPanel->gameObject()->activeInHierarchy();
    if (dead && !deadPanel_) Line("death panel");
    deadPanel_ = dead;
    Engine* e = Engine::CurrentOrNull();
    auto* ads = e ? e->findSystem<AdsMediationService>() : nullptr;
    const AdsMediationService::ShownAd* ad = ads ? ads->currentAd() : nullptr;
    if (ad && !adShown_) {
        ++ads_;
        Line(std::string(ad->format == AdFormat::Rewarded ? "rewarded" : "interstitial") + " advertisement shown");
    }
    adShown_ = ad != nullptr;
}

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
    for (const auto& [place, n] : interstitials_) {
        interstitials += n;
        places += (places.empty() ? "" : ", ") + place + " " + std::to_string(n);
    }
    std::fprintf(out_, "interstitials shown %d%s%s%s\n", interstitials, places.empty() ? "" : " (", places.c_str(),
                 places.empty() ? "" : ")");
    std::fprintf(out_, "time to each tutorial step:");
    for (const auto& [step, t] : stepTimes_) std::fprintf(out_, " %d@%.0fs", step, t - started_);
    std::fprintf(out_, "\n");
    std::fflush(out_);
}
