/*
 * Hides the menu's level header when the player enters, if present.
 */
#include "game/world/ExitBase.h"

#include "game/app/MenuUI.h"
#include "game/ui/LevelUI.h"

void ExitBase::OnPlayerEnter(Player& /*player*/) {
    MenuUI* menu = MenuUI::Instance();
    if (menu && menu->levelUI) menu->levelUI->Hide();
}
