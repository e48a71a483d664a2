/*
 * Adds up frame time and restarts from zero when due, so any overshoot is dropped.
 */
#include "game/world/FrameTimer.h"

#include "engine/core/Engine.h"

bool FrameTimer::Tick(double period, float& shown) {
    elapsed_ += engine::Engine::Current().deltaTime();
    const bool due = elapsed_ + kSlack >= period;
    if (due) elapsed_ = 0.0;
    shown = static_cast<float>(elapsed_);
    return due;
}
