#pragma once

#include <array>
#include <optional>

// Drawing one item from its figure file, with the options shuffled among the option slots and
// the whole figure in one randomly chosen colour.
namespace peklar {

// SlotMap[k]: the slot in which sub-picture k is drawn, k = 0 ... n (n = 7 for items 1-24, 9 for
// items 25-60). Entries 0 and n stay in place; 1 ... n - 1 are a permutation.
using SlotMap = std::array<int, 10>;

// n for an item: 7 (six options) or 9 (eight options).
int SlotCount(int item);

// The shuffle: 100 swaps of two entries drawn by rounding, 200 draws of Random.
SlotMap ShuffleSlots(int n);

// whole part(Random x 9) drawn until it is not 0, as a colour of the figure colour table.
int PickFigureColour();

// The slot that a select command with sub-picture number k names for `item`, or nothing when
// it names none (the origin then stays where it was).
std::optional<int> SlotForSubPicture(int item, int k, const SlotMap& slots);

// Clears the markers, shuffles, picks the colour and draws the item's file. Returns the slot of
// the correct option (1-6 or 1-8), or 0 when the file gives no answer: missing, empty, or an
// answer number outside 0 ... n.
int DrawItem(int item);

}  // namespace peklar
