/*
 * Checks the numeric conversions against tables of inputs and expected results, and the random
 * generator against a second copy of its recurrence. Inputs that must fail go through FailureOf,
 * whose result is compared with kOverflow. The generator keeps its state between calls, so each
 * random test resets or seeds it before it looks at a draw.
 */
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/Failure.h"
#include "platform/FailureTestSupport.h"

namespace peklar {
namespace {

using testing::FailureOf;

// Negative halves test the floor-based method: -2.5 has floor -3 and rest 0.5, and since -3 is odd
// the result moves up to -2. The range is checked after rounding, so -32768.5, whose floor -32769
// is odd, still comes out as -32768.
TEST(RoundHalfEven, RoundsHalvesToTheEvenNeighbour) {
  struct Case {
    double value;
    int rounded;
  };
  const Case cases[] = {
      {2.5, 2},         {3.5, 4},           {-2.5, -2},         {-3.5, -4},  {0.5, 0},
      {1.5, 2},         {0.4999999, 0},     {2.5000001, 3},     {-0.5, 0},   {-1.2, -1},
      {32767.4, 32767}, {-32768.5, -32768}, {-32768.0, -32768}, {1e-300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RoundHalfEven(c.value), c.rounded);
  }
}

// The limits are not symmetrical: 32767.5 goes to the even 32768 and overflows, while on the
// negative side a value must lie below -32768.5 to fail. Infinities and NaN are turned away before
// any rounding.
TEST(RoundHalfEven, OverflowsOutsideSixteenBits) {
  const double cases[] = {32767.5,
                          32768.0,
                          -32768.51,
                          -32769.0,
                          1e300,
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  for (double value : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(FailureOf([&] { RoundHalfEven(value); }), kOverflow);
  }
}

TEST(WholePart, IsTheFloor) {
  EXPECT_EQ(WholePart(-1.5), -2);
  EXPECT_EQ(WholePart(2.999), 2);
  EXPECT_EQ(WholePart(-0.0), 0);
  // The product plus 1 is 6.9999994, so a factor just below 1 gives 6 and never 7.
  EXPECT_EQ(WholePart(0.9999999 * 6 + 1), 6);
  EXPECT_EQ(FailureOf([] { WholePart(std::numeric_limits<double>::quiet_NaN()); }), kOverflow);
  EXPECT_EQ(FailureOf([] { WholePart(1e12); }), kOverflow);
}

TEST(TextValue, ReadsNumbersAsTyped) {
  struct Case {
    const char* text;
    int value;
  };
  // Blanks, tabs and line ends are dropped before parsing, so "1 e 2" reads as 1e2. Reading then
  // stops at the first character that does not fit: "&18" is octal and ends before the 8, giving
  // 1, and "--5" has one sign taken and finds no digit after it, giving 0. An exponent mark
  // without digits counts as exponent 0.
  const Case cases[] = {
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {".", 0},
      {"+12", 12},
      {"-12", -12},
      {"1.5E1", 15},
      {"1.5d1", 15},
      {"2e+1", 20},
      {"25e-1", 2},
      {"1e", 1},
      {"1E+", 1},
      {"&H1F", 31},
      {"&h7fff", 32767},
      {"&O17", 15},
      {"&o17", 15},
      {"&17", 15},
      {"&18", 1},
      {"&H", 0},
      {"&", 0},
      {"-&H10", -16},
      {" 1 9 9 0", 1990},
      {"\t1\t2", 12},
      {"1\r\n2", 12},
      {"12abc", 12},
      {"1-5", 1},
      {"1.2.3", 1},
      {"6.5", 6},
      {"7.5", 8},
      {".5", 0},
      {"-.5", 0},
      {"1.5", 2},
      {"--5", 0},
      {"05", 5},
      {"-32768", -32768},
      {"1e-99999", 0},
      {"0e99999", 0},
      {"0.0001e4", 1},
      {"123456e-2", 1235},
      {"   67", 67},
      {"1 2 . 5", 12},
      {"1 e 2", 100},
      {"$12", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextValue(c.text), c.value);
  }
}

TEST(TextValue, OverflowsOutsideSixteenBits) {
  // Radix numbers do not wrap to negative values: "&H8000" is 32768 and fails. The last text is
  // 1e390 written out, too large for a double in spite of its negative exponent; its leading digit
  // stands at position 401, and 401 - 10 is above 0, so it counts as too large, not as 0.
  const std::string cases[] = {"32768",
                               "-32769",
                               "32767.5",
                               "&H8000",
                               "&O100000",
                               "1e99999",
                               "99999999999999999999999",
                               "1" + std::string(400, '0') + "e-10"};
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(FailureOf([&] { TextValue(text); }), kOverflow);
  }
}

TEST(TextNumber, GivesTheValueBeforeRounding) {
  EXPECT_DOUBLE_EQ(TextNumber("6.5"), 6.5);
  EXPECT_DOUBLE_EQ(TextNumber(" 1 0 0 0 0 0"), 100000);
  // 65535 is outside the 16-bit range, yet TextNumber returns it; only TextValue applies the
  // limit.
  EXPECT_DOUBLE_EQ(TextNumber("-&HFFFF"), -65535);
  EXPECT_DOUBLE_EQ(TextNumber("1.25D-2x"), 0.0125);
  // A number too large for a double comes back as infinity, which raises nothing until it is
  // rounded.
  EXPECT_TRUE(std::isinf(TextNumber("1e400")));
}

// The recurrence x = (x * 0xFD43FD + 0xC39EC3) mod 2^24, done by hand.
std::uint32_t NextState(std::uint32_t x) {
  // The unsigned product may wrap at 2^32, which leaves its low 24 bits right, and the mask keeps
  // just those.
  return (x * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu;
}

TEST(Random, FollowsThe24BitRecurrenceFromItsStartState) {
  ResetRandom();
  std::uint32_t x = 0x50000;
  for (int i = 0; i < 1000; ++i) {
    x = NextState(x);
    // Exact equality is intended: a 24-bit integer fits a float, and dividing by 2^24 changes only
    // the exponent.
    ASSERT_EQ(Random(), static_cast<float>(x) / 16777216.0f) << "draw " << i;
  }
  ResetRandom();
  EXPECT_FLOAT_EQ(Random(), 0.7055475f);
}

TEST(Random, VisitsEveryStateOnceAndStaysBelowOne) {
  // A full period of 2^24 draws: each 24-bit value exactly once, so the draws are uniform.
  SeedRandom(32400.0);
  // One byte per possible state, 2^24 in all, marks which values have been drawn.
  std::vector<std::uint8_t> seen(1u << 24, 0);
  std::uint32_t outside = 0, repeated = 0;
  for (std::uint32_t i = 0; i < (1u << 24); ++i) {
    float r = Random();
    if (!(r >= 0.0f && r < 1.0f)) {
      ++outside;
      // A draw of 1 or more would index past the end of the table, so it is counted and skipped.
      continue;
    }
    // Multiplying by 2^24 undoes the division in Random exactly and gives back the state.
    auto state = static_cast<std::uint32_t>(r * 16777216.0f);
    if (seen[state]) ++repeated;
    seen[state] = 1;
  }
  EXPECT_EQ(outside, 0u);
  // With 2^24 draws, none out of range and none repeated, every one of the 2^24 states must have
  // come up.
  EXPECT_EQ(repeated, 0u);
}

TEST(SeedRandom, SameSeedSameSequenceNeighbouringTicksDiffer) {
  auto draws = [](double seed) {
    SeedRandom(seed);
    std::vector<float> out;
    for (int i = 0; i < 8; ++i) out.push_back(Random());
    return out;
  };
  constexpr double kTick = 65536.0 / 1193180.0;
  const double morning = 589842 * kTick;  // a Timer reading about 9 o'clock
  Random();                               // the state before seeding does not matter
  EXPECT_EQ(draws(morning), draws(morning));
  // One tick is about 0.055 s, so this shows that even so small a change in the seed alters the
  // sequence.
  EXPECT_NE(draws(morning), draws(morning + kTick));
  EXPECT_NE(draws(0.0), draws(kTick));
}

}  // namespace
}  // namespace peklar
