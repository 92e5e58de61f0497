/*
 * Replays the test from the clock seeds of a day and counts how often each screen slot holds the
 * answer. For each tick MeasureAnswerPositions seeds the shared generator, repeats the opening
 * draws, makes a plan and walks its items; ChiSquare then measures how uneven the totals are. The
 * random calls must keep this order, since one draw more or less shifts what follows.
 */
#include "tools/itemgen/Positions.h"

#include <cmath>

#include "administration/DrawItem.h"
#include "administration/ItemPlan.h"
#include "administration/TestState.h"
#include "platform/Numbers.h"
#include "platform/Sound.h"

namespace peklar::itemgen {

double ChiSquare(const std::vector<long>& counts) {
  double total = 0;
  for (std::size_t k = 1; k < counts.size(); ++k) total += static_cast<double>(counts[k]);
  // Index 0 holds no slot, so the number of slots is one less than the size.
  const double expected = total / static_cast<double>(counts.size() - 1);
  double chi = 0;
  for (std::size_t k = 1; k < counts.size(); ++k) {
    const double d = static_cast<double>(counts[k]) - expected;
    chi += d * d / expected;
  }
  return chi;
}

PositionCounts MeasureAnswerPositions(const std::array<int, 61>& answers, int drawsBefore,
                                      long readings) {
  PositionCounts counts;
  counts.drawsBefore = drawsBefore;
  counts.six.assign(7, 0);
  counts.eight.assign(9, 0);
  constexpr double kDay = 86400;
  // The added one counts the reading at time zero.
  if (readings == 0) readings = static_cast<long>(std::floor(kDay / kClockTickSeconds)) + 1;
  for (long tick = 0; tick < readings; ++tick) {
    SeedRandom(static_cast<double>(tick) * kClockTickSeconds);
    for (int i = 0; i < drawsBefore; ++i) Random();
    MakeItemPlan();
    for (std::size_t position = 1; position <= kItemsPerTest; ++position) {
      Random();  // the item's background colour
      const int item = itemPlan[position];
      const SlotMap slots = ShuffleSlots(SlotCount(item));
      PickFigureColour();
      // The shuffle is indexed by sub-picture number and gives the slot it is drawn in.
      const int slot = slots[static_cast<std::size_t>(answers[static_cast<std::size_t>(item)])];
      ++(item < 25 ? counts.six : counts.eight)[static_cast<std::size_t>(slot)];
    }
  }
  counts.seeds = readings;
  counts.chiSix = ChiSquare(counts.six);
  counts.chiEight = ChiSquare(counts.eight);
  ResetRandom();
  return counts;
}

}  // namespace peklar::itemgen
