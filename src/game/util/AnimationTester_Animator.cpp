/*
 * Finds an animator during Init and fires its trigger on request; without one, Play only warns.
 */
#include "game/util/AnimationTester_Animator.h"

void AnimationTester_Animator::Init() {
    if (!animator) animator = GetComponent<engine::Animator>();
}

void AnimationTester_Animator::Play() {
    if (engine::Animator* a = animator.get()) a->SetTrigger("Play");
    else engine::Log::Warning("AnimationTester_Animator '" + name() + "' has no animator");
}
