#pragma once

#include <vector>

#include "tools/itemgen/ItemModel.h"

// Evaluation of the rule model: which options complete the matrix so that every rule of the
// item holds, and which options a participant could defend with any rule the model knows that
// fits the complete part of the matrix.
namespace peklar::itemgen {

// The cells with the missing one replaced by the candidate's values.
std::vector<Values> Completed(const ItemModel& model, const Values& candidate);

bool Holds(const Rule& rule, int grid, const std::vector<Values>& cells);

// Sub-picture numbers (1-based) of the options for which every rule of the item holds.
std::vector<int> SatisfyingOptions(const ItemModel& model);

// Whether these values, in the missing cell, keep every rule of the item.
bool Satisfies(const ItemModel& model, const Values& candidate);

// Sub-picture numbers of the options that some reading of the matrix allows. Each attribute
// outside the element groups is read on its own: every rule of the catalogue (constant,
// progression, distribution of three along rows or columns; for 2 x 2 also the analogy) that
// holds on the cells shown is tried. Each element group (the elements of a set rule) is read
// as a whole: every set rule along rows or columns, or the group taken as one value that is
// the same along each line or runs through the same three values. An option is allowed when
// every attribute and every group of it is what one of the fitting readings asks for.
std::vector<int> DefensibleOptions(const ItemModel& model);
bool Defensible(const ItemModel& model, const Values& candidate);

// A figure's pose in a 2 x 2 analogy, when the item has a turn and a mirror attribute: what the
// row's change does to the lower-left cell, and what the column's change does to the upper-
// right cell. A turn and a mirror do not commute, so the two can differ; each is given as the
// missing cell's values with the pose replaced. Empty for items without both.
struct PoseReadings {
  Values alongRow, downColumn;
};
std::vector<PoseReadings> AnalogyPoseReadings(const ItemModel& model);

}  // namespace peklar::itemgen
