#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"

namespace engine {

void AnimationSystem::Animate(float /*dt*/, float /*unscaledDt*/) {
    // The engine's double frame times, so clip time is not a sum of rounded floats.
    const double dt = engine_.deltaTime();
    const double unscaled = engine_.unscaledDeltaTime();
    animators_.ForEach([&](Animator* a) {
        if (a->updateMode == Animator::UpdateMode::Normal) a->Step(dt);
        else if (a->updateMode == Animator::UpdateMode::UnscaledTime) a->Step(unscaled);
    });
    animations_.ForEach([&](Animation* a) { a->Advance(static_cast<float>(dt)); });
    particles_.ForEach([&](ParticleSystem* p) { p->Simulate(static_cast<float>(p->useUnscaledTime ? unscaled : dt)); });
}

void AnimationSystem::FixedStep(float /*dt*/) {
    const double dt = engine_.fixedDeltaTime();
    animators_.ForEach([&](Animator* a) {
        if (a->updateMode == Animator::UpdateMode::AnimatePhysics) a->Step(dt);
    });
}

}  // namespace engine
