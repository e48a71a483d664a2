#pragma once
// What the autoplay bot sees: the screen and the world as a player would read them. It finds the
// level's objects by their names and reads only what is on show (objects shown or hidden, labels,
// bars, positions), never the game's own fields: a potion is ready when its point's arrow shows,
// a monster is alive while its health bar shows, a door is open while its leaf is gone, the coins
// are what the counter says. Every name and path it reads is looked up through a handle it
// keeps (engine::KeptLookup), so a frame's looks compare no strings while the level stands.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/LevelLayout.h"
#include "engine/core/Core.h"
#include "engine/core/LookupCache.h"
#include "game/save/GameTypes.h"

class BotEyes {
public:
    struct PointView {
        engine::Vector3 at;
        bool open = false;     // the cover is off
        bool forSale = false;  // the price panel shows
        bool ready = false;    // a potion waits (its arrow shows)
        int missing = 0;       // coins still missing (price panel)
        float progress = 0.f;  // the brewing bar
        int stored = 0;        // parts waiting in the machine
    };
    struct SlotView {
        engine::Vector3 at;
        bool canTake = false;  // its arrow shows: it would take the carried potion
        bool locked = true;
        bool full = false;     // a potion model stands in it
        bool offer = false;    // the fourth slot's offer panel shows
    };
    struct GateView {
        engine::Vector3 at;
        bool present = false;  // still standing
        bool forSale = false;  // its price shows
        int missing = 0;
    };
    struct ChestView {
        engine::Vector3 at;
        bool present = false;
        bool lit = false;  // its arrow shows: the wave is complete
    };

    BotEyes();

    // Looks the level up again when a new one has loaded; true while a level is there.
    bool Refresh();

    // Keeps what is read of the base (reception points, slots, gates, carried counts and potion)
    // and of the arena (the enemies, the wave panel, the chest, the countdown) and the health bar
    // from its first read until Forget() or the next Hold(): deciding one move reads each of them
    // many times, and none of it changes while nothing is done. Hold() again after anything that
    // acts at once (a click), Forget() when the decision is over; without Hold() every read looks
    // again.
    void Hold();
    void Forget();

    // The player.
    engine::Vector3 PlayerPosition() const;
    bool InMonsterForm() const;
    ResType CarriedPotion() const;
    // Fill of the shown body's health bar (1 when none shows).
    float Health() const;
    // The tutorial pointer in the world: shown, and the way it points.
    bool Pointer(engine::Vector3* direction) const;

    // The HUD.
    int Carried(ResType kind) const;
    int Coins() const;
    std::string Massage() const;
    bool Countdown() const;

    // The base.
    PointView Point(int id) const;
    SlotView Slot(int id) const;
    bool ButtonLit() const;
    bool MachineLit() const;
    bool MachineOpen() const;
    bool DoorOpen(bool arena) const;
    GateView Gate(int id) const;

    // Monsters: the alive ones' positions (good until the next call of the same kind).
    const std::vector<engine::Vector3>& FarmMonsters(ResType kind) const;
    const std::vector<engine::Vector3>& Enemies() const;
    ChestView Chest() const;
    // The wave panel: whether it shows, and the enemies it says are left to kill.
    bool WavePanel(int* left) const;
    const std::vector<engine::Vector3>& Hearts() const;

    // Screens.
    static bool FormShown(const std::string& form);
    static bool FormShown(engine::KeptLookup& form);
    static bool ButtonShown(const std::string& form, const std::string& button);
    static bool ButtonShown(engine::KeptLookup& form, engine::KeptLookup& button);
    // Clicks a form's button as UI::Click does, through kept handles; false when it is missing,
    // hidden or not usable.
    static bool Click(engine::KeptLookup& form, engine::KeptLookup& button);
    static bool AdOnScreen();

    // The first whole number a label shows ("12/20" reads 12, "-3" reads -3, none reads 0), read
    // as the C library's atoi reads it from the first minus or digit on, out-of-range values
    // included.
    static int Number(std::string_view text);

private:
    using Kept = engine::KeptLookup;
    // The looks at one of the level's objects found by name, and at its parts.
    struct PointLooks {
        Kept self, cloth, panel, arrow, cost{"Panel/CostText"}, stored{"Info/ResText"}, bar{"Info/FillBar"};
    };
    struct SlotLooks {
        Kept self, arrow, lock, panel, potions[5];
    };
    struct GateLooks {
        Kept self, panel, cost{"Panel/TextCost"};
    };
    // A form of the HUD and its label.
    struct FormLooks {
        Kept form, label{"Text"};
    };

