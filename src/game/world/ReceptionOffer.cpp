/*
 * Compares each frame whether an offer is possible with whether the panel is up, and shows or
 * hides the panel when the two differ. OfferedPoint decides the first from the player's body, its
 * recorded point and the ads facade. shown_ limits hiding to a panel this watcher opened.
 */
#include "game/world/ReceptionOffer.h"

#include "game/app/MenuUI.h"
#include "game/player/Player.h"
#include "game/player/PlayerBody.h"
#include "game/services/AdsHelper.h"
#include "game/world/GameScene.h"
#include "game/world/ReceptionPanel.h"
#include "game/world/ReceptionPoint.h"
#include "game/world/WorldLinks.h"

namespace {
::ReceptionPanel* Panel() {
    MenuUI* ui = MenuUI::Instance();
    return ui ? ui->ReceptionPanel.get() : nullptr;
}
}  // namespace

ReceptionPoint* ReceptionOffer::OfferedPoint() {
    GameScene* s = WorldLinks::Scene();
    PlayerBody* body = s && s->Player ? s->Player->Model.get() : nullptr;
    if (!body || !body->gameObject()->activeInHierarchy() || body->pickUpColba || !body->PointActive) return nullptr;
    ReceptionPoint* point = body->RPoint.get();
    // Make still runs until the next frame after it sets MakeDone, so a running routine alone does
    // not mean a potion is still brewing.
    if (!point || point->MakeDone || !point->make.Running()) return nullptr;
    AdsHelper* ads = AdsHelper::Instance();
    return ads && ads->CanShowRewarded() ? point : nullptr;
}

void ReceptionOffer::Update() {
    ::ReceptionPanel* panel = Panel();
    if (!panel) return;
    const bool want = OfferedPoint() != nullptr;
    const bool up = panel->gameObject()->activeSelf();
    if (want && !up) {
        panel->Show();
        shown_ = true;
    } else if (!want && up && shown_) {
        panel->Hide();
        shown_ = false;
    } else if (!up) {
        // Closed by something else: forgetting it here keeps a later showing from elsewhere from
        // being hidden.
        shown_ = false;
    }
}

void ReceptionOffer::OnDisable() {
    // The level goes away (or the watcher is switched off): its offer goes with it.
    if (::ReceptionPanel* panel = Panel(); panel && shown_ && panel->gameObject()->activeSelf()) panel->Hide();
    shown_ = false;
}
