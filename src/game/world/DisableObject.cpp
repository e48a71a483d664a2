/*
 * Switches its own object off when a collider carrying the Player enters.
 */
#include "game/world/DisableObject.h"

#include "game/player/Player.h"
#include "game/world/WorldLinks.h"

void DisableObject::OnTriggerEnter(engine::Collider* other) {
    if (WorldLinks::Carried<Player>(other)) gameObject()->SetActive(false);
}
