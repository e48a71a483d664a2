/*
 * Keeps one unit-length heading until game time reaches nextTurn_, which starts at 0, and gives it
 * to the joystick again on each call.
 */
#include "model/WanderBot.h"

#include <cmath>

#include "engine/input/Joystick.h"

namespace play {

void WanderBot::Drive(double now, engine::Joystick* joystick) {
    if (now >= nextTurn_) {
        std::uniform_real_distribution<float> angle(0.f, 2.f * engine::Mathf::PI);
        const float a = angle(random_);
        heading_ = {std::cos(a), std::sin(a)};
        nextTurn_ = now + kTurnEvery;
    }
    if (joystick) joystick->SetInput(heading_.x, heading_.y);
}

}  // namespace play
