/*
 * Raises shown_ before showing the text, so a second player contact before the object is gone
 * cannot repeat the hint.
 */
#include "game/world/TutorHelper.h"

#include "game/app/MenuUI.h"
#include "game/player/Player.h"
#include "game/ui/InformationMassage.h"
#include "game/world/WorldLinks.h"

void TutorHelper::OnTriggerEnter(engine::Collider* other) {
    if (shown_ || !WorldLinks::Carried<Player>(other)) return;
    shown_ = true;
    if (MenuUI* m = MenuUI::Instance(); m && m->InformationMassage) m->InformationMassage->Show(massage);
    engine::Destroy(gameObject());
}
