/*
 * Finds an animation component during Init and plays it on request; without one, Play only warns.
 */
#include "game/util/AnimationTester_Legacy.h"

void AnimationTester_Legacy::Init() {
    if (!animation) animation = GetComponent<engine::Animation>();
}

void AnimationTester_Legacy::Play() {
    if (engine::Animation* a = animation.get()) a->Play();
    else engine::Log::Warning("AnimationTester_Legacy '" + name() + "' has no animation");
}
