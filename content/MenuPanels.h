#pragma once
// The panels and screens of the main scene that the level's objects offer or show: the reception,
// gate, chest, piggy-bank, resource-box and fourth-slot offers, the death panel, the stage track,
// the wave panel, the win and lose screens, the about form, the wave countdown label and the boss
// indicator, each entered in the UI root. Every button is wired to its form's operation and named,
// so a player (or the autoplay bot) finds it: "ChestPanel/Open", "ChestPanel/NoThanks",
// "DeadPanel/Revive", "DeadPanel/NoThanks", "GatePanel/GetMoney", "PiggyBankPanel/Open",
// "ResouresChestPanel/StartAds", "ColbaPlace/GetMoney", "ReceptionPanel/GetPotion",
// "WinUI/Restart", "WinUI/Continue", "WinUI/Ads", "LoseUI/Close", "AboutUI/PrivacyPolicy",
// "AboutUI/TermsOfUse", "AboutUI/Close".
#include "engine/core/Core.h"

class MenuUI;

class MenuPanels {
public:
    // The multiplier the chest panel offers for an advertisement, the coins the gate panel's
    // reward pays, and the number of boss pictures of the stage track.
    static constexpr int kChestMultiplier = 3;
    static constexpr int kGateReward = 50;
    static constexpr int kBossPictures = 8;
    static constexpr int kStageIcons = 4;
    // The stage slot whose boss mark is on as built (the third wave of a stage).
    static constexpr int kBossSlot = 2;
    // The about form's buttons, in canvas units.
    static constexpr engine::Vector2 kAboutButton{600.f, 120.f};

    static void Build(engine::Scene& scene, MenuUI& menu, engine::Transform* canvas);

private:
    static void Offers(engine::Scene& s, MenuUI& menu, engine::Transform* canvas);
    static void DeathPanel(engine::Scene& s, MenuUI& menu, engine::Transform* canvas);
    static void StageTrack(engine::Scene& s, MenuUI& menu, engine::Transform* canvas);
    static void Results(engine::Scene& s, MenuUI& menu, engine::Transform* canvas);
    static void About(engine::Scene& s, MenuUI& menu, engine::Transform* canvas);
};
