#pragma once
// Checks of the runner's numeric options, made on the text as it was given: a conversion would
// wrap "-1" into a huge seed, saturate an overlong number or take "nan" as a length of time.
// Each refusal names the range the option takes.
#include <CLI/CLI.hpp>
#include <cstdint>

namespace command_line {

// Longest run a command takes, in game seconds (over eleven days).
constexpr double kMostSeconds = 1e6;

// Latest moment --clock-start takes, in seconds since 1970 (the year 5138).
constexpr double kLatestClockStart = 1e11;

// A whole number from 0 to 18446744073709551615.
CLI::Validator Seed();
// Game seconds: above 0 (or from 0 when zero is allowed) and at most kMostSeconds.
CLI::Validator Seconds(bool zeroAllowed);
// Seconds since 1970, from 0 to kLatestClockStart.
CLI::Validator ClockStart();

}  // namespace command_line
