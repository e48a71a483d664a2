#pragma once
// What the autoplay bot sees: the screen and the world as a player would read them. It finds the
// level's objects by their names and reads only what is on show (objects shown or hidden, labels,
// bars, positions), never the game's own fields: a potion is ready when its point's arrow shows,
// a monster is alive while its health bar shows, a door is open while its leaf is gone, the coins
// are what the counter says.
#include <string>
#include <vector>

#include "content/LevelLayout.h"
#include "engine/core/Core.h"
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

    // Looks the level up again when a new one has loaded; true while a level is there.
    bool Refresh();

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
    static bool ButtonShown(const std::string& form, const std::string& button);
    static bool AdOnScreen();

private:
    static int Number(const std::string& text);
    static std::string LabelOf(engine::GameObject* go, const std::string& path);
    engine::GameObject* Find(const std::string& name) const;
    engine::GameObject* ActiveWave() const;

    engine::Ref<engine::GameObject> levelRoot_;
    engine::Ref<engine::GameObject> player_, human_, monster_;
    std::vector<engine::Ref<engine::GameObject>> farm_[5];
    std::vector<engine::Ref<engine::GameObject>> waves_;
    // The lists handed out, kept so a frame allocates nothing.
    mutable std::vector<engine::Vector3> farmSeen_, enemiesSeen_, heartsSeen_;
};
