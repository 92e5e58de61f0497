#pragma once

#include <array>
#include <functional>

// The 15 items of one test: three drawn from each set of 12, sets A to E in order, ascending
// within a set.
namespace peklar {

constexpr int kSets = 5;
constexpr int kItemsPerSet = 12;

// Three different numbers 1-12 in ascending order. Each is whole part(draw x 12) + 1 of a draw
// in [0, 1); a triple with two equal numbers is thrown away whole and drawn again.
std::array<int, 3> PickThree(const std::function<float()>& draw);
std::array<int, 3> PickThree();  // drawing from Random

// Fills itemPlan, positions 1-15.
void MakeItemPlan();

}  // namespace peklar
