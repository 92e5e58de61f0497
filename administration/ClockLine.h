#pragma once

#include <cstdint>

// The clock line on row 24: the time of day and the time the test has taken.
namespace peklar {

constexpr std::int32_t kSecondsPerDay = 86400;

// A clock reading rounded to whole seconds, halves to the even neighbour. Readings reach 86,400,
// beyond a 16-bit integer, so this rounds into 32 bits.
std::int32_t RoundWholeSeconds(double seconds);

// Seconds since the test began, from a clock reading that restarts at midnight: a reading below
// the start has passed midnight, and the day's length is added, so the result is never negative.
std::int32_t ElapsedSince(std::int32_t startClock, double now);

// Stores the elapsed time in elapsedSeconds and writes row 24: the time of day at column 52 and
// the elapsed time as h:mm:ss on columns 71-78, in foreground colour 11.
void ClockLine();

// Seconds from now until ClockLine would write anything else: the time of day's next second, or
// the first clock tick at which the elapsed time rounds to another whole second.
double SecondsUntilClockLineChanges();

}  // namespace peklar
