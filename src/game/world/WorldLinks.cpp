/*
 * Looks up the controller and the menu afresh on each call and does nothing when one is absent, so
 * callers can send messages, lights and HUD refreshes unchecked; the result of Scene must still be
 * tested for null.
 */
#include "game/world/WorldLinks.h"

#include "game/app/GameC.h"
#include "game/app/MenuUI.h"
#include "game/save/SLS.h"
#include "game/ui/InformationMassage.h"
#include "game/ui/ResoursesShower.h"
#include "game/world/GameScene.h"

GameScene* WorldLinks::Scene() {
    GameC* c = GameC::Instance();
    return c ? c->GameScene.get() : nullptr;
}

GameData& WorldLinks::Game() { return SLS::Data().Game; }

void WorldLinks::ShowMassage(std::string_view text) {
    MenuUI* m = MenuUI::Instance();
    if (!m || !m->InformationMassage) return;
    // Switched on first, so the line is already active when the text arrives.
    m->InformationMassage->gameObject()->SetActive(true);
    m->InformationMassage->Show(text);
}

void WorldLinks::ShowLight(size_t index) {
    GameScene* s = Scene();
    if (s && index < s->Lighting.size() && s->Lighting[index]) s->Lighting[index]->SetActive(true);
}

void WorldLinks::UpdateResHud() {
    MenuUI* m = MenuUI::Instance();
    if (m && m->ResoursesShower) m->ResoursesShower->UpdateRes();
}
