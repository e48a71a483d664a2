#pragma once
// The autoplay bot: it plays the whole loop the way a player would, with the joystick and the
// buttons on screen only, deciding from what BotEyes shows. As a human it farms the kinds whose
// reception points are open (following the tutorial pointer while it shows), carries the parts
// home, takes the finished potions, installs them, presses the start button and walks into the
// machine; it pays gates and reception points when the coin counter covers their price. As a
// monster it walks into the arena, fights the nearest enemy (standing still next to it, so the
// body's contact attack fires), picks up hearts when hurt, and opens the wave's chest. On the
// chest, death, gate, piggy-bank, box and slot offers it decides by a seeded draw whether to watch
// the advertisement; while an advertisement is on screen it waits.
//
// Call Drive() once before every engine frame.
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "content/BotEyes.h"
#include "content/BotRoute.h"
#include "content/SteeringTouch.h"
#include "engine/core/Core.h"
#include "engine/core/LookupCache.h"

namespace engine {
class Joystick;
}  // namespace engine

class AutoPilot {
public:
    struct Options {
        // Chance of watching the advertisement an offer makes (chest, gate, piggy bank, box, slot).
        double watchOffers = 0.5;
        // Chance of asking for the revive on the death panel (it is a death without an advertisement).
        double revive = 0.5;
        // Parts of a kind to gather before going home.
        int partsPerKind = 10;
        // Longest stay in the farm before going home with what was gathered, in seconds.
        float farmSeconds = 180.f;
        // Health below which the bot backs off (human) or looks for a heart (monster).
        float lowHealth = 0.35f;
    };

    explicit AutoPilot(uint64_t seed);
    AutoPilot(uint64_t seed, Options options);

    void Drive();
    // Lets go of the controls: the stick at rest and the steering finger lifted.
    void Release();
    // What the bot is doing now ("farm Ant", "install", "fight", ...).
    const std::string& activity() const { return activity_; }
    const BotEyes& eyes() const { return eyes_; }
    Options options;

private:
    enum class Trip { Gather, Home };

    // Screens that ask for a decision.
    bool HandleScreens();
    // A screen that asks for a decision: its form, the button that takes the offer and the one
    // that declines it (no name: the screen has none), all looked up through kept handles so a
    // decision allocates nothing.
    struct Choice {
        engine::KeptLookup form, take, decline;
    };
    void Decide(size_t choice);
    bool Draw(double chance);
    // The two forms.
    void PlayHuman();
    void PlayMonster();
    // Human steps; each returns true when it took this frame.
    bool InstallPotion();
    bool TakeReadyPotion();
    bool Transform();
    bool Deposit();
    bool Pay();
    bool Extras();
    void Farm();
    // Walks where the tutorial pointer points (outside the base); false when it does not show.
    bool FollowPointer();
    bool Recover();
    // Monster steps.
    bool OpenChest();
    // Walks to the wave's nearest enemy outside the arena while none is left in it.
    bool HuntStray();
    void Fight();
    // The point `distance` from `from` on the line from it through `pos`, inside the arena.
    static engine::Vector3 AwayFrom(engine::Vector3 from, engine::Vector3 pos, float distance);

    std::vector<ResType> wanted_;  // Farm's list, kept so a frame allocates nothing
    // Movement.
    void GoTo(engine::Vector3 target, float arrive = 0.6f);
    void Halt();
    void Set(std::string_view what) {
        if (activity_ != what) activity_.assign(what);
    }
    double Now() const;
    int OpenSlots() const;
    // A slot the carried potion can go into, or -1.
    int FreeSlot() const;
    bool ZoneReachable(ResType kind) const;
    // A reception point is brewing a potion (its bar moves, or parts wait in it).
    bool Brewing();

    BotEyes eyes_;
    BotRoute route_;
    std::mt19937_64 rng_;
    engine::Ref<engine::Joystick> joystick_;
    // Steering holds a finger on the screen, as a player's thumb on the joystick does.
    SteeringTouch finger_;
    std::string activity_ = "start";
    Trip trip_ = Trip::Gather;
    double tripStarted_ = -1;
    bool recovering_ = false;
    // Decisions already taken for the offer on screen now (reset when it goes).
    int decidedChoice_ = -1;  // index in choices_ (none: -1)
    bool decidedWatch_ = false;
    // The chest touched last without an answer: step back and touch it again.
    double chestSince_ = -1;
    bool chestBackOff_ = false;
    double nextExtras_ = 60.0;
    double pointerSince_ = -1;
    // The screens and objects looked up by name every frame, and the activities named after a
    // kind or a number (made once, so a frame allocates nothing).
    // The dead screen, the chest offer, then the offers that stay up while the player walks on.
    static constexpr size_t kDeadChoice = 0, kChestChoice = 1, kFirstOffer = 2;
    std::array<Choice, 6> choices_;
    std::array<engine::KeptLookup, 2> resourceBoxes_;
    std::string farmActivity_[5];
    std::array<std::string, 3> payGate_;
    std::array<std::string, 4> payPoint_;
    double onButtonSince_ = -1;
    float lastProgress_[4] = {0, 0, 0, 0};
    double progressMoved_[4] = {-100, -100, -100, -100};
};
