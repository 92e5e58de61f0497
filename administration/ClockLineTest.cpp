#include "administration/ClockLine.h"

#include <gtest/gtest.h>

#include <array>

#include "administration/AdministrationTestSupport.h"
#include "platform/Clock.h"

namespace peklar {
namespace {

using namespace testing;

TEST(RoundWholeSecondsTest, HalvesGoToTheEvenNeighbourBeyondSixteenBits) {
  const std::vector<std::pair<double, std::int32_t>> cases = {
      {0.5, 0},         {1.5, 2},         {2.5, 2},  {32400.4, 32400},
      {32400.6, 32401}, {86399.5, 86400}, {-0.5, 0}, {-0.6, -1}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(RoundWholeSeconds(value), expected);
}

TEST(ElapsedSinceTest, CountsThroughMidnight) {
  struct Case {
    std::int32_t start;
    double now;
    std::int32_t elapsed;
  };
  // A difference still negative after rounding means midnight has passed: 5 - 86390 is -86385, and
  // a day of 86400 more gives 15. 32400.6 - 32401 is -0.4, which rounds to 0 first and so gains no
  // day.
  const std::vector<Case> cases = {
      {32400, 32400.0, 0},  {32401, 32400.6, 0},  // the start was rounded up from the reading
      {32400, 32459.4, 59}, {32400, 36125.0, 3725},
      {86390, 86399.9, 10}, {86390, 5.0, 15},  // past midnight
      {86400, 0.1, 0},                         // started at 23:59:59.6, rounded to 86400
      {0, 86399.4, 86399},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ElapsedSince(c.start, c.now), c.elapsed) << c.start << " " << c.now;
  }
}

class ClockLineTest : public TestAdministrationTest {};

TEST_F(ClockLineTest, ShowsTimeOfDayAndElapsedTime) {
  struct Case {
    double elapsed;
    const char* shown;  // columns 71-78
  };
  for (const Case& c : {Case{3725, " 1:02:05"}, Case{59, " 0:00:59"}, Case{0, " 0:00:00"},
                        Case{36000 + 59 * 60 + 1, "10:59:01"}}) {
    // Moving the start back, not the host's time forward, lets a run of hours be shown at once.
    testStartClock = RoundWholeSeconds(Timer() - c.elapsed);
    ClockLine();
    EXPECT_EQ(elapsedSeconds, static_cast<std::int32_t>(c.elapsed));
    EXPECT_EQ(CellText(24, 71, 8), c.shown);
    EXPECT_EQ(CellText(24, 52, 8), TimeText());
    EXPECT_EQ(CurrentDisplay().foreground, 11);
  }
  // Only the two fields are written: the cells between and around them stay as they were.
  EXPECT_EQ(CellText(24, 60, 11), std::string(11, ' '));
  // The first pixel of column 80, just past the seconds.
  EXPECT_EQ(PixelAttribute(8 * 79, 14 * 23), 0);
}

// Builds its own host because the start time must lie just before midnight: 65 - 86370 is -86305,
// and a day more gives 95 seconds.
TEST(ClockLineMidnightTest, ATestRunningIntoTheNextDayKeepsCounting) {
  VirtualHost::Options options;
  options.start = LocalSeconds(1996, 5, 17, 23, 59, 30);
  ScopedVirtualHost host(options);
  ScopedRunDirectory directory;
  SetFailureMode(FailureMode::ErrorPage);
  OpenGraphicsMode();
  SetPixelCoordinates();
  testStartClock = RoundWholeSeconds(Timer());
  ASSERT_EQ(testStartClock, 86370);
  host.host().Spend(95);  // 00:01:05 of the next day
  ClockLine();
  EXPECT_EQ(elapsedSeconds, 95);
  EXPECT_EQ(CellText(24, 52, 8), "00:01:05");
  EXPECT_EQ(CellText(24, 71, 8), " 0:01:35");
  SetFailureMode(FailureMode::AdapterPage);
}

// What the clock line shows stays the same until the moment SecondsUntilClockLineChanges gives,
// and has changed just after it: through changes of the time of day's second and of the elapsed
// second (at other moments, as the elapsed time rounds clock ticks), and through midnight. The
// moment is asked for just after a change and also from points part of the way to the next one
// (the tick just before it among them).
TEST(ClockLineQuietTest, NothingChangesBeforeTheMomentGivenAndSomethingDoesAfterIt) {
  constexpr double kNear = 1e-6;
  for (const double start :
       {LocalSeconds(1996, 5, 17, 9, 0, 0), LocalSeconds(1996, 5, 17, 23, 59, 57.7)}) {
    VirtualHost::Options options;
    options.start = start;
    ScopedVirtualHost host(options);
    testStartClock = RoundWholeSeconds(Timer());
    host.host().Spend(0.3);
    auto shown = [] { return std::pair{TimeText(), ElapsedSince(testStartClock, Timer())}; };
    int secondChanges = 0;
    int elapsedChanges = 0;
    bool pastMidnight = false;
    constexpr std::array<double, 4> kPartWay = {0.5, 0.97, 0.2, 0.99};
    for (int i = 0; i < 480; ++i) {
      const double quiet = SecondsUntilClockLineChanges();
      ASSERT_GT(quiet, kNear) << "at " << Timer();
      ASSERT_LE(quiet, 1.0);
      const auto before = shown();
      if (i % 2 == 1) {
        host.host().Spend(quiet * kPartWay[static_cast<std::size_t>(i / 2) % kPartWay.size()]);
        ASSERT_EQ(shown(), before) << "changed before the moment given, at " << Timer();
        continue;
      }
      host.host().Spend(quiet - kNear);
      ASSERT_EQ(shown(), before) << "changed before the moment given, at " << Timer();
      host.host().Spend(2 * kNear);
      const auto after = shown();
      ASSERT_NE(after, before) << "not changed at the moment given, at " << Timer();
      secondChanges += after.first != before.first ? 1 : 0;
      elapsedChanges += after.second != before.second ? 1 : 0;
      pastMidnight = pastMidnight || after.first == "00:00:00";
    }
    // Two minutes of changes: each second's change of either field was found, not skipped.
    EXPECT_GE(secondChanges, 115);
    EXPECT_GE(elapsedChanges, 115);
    EXPECT_EQ(pastMidnight, start > LocalSeconds(1996, 5, 17, 12, 0, 0));
  }
}

}  // namespace
}  // namespace peklar
