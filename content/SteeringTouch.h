#pragma once
// A finger on the on-screen joystick, as a player steers on a phone: it presses where the
// joystick's touch starts, drags as far from there as the deflection asks (the stick's handle
// range away is full deflection), and lifts when steering stops. It goes through the primary
// pointer, as a mouse drag does, so everything that watches the screen being touched sees a held
// finger while the player walks. The press starts on a spot the interface does not catch, so no
// button or panel ever takes it; where the interface covers every such spot there is no finger.
#include <optional>

#include "engine/core/Math.h"

class SteeringTouch {
public:
    // Steers by `deflection` (each axis -1..1), `range` screen pixels from the press point at full
    // deflection. The first call presses (the drag follows from the next one, so the press lands
    // where the touch starts); a zero deflection lifts the finger.
    void Steer(engine::Vector2 deflection, float range);
    // Lifts the finger where it is (nothing when none is down).
    void Lift();

    bool held() const { return held_; }
    // Screen pixels (origin at the bottom left) of the press and of the finger now.
    engine::Vector2 pressedAt() const { return origin_; }
    engine::Vector2 at() const { return point_; }

    // Where the joystick's touch starts on the screen now: low on the left where a thumb rests,
    // or the first of a few other low spots the interface does not catch; none when it catches
    // them all.
    static std::optional<engine::Vector2> StartPoint();

private:
    bool held_ = false;
    engine::Vector2 origin_{};
    engine::Vector2 point_{};
};
