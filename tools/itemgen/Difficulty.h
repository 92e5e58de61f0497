#pragma once

#include "tools/itemgen/ItemModel.h"

// The difficulty an item is designed to have, scored from what a participant must find. The
// hardest kind of rule in the item sets its level, in the order the kinds are found hard: a
// pattern to continue (1), a change seen once in an analogy (2), a progression (4), a
// distribution of three values (6), adding or taking away figures (8), keeping what two cells
// share or what only one holds (9), the distribution of two (10). Every further rule adds 0.5
// (a value kept along a line, or an attribute that changes only together with another, 0.25).
// Every attribute that changes adds to the load, the more the harder the change is to see, and
// so do overlapping figures and the figures a cell holds. A pattern of set A adds for its
// parameters and for how its wrong pieces differ from the right one.
namespace peklar::itemgen {

double RuleWeight(RuleKind kind);

// Needs the model's crowding and ink, and for set A what its wrong pieces are made of.
Difficulty DesignedDifficulty(const ItemModel& model);

}  // namespace peklar::itemgen
