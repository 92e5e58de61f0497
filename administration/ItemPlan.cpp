/*
 * Draws the items of a test by rejection: whole triples are redrawn until their numbers differ,
 * then sorted and shifted into the number range of their set.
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
  if (a > b) std::swap(a, b);
  return {a, b, c};
}

std::array<int, 3> PickThree() {
  return PickThree(Random);
}

void MakeItemPlan() {
  for (int s = 1; s <= kSets; ++s) {
    const std::array<int, 3> picked = PickThree();
    for (int k = 0; k < 3; ++k) {
      // For set 2 and picks 3, 7, 11 this writes 15, 19 and 23 to positions 4, 5 and 6.
      itemPlan[3 * s - 2 + k] = static_cast<std::int16_t>(kItemsPerSet * (s - 1) + picked[k]);
    }
  }
}

}  // namespace peklar
