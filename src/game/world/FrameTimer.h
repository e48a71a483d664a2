#pragma once
// A period counted in frame times, for props that act every so many seconds (the piggy bank's
// filling, the box spawner). The sum is kept in double and compared with a small slack: a float
// sum of 1/60 s frames falls just short of 1 s after 60 frames, which would make every period a
// frame late and the bank hold 18 coins instead of 20 after 10 s.
class FrameTimer {
public:
    static constexpr double kSlack = 1e-6;

    // Adds this frame's game time; true (and back to 0) when `period` has passed. `shown` mirrors
    // the time counted so far, for the prop's own field.
    bool Tick(double period, float& shown);

private:
    double elapsed_ = 0.0;
};
