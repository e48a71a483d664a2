/*
 * Polls an animator's integer in LateUpdate and switches a collider and an object to match.
 */
#include "content/AnimatedBarrier.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"

// Without an animator this is false, so the barrier stays closed.
bool AnimatedBarrier::IsOpen() const { return animator && animator->GetInteger(parameter) == openValue; }

void AnimatedBarrier::LateUpdate() {
    const bool closed = !IsOpen();
    // Compared first, so the setter runs only on a change.
    if (barrier && barrier->enabled() != closed) barrier->SetEnabled(closed);
    if (visual && visual->activeSelf() != closed) visual->SetActive(closed);
}
