#pragma once
// The base-object panels of the UI root (MenuUI), for the world objects that offer them, and the
// show / hide calls that do nothing when the level runs without that panel.
#include "game/ui/UIForm.h"

class GatePanel;
class ChestPanel;
class PiggyBankPanel;
class ResouresChestPanel;

class GamePanels {
public:
    static ::GatePanel* Gate();
    static ::ChestPanel* Chest();
    static ::PiggyBankPanel* PiggyBank();
    static ::ResouresChestPanel* ResChest();

    static void Show(Kelvo::UI::UIForm* form);
    static void Hide(Kelvo::UI::UIForm* form);
};
