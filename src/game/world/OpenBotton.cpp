/*
 * Turns a player's step on the button into a request to open the station and a short press
 * animation.
 */
#include "game/world/OpenBotton.h"

#include "engine/anim/Animator.h"
#include "game/player/Player.h"
#include "game/world/TransformationStation.h"
#include "game/world/WorldLinks.h"

using namespace engine;

namespace {
constexpr float kPressSeconds = 0.3f;
}

void OpenBotton::OnTriggerEnter(Collider* other) {
    if (!WorldLinks::Carried<Player>(other)) return;
    if (station) station->OpenStation();
    if (animatorBotton) animatorBotton->SetInteger("State", 1);
    // The release comes from this timer alone; stepping off the button does not trigger it.
    Invoke("offAnim", kPressSeconds, [this] { offAnim(); });
}

void OpenBotton::offAnim() {
    if (animatorBotton) animatorBotton->SetInteger("State", 0);
}
