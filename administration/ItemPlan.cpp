/*
 * Chooses the items of a test: MakeItemPlan goes through the sets in order, takes three distinct
 * numbers from PickThree for each and shifts them into the set's range, so pick 5 of set 3 is
 * stored in itemPlan as 12 x 2 + 5 = 29.
 */
#include "administration/ItemPlan.h"

#include <utility>

#include "administration/TestState.h"
#include "platform/Numbers.h"

namespace peklar {

std::array<int, 3> PickThree(const std::function<float()>& draw) {
  int a, b, c;
  do {
    a = WholePart(static_cast<double>(draw()) * kItemsPerSet) + 1;
    b = WholePart(static_cast<double>(draw()) * kItemsPerSet) + 1;
    c = WholePart(static_cast<double>(draw()) * kItemsPerSet) + 1;
  } while (a == b || b == c || a == c);
  // Three compare-exchange steps sort them.
  if (a > b) std::swap(a, b);
  if (b > c) std::swap(b, c);
  // The second exchange may have moved the smallest value into b, so the first pair is compared
  // again: 3, 2, 1 becomes 2, 3, 1, then 2, 1, 3, and only now 1, 2, 3.
  if (a > b) std::swap(a, b);
  return {a, b, c};
}

std::array<int, 3> PickThree() {
  return PickThree(Random);
}

void MakeItemPlan() {
  std::size_t position = 1;
  for (int s = 1; s <= kSets; ++s) {
    for (const int picked : PickThree()) {
      itemPlan[position++] = static_cast<std::int16_t>(kItemsPerSet * (s - 1) + picked);
    }
  }
}

}  // namespace peklar
