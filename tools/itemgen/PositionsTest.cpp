#include "tools/itemgen/Positions.h"

#include <gtest/gtest.h>

namespace peklar::itemgen {
namespace {

TEST(ChiSquare, MeasuresHowFarCountsAreFromEqual) {
  EXPECT_DOUBLE_EQ(ChiSquare({0, 10, 10, 10, 10}), 0.0);
  // Expected 10 each: (20 - 10)^2 / 10 + (0 - 10)^2 / 10 + 0 + 0.
  EXPECT_DOUBLE_EQ(ChiSquare({0, 20, 0, 10, 10}), 20.0);
}

// Over a day's seeds every test holds six six-option and nine eight-option items, and the
// answer of each lands in a slot of its layout.
TEST(MeasureAnswerPositions, CountsEveryItemOfEveryTestInItsLayout) {
  std::array<int, 61> answers{};
  for (std::size_t item = 1; item <= 60; ++item) {
    answers[item] = static_cast<int>((item - 1) % (item < 25 ? 6 : 8) + 1);
  }
  const PositionCounts counts = MeasureAnswerPositions(answers, kOpeningDraws, 2000);
  EXPECT_EQ(counts.seeds, 2000);
  long six = 0, eight = 0;
  for (std::size_t k = 1; k <= 6; ++k) six += counts.six[k];
  for (std::size_t k = 1; k <= 8; ++k) eight += counts.eight[k];
  EXPECT_EQ(six, 6 * 2000);
  EXPECT_EQ(eight, 9 * 2000);
  EXPECT_EQ(counts.six[0], 0);
  EXPECT_EQ(counts.eight[0], 0);
}

}  // namespace
}  // namespace peklar::itemgen
