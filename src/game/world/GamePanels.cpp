/*
 * Looks the panels up through the menu singleton on each call and caches nothing. A missing menu
 * or an unset panel reference comes back as null, which Show and Hide accept and ignore, so
 * callers can pass a lookup straight in.
 */
#include "game/world/GamePanels.h"

#include "game/app/MenuUI.h"
#include "game/world/ChestPanel.h"
#include "game/world/GatePanel.h"
#include "game/world/PiggyBankPanel.h"
#include "game/world/ResouresChestPanel.h"

namespace {
MenuUI* Menu() { return MenuUI::Instance(); }
}  // namespace

GatePanel* GamePanels::Gate() { return Menu() ? Menu()->GatePanel.get() : nullptr; }
ChestPanel* GamePanels::Chest() { return Menu() ? Menu()->ChestPanel.get() : nullptr; }
PiggyBankPanel* GamePanels::PiggyBank() { return Menu() ? Menu()->PiggyBankPanel.get() : nullptr; }
ResouresChestPanel* GamePanels::ResChest() { return Menu() ? Menu()->ResouresChestPanel.get() : nullptr; }

void GamePanels::Show(Kelvo::UI::UIForm* form) {
    if (form) form->Show();
}

void GamePanels::Hide(Kelvo::UI::UIForm* form) {
    if (form) form->Hide();
}
