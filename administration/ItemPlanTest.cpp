/*
 * Checks the drawing of items at two levels. PickThree is fed scripted draws, which fix both the
 * triple it returns and how many draws it consumes, and is then run many times on the seeded
 * generator. MakeItemPlan is checked through the shared itemPlan it fills, for several seeds.
 */
#include "administration/ItemPlan.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "administration/TestState.h"
#include "platform/Numbers.h"

namespace peklar {
namespace {

// A draw that makes whole part(draw x 12) + 1 come out as `number`.
float DrawFor(int number) {
  // Aims at the middle of the number's interval, so float rounding cannot tip it into a neighbour:
  // 3 gives 2.5 / 12, which times 12 is 2.5, whole part 2, plus 1.
  return (static_cast<float>(number) - 0.5f) / 12.0f;
}

struct PickCase {
  std::vector<int> numbers;  // what the draws give, in order
  std::array<int, 3> expected;
  std::size_t drawsUsed;
};

class PickThreeTest : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickThreeTest, RejectsEqualTriplesWholeAndSortsAscending) {
  const PickCase& c = GetParam();
  std::size_t used = 0;
  // The checked access throws once the script runs out, so a PickThree that rejects too much fails
  // here instead of drawing on without end.
  auto draw = [&] { return DrawFor(c.numbers.at(used++)); };
  EXPECT_EQ(PickThree(draw), c.expected);
  EXPECT_EQ(used, c.drawsUsed);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, PickThreeTest,
    ::testing::Values(PickCase{{3, 7, 11}, {3, 7, 11}, 3},
                      PickCase{{3, 2, 1}, {1, 2, 3}, 3},  // every compare-exchange swaps
                      PickCase{{12, 1, 6}, {1, 6, 12}, 3}, PickCase{{2, 12, 1}, {1, 2, 12}, 3},
                      PickCase{{5, 5, 9, 8, 4, 6}, {4, 6, 8}, 6},  // the first two equal
                      PickCase{{5, 9, 5, 1, 2, 3}, {1, 2, 3}, 6},  // first and last equal
                      PickCase{{9, 5, 5, 7, 7, 7, 10, 11, 12}, {10, 11, 12}, 9}));

TEST(PickThreeRandomTest, ThreeDifferentAscendingNumbersFromOneToTwelve) {
  SeedRandom(12345);
  // Indexed by the number itself, so element 0 stays unused.
  std::array<int, 13> seen{};
  for (int i = 0; i < 2000; ++i) {
    const auto [a, b, c] = PickThree();
    ASSERT_GE(a, 1);
    ASSERT_LT(a, b);
    ASSERT_LT(b, c);
    ASSERT_LE(c, 12);
    for (const int picked : {a, b, c}) ++seen[static_cast<std::size_t>(picked)];
  }
  for (std::size_t k = 1; k <= 12; ++k) EXPECT_GT(seen[k], 0) << k;
}

TEST(MakeItemPlanTest, ThreeAscendingItemsOfEachSetInOrder) {
  for (double seed : {0.0, 1.5, 32400.0, 86399.9}) {
    SeedRandom(seed);
    MakeItemPlan();
    for (int s = 1; s <= 5; ++s) {
      const int low = 12 * (s - 1) + 1;
      const int high = 12 * s;
      // Set 2 starts at position 3 x 2 - 2 = 4 and holds items 13 to 24 in positions 4 to 6.
      const auto first = static_cast<std::size_t>(3 * s - 2);  // the set's three positions
      for (std::size_t k = first; k < first + 3; ++k) {
        EXPECT_GE(itemPlan[k], low) << "seed " << seed << " position " << k;
        EXPECT_LE(itemPlan[k], high) << "seed " << seed << " position " << k;
      }
      EXPECT_LT(itemPlan[first], itemPlan[first + 1]);
      EXPECT_LT(itemPlan[first + 1], itemPlan[first + 2]);
    }
  }
}

}  // namespace
}  // namespace peklar
