/*
 * Filters contacts by whether the collider carries a Player and hands that player to the subclass
 * hooks.
 */
#include "game/world/PlayerTrigger.h"

#include "game/player/Player.h"
#include "game/world/WorldLinks.h"

void PlayerTrigger::OnTriggerEnter(engine::Collider* other) {
    if (Player* p = WorldLinks::Carried<Player>(other)) OnPlayerEnter(*p);
}

void PlayerTrigger::OnTriggerExit(engine::Collider* other) {
    if (Player* p = WorldLinks::Carried<Player>(other)) OnPlayerExit(*p);
}
