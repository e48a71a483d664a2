/*
 * Marks the element activated even when the animator is missing.
 */
#include "game/util/TriggerAnimator.h"

void TriggerAnimator::Activate() {
    TriggerElement::Activate();
    if (engine::Animator* a = animator.get()) a->SetTrigger(TriggerName);
    else engine::Log::Warning("TriggerAnimator '" + name() + "' has no animator");
}
