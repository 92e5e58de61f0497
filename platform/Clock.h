#pragma once

#include <string>
#include <string_view>

// The clock and calendar. Time comes from the host; SetSystemDate keeps a program-wide offset
// and never changes the operating system's clock.
namespace peklar {

void Pause(int seconds);
double Timer();           // seconds since midnight, in ticks of the 18.2 Hz clock
std::string TodayText();  // MM-DD-YYYY
std::string TimeText();   // HH:MM:SS
// How long from now until Timer() first reads `reading` or more (0 when it already does), and
// until TimeText() next reads otherwise: for a loop that shows the clock and would sleep until
// what it shows changes.
double SecondsUntilTimerReads(double reading);
double SecondsUntilNextSecond();
void SetSystemDate(std::string_view monthFirstDate);
void ResetClock();  // forget the date offset; for hosts and tests

}  // namespace peklar
