#include "administration/ClockLine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "administration/TestState.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Sound.h"
#include "platform/TextOutput.h"

namespace peklar {

namespace {

// "0" and the decimal text of the number, of which the last two characters: 00 to 59.
std::string TwoDigits(std::int32_t value) {
  std::string text = "0" + std::to_string(value);
  return text.substr(text.size() - 2);
}

}  // namespace

std::int32_t RoundWholeSeconds(double seconds) {
  // nearbyint rounds in the default mode, to nearest with halves to even.
  return static_cast<std::int32_t>(std::nearbyint(seconds));
}

std::int32_t ElapsedSince(std::int32_t startClock, double now) {
  // Rounded first: a start rounded up from the reading it came from gives -0.5 at most on the
  // same day, which rounds to 0, while a reading after midnight is about a day below.
  std::int32_t elapsed = RoundWholeSeconds(now - startClock);
  if (elapsed < 0) elapsed += kSecondsPerDay;
  return elapsed;
}

double SecondsUntilClockLineChanges() {
  // Timer reads whole ticks: step through them from the next one until the elapsed time differs
  // (at most the ticks of a second).
  const double timer = Timer();
  const std::int32_t shown = ElapsedSince(testStartClock, timer);
  long long tick = std::llround(timer / kClockTickSeconds) + 1;
  while (ElapsedSince(testStartClock, static_cast<double>(tick) * kClockTickSeconds) == shown) {
    ++tick;
  }
  return std::min(SecondsUntilNextSecond(),
                  SecondsUntilTimerReads(static_cast<double>(tick) * kClockTickSeconds));
}

void ClockLine() {
  elapsedSeconds = ElapsedSince(testStartClock, Timer());
  const std::int32_t seconds = elapsedSeconds % 60;
  const std::int32_t minutes = (elapsedSeconds / 60) % 60;
  const std::int32_t hours = elapsedSeconds / 3600;
  SetForeground(11);
  Locate(24, 52);
  PrintText(TimeText(), LineEnd::No);
  Locate(24, 71);
  PrintUsing("##", hours, LineEnd::No);
  Locate(24, 73);
  PrintText(":", LineEnd::No);
  Locate(24, 74);
  PrintText(TwoDigits(minutes), LineEnd::No);
  Locate(24, 76);
  PrintText(":", LineEnd::No);
  Locate(24, 77);
  PrintText(TwoDigits(seconds), LineEnd::No);
}

}  // namespace peklar
