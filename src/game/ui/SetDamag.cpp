/*
 * Runs the damage flash as two chained routines over the shared color.a: FadeIn starts FadeOut as
 * its last step, and a restart picks up the alpha where it stands.
 */
#include "game/ui/SetDamag.h"

#include "engine/ui/Image.h"

void SetDamag::Start() {
    // The image keeps its scene colour until the first flash.
    if (engine::Image* image = Image.get()) color = image->color;
    color.a = 0.f;
}

void SetDamag::Damag() {
    // A FadeOut left running would take off each frame what the new FadeIn adds, and the rise
    // would never finish.
    StopAllRoutines();
    d = StartRoutine(FadeIn());
}

void SetDamag::Apply() {
    if (engine::Image* image = Image.get()) image->color = color;
}

engine::Routine SetDamag::FadeIn() {
    while (color.a < 1.f) {
        // At 50 frames a second a step is 4 x 0.02 = 0.08, so a flash from rest needs 13 steps and
        // peaks at 1.04.
        color.a += kFadeRate * engine::Time::deltaTime();
        Apply();
        co_await engine::NextFrame();
    }
    d = StartRoutine(FadeOut());
}

engine::Routine SetDamag::FadeOut() {
    while (color.a > 0.f) {
        color.a -= kFadeRate * engine::Time::deltaTime();
        Apply();
        co_await engine::NextFrame();
    }
}
