/*
 * Steps three bots through four turn periods and compares their headings by seed.
 */
#include "model/WanderBot.h"

#include <gtest/gtest.h>

#include "common/TestEngine.h"
#include "engine/input/Joystick.h"

namespace {

using play::WanderBot;

TEST(WanderBot, HoldsAFullDeflectionAndTurnsOnlyEveryFewSecondsRepeatably) {
    testing_support::TestEngine t;
    auto* stick = t.Create("Joystick")->AddComponent<engine::Joystick>();
    WanderBot a(7), b(7), other(8);
    std::vector<engine::Vector2> headings;
    // The strict bound keeps out the start of a fifth period, which could add a heading.
    for (double time = 0; time < 4 * WanderBot::kTurnEvery; time += 0.5) {
        a.Drive(time, stick);
        b.Drive(time, nullptr);
        other.Drive(time, nullptr);
        EXPECT_NEAR(stick->Direction().magnitude(), 1.f, 1e-4f);
        EXPECT_EQ(a.heading(), b.heading()) << "same seed, same walk";
        // Only a change from the last heading is stored, so the size is the first heading plus
        // three turns.
        if (headings.empty() || !(headings.back() == a.heading())) headings.push_back(a.heading());
    }
    EXPECT_EQ(headings.size(), 4u) << "one heading per turn period";
    EXPECT_FALSE(other.heading() == a.heading());
}

}  // namespace
