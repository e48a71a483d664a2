#pragma once
// A stand-in driver for `--bot` until the game's autoplay bot exists: it only walks, holding the
// joystick in one direction and turning to a new random heading every few seconds of game time.
// It presses nothing; a person can still tap the interface while it walks.
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {
class Joystick;
}

namespace play {

class WanderBot {
public:
    static constexpr double kTurnEvery = 2.5;  // seconds of game time

    explicit WanderBot(uint64_t seed) : random_(seed) {}

    // Sets the joystick for the frame at game time `now`.
    void Drive(double now, engine::Joystick* joystick);
    engine::Vector2 heading() const { return heading_; }

private:
    std::mt19937_64 random_;
    double nextTurn_ = 0;
    engine::Vector2 heading_{0.f, 1.f};
};

}  // namespace play
