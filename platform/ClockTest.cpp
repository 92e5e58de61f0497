/*
 * Checks the clock and Pause against a virtual host, so exact times can be expected without real
 * waiting. Each test puts a scoped host in place first, since the clock functions read the current
 * host. The clock tests start at a chosen local moment and move on with Spend; the pause tests
 * schedule or push keys, then look at the elapsed time and at what is left in the buffer.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/Failure.h"
#include "platform/Keyboard.h"
#include "platform/Sound.h"
#include "platform/virtual/VirtualHost.h"

namespace peklar {
namespace {

// Deadlines are absolute local seconds near 10^9, where a double resolves about 10^-7 s.
constexpr double kTimeTolerance = 1e-6;

VirtualHost::Options StartingAt(int year, int month, int day, int hour, int minute, double second) {
  VirtualHost::Options options;
  options.start = LocalSeconds(year, month, day, hour, minute, second);
  options.maxSeconds = 86400;  // the tests let hours of virtual time pass
  return options;
}

// The start is second 86398 of the day, and Timer rounds down to a whole tick, so it may read
// slightly less but never more. Spending 1.9 s gives 86399.9, still the same day; 1.0 s more lands
// 0.9 s into the next, where the count restarts and the date moves on.
TEST(Clock, TimerCountsWholeTicksAndWrapsAtMidnight) {
  ScopedVirtualHost scoped(StartingAt(1996, 5, 17, 23, 59, 58));
  double before = Timer();
  EXPECT_GT(before, 86397.9);
  EXPECT_LE(before, 86398.0);
  double ticks = before / kClockTickSeconds;
  EXPECT_NEAR(ticks, std::round(ticks), 1e-6);
  scoped.host().Spend(1.9);
  EXPECT_LT(Timer(), 86400.0);  // the last tick of the day stays below midnight
  scoped.host().Spend(1.0);
  double after = Timer();
  EXPECT_LT(after, before);
  EXPECT_LT(after, 1.0);
  EXPECT_EQ(TodayText(), "05-18-1996");
}

TEST(Clock, TodayAndTimeTextsComeFromTheHostClock) {
  ScopedVirtualHost scoped(StartingAt(1996, 5, 17, 9, 0, 0));
  EXPECT_EQ(TodayText(), "05-17-1996");
  EXPECT_EQ(TimeText(), "09:00:00");
  // 09:00:00 plus 3:25:07.9 is 12:25:07.9; the fraction is dropped, not rounded.
  scoped.host().Spend(3 * 3600 + 25 * 60 + 7.9);
  EXPECT_EQ(TimeText(), "12:25:07");
  ScopedVirtualHost leap(StartingAt(2000, 2, 29, 0, 0, 0));
  EXPECT_EQ(TodayText(), "02-29-2000");
  EXPECT_EQ(TimeText(), "00:00:00");
}

TEST(Clock, SetSystemDateRefusesWhatIsNotADayAndKeepsTheDate) {
  // Besides impossible days, the list covers years outside 1980 to 2099 (79 is read as 1979),
  // years of three or five digits, wrong or missing separators, and stray characters at either
  // end.
  const char* refused[] = {
      "02-30-1996", "02-29-1995", "02-29-1900",  "04-31-1996",  "01-01-1979",  "01-01-2100",
      "1-1-79",     "13-01-1996", "00-10-1996",  "05-00-1996",  "05-17-96x",   "05-17-199",
      "5.17.1996",  "",           "05--17-1996", "123-01-1996", " 05-17-1996", "05-17-19960",
      "05-17",      "05-17-",     "a5-17-1996",  "05-17-1996 ",
  };
  ScopedVirtualHost scoped(StartingAt(1996, 5, 17, 9, 0, 0));
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    try {
      SetSystemDate(text);
      ADD_FAILURE() << "accepted";
    } catch (const RuntimeFailure& failure) {
      EXPECT_EQ(failure.number, kIllegalFunctionCall);
    }
    // The offset is changed only after every check has passed, so a refusal leaves the date alone.
    EXPECT_EQ(TodayText(), "05-17-1996");
  }
}

TEST(Clock, SetSystemDateMovesTheDateWhileTheTimeRunsOn) {
  struct Case {
    const char* text;
    const char* today;
  };
  // One-digit months and days, either separator or a mixture, and two-digit years, which get 1900
  // added: 85 becomes 1985.
  const Case accepted[] = {
      {"05-20-1994", "05-20-1994"}, {"1/2/85", "01-02-1985"},     {"2-29-1996", "02-29-1996"},
      {"02-29-2000", "02-29-2000"}, {"12/31/2099", "12-31-2099"}, {"01-01-1980", "01-01-1980"},
      {"7/4-2000", "07-04-2000"},   {"10-10-99", "10-10-1999"},
  };
  for (const Case& c : accepted) {
    SCOPED_TRACE(c.text);
    ScopedVirtualHost scoped(StartingAt(1996, 5, 17, 9, 30, 15));
    SetSystemDate(c.text);
    EXPECT_EQ(TodayText(), c.today);
    EXPECT_EQ(TimeText(), "09:30:15");
    // Timer rounds down to a tick, so it may lag the exact second by less than one.
    EXPECT_NEAR(Timer(), 9 * 3600 + 30 * 60 + 15, kClockTickSeconds);
    scoped.host().Spend(3600);
    EXPECT_EQ(TodayText(), c.today);
    EXPECT_EQ(TimeText(), "10:30:15");
  }
}

// The offset is added to the running host clock, so two hours after 23:00 the set date rolls over
// too. Without the offset the host's own next day shows.
TEST(Clock, SetDateAdvancesPastMidnightAndResetClockForgetsIt) {
  ScopedVirtualHost scoped(StartingAt(1996, 5, 17, 23, 0, 0));
  SetSystemDate("12-31-1999");
  scoped.host().Spend(2 * 3600);
  EXPECT_EQ(TodayText(), "01-01-2000");
  EXPECT_EQ(TimeText(), "01:00:00");
  ResetClock();
  EXPECT_EQ(TodayText(), "05-18-1996");
}

TEST(Pause, LastsItsTicksOfTheClock) {
  struct Case {
    int seconds;
    int ticks;  // 18 n + floor((n + 2) / 5)
  };
  // For 3 seconds 18 x 3 + 5 / 5 gives 55 ticks, and for 8 seconds 144 + 10 / 5 gives 146.
  const Case cases[] = {{1, 18}, {2, 36}, {3, 55}, {5, 91}, {8, 146}, {10, 182}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    ScopedVirtualHost scoped;
    Pause(c.seconds);
    EXPECT_NEAR(scoped.host().Elapsed(), c.ticks * kClockTickSeconds, kTimeTolerance);
  }
}

// Pause compares the press count with the one it took at its start, so an earlier press has no
// effect.
TEST(Pause, KeyAlreadyPendingDoesNotEndIt) {
  ScopedVirtualHost scoped;
  PushKey("x");
  Pause(3);
  EXPECT_NEAR(scoped.host().Elapsed(), 55 * kClockTickSeconds, kTimeTolerance);
  EXPECT_EQ(ReadKeyNoWait(), "x");
}

TEST(Pause, KeyPressedDuringItEndsItAndStaysPending) {
  ScopedVirtualHost scoped;
  scoped.host().ScheduleWait(1);
  scoped.host().ScheduleKey("k");
  Pause(3);
  EXPECT_NEAR(scoped.host().Elapsed(), 1.0, kTimeTolerance);
  EXPECT_EQ(ReadKeyNoWait(), "k");
  EXPECT_EQ(ReadKeyNoWait(), "");
}

TEST(Pause, ShiftKeyEndsItAndLeavesNothing) {
  ScopedVirtualHost scoped;
  scoped.host().ScheduleWait(1);
  // An empty key text counts as a press but puts nothing in the buffer.
  scoped.host().ScheduleKey("");
  Pause(3);
  EXPECT_NEAR(scoped.host().Elapsed(), 1.0, kTimeTolerance);
  EXPECT_FALSE(KeyPending());
}

TEST(Pause, KeyAfterTheDeadlineWaitsForTheNextRead) {
  ScopedVirtualHost scoped;
  // The key is due at 4 s, after the pause has ended at 55 ticks, about 3.02 s, so it has not
  // arrived yet.
  scoped.host().ScheduleWait(4);
  scoped.host().ScheduleKey("k");
  Pause(3);
  EXPECT_NEAR(scoped.host().Elapsed(), 55 * kClockTickSeconds, kTimeTolerance);
  EXPECT_FALSE(KeyPending());
}

}  // namespace
}  // namespace peklar
