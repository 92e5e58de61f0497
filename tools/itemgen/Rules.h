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

// Sub-picture numbers of the options that some reading of the matrix allows: for each
// attribute every rule of the catalogue (constant, progression, distribution of three along
// rows or columns; for 2 x 2 also the analogy; for element sets every set rule) that holds on
// the cells shown is tried, and an option is allowed when each of its values (or its element
// set) is what one of the fitting rules asks for.
std::vector<int> DefensibleOptions(const ItemModel& model);

}  // namespace peklar::itemgen