    static const std::string& LabelOf(engine::GameObject* go, Kept& path);
    // The text of a label object (empty without one or without its text).
    static const std::string& TextOf(engine::GameObject* label);
    engine::GameObject* Find(Kept& name) const;
    engine::GameObject* ActiveWave() const;

    engine::Ref<engine::GameObject> levelRoot_;
    engine::Ref<engine::GameObject> player_, human_, monster_;
    std::vector<engine::Ref<engine::GameObject>> farm_[5];
    std::vector<engine::Ref<engine::GameObject>> waves_;
    // The lists handed out, kept so a frame allocates nothing.
    mutable std::vector<engine::Vector3> farmSeen_, enemiesSeen_, heartsSeen_;

    // The kept lookups (asked from const reads, so mutable).
    mutable Kept level_{"GameScene"};
    mutable Kept carried_[5], humanBar_, monsterBar_, pointer_;
    mutable FormLooks forms_[6], message_;
    mutable Kept countdown_{"CD"}, wavePanel_{"LostMonsterPanel"}, waveLeft_{"CoinsCount"};
    mutable PointLooks points_[4];
    mutable SlotLooks slots_[4];
    mutable GateLooks gates_[3];
    mutable Kept station_, stationButton_, stationArrow_, stationLeaf_, doors_[2], doorLeaves_[2];
    mutable Kept chest_, chestArrow_;
    // The health bar panel of each farm monster (side by side with farm_), and of the enemies in
    // the order they are visited (a kept lookup asked below another enemy searches again).
    mutable std::vector<Kept> farmBars_[5];
    mutable std::vector<Kept> enemyBars_;

    // What Hold() keeps, each with whether it was read since.
    struct Held {
        bool on = false;
        unsigned points = 0, slots = 0, gates = 0, carried = 0;  // one bit per id (or kind)
        enum Single { kPotion, kHealth, kCountdown, kChest };
        unsigned singles = 0;  // one bit per single value read
        bool enemiesRead = false, panelRead = false;
        float health = 1.f;
        bool panel = false, countdown = false;
        int left = 0;
        ChestView chest;
        PointView point[4];
        SlotView slot[4];
        GateView gate[3];
        int carriedCount[6] = {};
        ResType potion = ResType::Null;
    };
    mutable Held held_;

    // What the looks at which objects show rest on: the hierarchy, what is active in it and what
    // is gone or going. While none of it changed since a look, the objects that look found and
    // which of them showed are what it would find and see again (labels and bars still have to be
    // read: their texts and fills change on their own).
    struct Standing {
        uint64_t serial = 0, hierarchy = 0, activation = 0, destroyed = 0, requests = 0;
        bool operator==(const Standing&) const = default;
    };
    // The objects of a reception point's looks and what showed.
    struct PointSeen {
        engine::GameObject* go = nullptr;
        engine::GameObject *cost = nullptr, *stored = nullptr, *bar = nullptr;
        bool open = false, forSale = false, ready = false;
    };
    struct GateSeen {
        engine::GameObject *go = nullptr, *cost = nullptr;
        bool present = false, forSale = false;
    };
    struct Seen {
        Standing at;
        unsigned points = 0, slots = 0, gates = 0, carried = 0, farms = 0;  // one bit per id (or kind)
        bool potionSeen = false, countdownSeen = false;
        PointSeen point[4];
        SlotView slot[4];
        GateSeen gate[3];
        engine::GameObject* carriedLabel[6] = {};  // the form's label while the form shows
        ResType potion = ResType::Null;
        bool countdown = false;
    };
    mutable Seen seen_;
    // Whether each farm monster showed its health bar (side by side with farm_), kept with seen_.
    mutable std::vector<char> farmShown_[5];
    // Whether the world still stands as at the last look; if not, forgets what was seen.
    bool Stands() const;
    const PointSeen& SeenPoint(int id) const;
    const GateSeen& SeenGate(int id) const;
    PointView ReadPoint(int id) const;
    SlotView ReadSlot(int id) const;
    GateView ReadGate(int id) const;
    int ReadCarried(int k) const;
    ResType ReadCarriedPotion() const;
    float ReadHealth() const;
    void ReadEnemies() const;
    bool ReadWavePanel(int* left) const;
    ChestView ReadChest() const;
};
