#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/itemgen/Audit.h"
#include "tools/itemgen/ItemModel.h"
#include "tools/itemgen/Raster.h"

// Choosing an item's wrong options. The candidates are built from the values the matrix shows:
// each is wrong only in how it combines them. The choice keeps to the rules of the bank (no
// two options alike, at most one copy of a shown cell unless the answer is one, at least three
// options left once copies and options with a new value are dropped) and then balances the
// options against every strategy of the audit, so that none of them points at the answer.
namespace peklar::itemgen {

struct Candidate {
  Values values;
  std::string note;  // how the option is wrong
};

// Every combination of the values each attribute shows in the matrix (an attribute that
// never changes keeps its one value), but the answer's, each with a note naming the
// attributes it gets wrong.
std::vector<Candidate> CombinationsOfShownValues(const ItemModel& model);

// The ways of choosing options-1 of the candidates that keep to the rules of the bank, one for
// each profile of the audit's shares (the most legible choice of each), those that let no
// strategy find the answer above the rate of guessing first. A candidate that keeps every
// rule, that another reading of the matrix allows, that cannot be drawn, or that is too like
// the answer or a cell is left out first. `answerPosition` is where the answer goes (1-based);
// the wrong options follow in an order shuffled by the item number. When no choice keeps to
// the rules, the one result names the problems.
std::vector<OptionChoice> ChooseOptions(const ItemModel& model, const MatrixPixels& matrix,
                                        const std::vector<Candidate>& candidates,
                                        const OptionDrawer& draw, int answerPosition);

// The most options that copy a shown cell when the answer copies none: guessing among the
// others then finds the answer at most 1/(options - 2), under 1.5 times the rate of guessing.
constexpr int kMaxCopies = 2;

// The fewest pixels in which two options of an item may differ, as drawn.
constexpr int kMinOptionDifference = 30;

}  // namespace peklar::itemgen
