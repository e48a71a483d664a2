/*
 * Forwards the animation events of a model to the enemy that owns it, so that attack steps follow
 * the clip's timing. Awake subscribes once, and each handler passes its event straight on.
 */
#include "game/monsters/MonsterBody.h"

#include "engine/anim/Anim.h"
#include "game/monsters/DamagMonster.h"

void MonsterBody::Awake() {
    auto* anim = GetComponent<engine::Animator>();
    if (!anim) {
        engine::Log::Warning("MonsterBody '" + name() + "' has no animator to listen to");
        return;
    }
    // The handlers look at monster when an event arrives, not here, and drop the event if it is
    // empty.
    anim->On("Bit", this, [this] { Bit(); });
    anim->On("FinishBit", this, [this] { FinishBit(); });
    anim->On("StartAim", this, [this] { StartAim(); });
    anim->On("FinishAim", this, [this] { FinishAim(); });
}

void MonsterBody::Bit() {
    if (monster) monster->Bit();
}

void MonsterBody::FinishBit() {
    if (monster) monster->FinishBit();
}

void MonsterBody::StartAim() {
    if (monster) monster->StartAim();
}

void MonsterBody::FinishAim() {
    if (monster) monster->FinishAim();
}
