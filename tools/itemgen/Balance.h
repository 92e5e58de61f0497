#pragma once

#include <vector>

#include "tools/itemgen/ItemModel.h"

// A set's options, balanced as a whole. An item's best choice of options on its own keeps the
// answer clear of every strategy of the audit; over a set that would itself point at the
// answer (the one option no strategy picks). So each item of a set takes, among its
// alternative choices, the one that brings every strategy's rate and every feature pick's rate
// over the set nearest to the rate of guessing, none above the limit. Then the bank as a whole:
// learners trained on four sets must not find the answers of the fifth, so where one does, the
// items of the fifth set take other choices that it finds less often and that keep the set
// within the limits.
namespace peklar::itemgen {

// The items of one set (all six-option or all eight-option).
void BalanceSet(std::vector<Item>& items);

// The whole bank, items 1-60, each set balanced already.
void BalanceBank(std::vector<Item>& bank);

}  // namespace peklar::itemgen
