#include "game/ui/DeadPanel.h"

#include "game/app/GameC.h"
#include "game/services/DebugZorp.h"
#include "game/world/GameScene.h"

namespace {
// The decision goes to the level running when it is made (an advertisement may answer later).
void Decide(bool death) {
    GameC* app = GameC::Instance();
    if (GameScene* scene = app ? app->GameScene.get() : nullptr) scene->Dead(death);
}
}  // namespace

void DeadPanel::Dead(bool bb) {
    const bool offered = !bb && OfferRewarded("Full Hp", [](bool watched) {
        DebugZorp::Massage("CLOSE");
        Decide(!watched);
    });
    if (!offered) Decide(true);
    Hide();
}
