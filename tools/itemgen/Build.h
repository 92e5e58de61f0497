#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/itemgen/Clip.h"
#include "tools/itemgen/ItemModel.h"

// Turning a rule model into pictures, and the factorial design of the options.
namespace peklar::itemgen {

// Draws the content of one cell from its values, box-local in a cell of the layout's size
// (the outline is added by the builder).
using CellArtist = std::function<Picture(const Values&, int width, int height)>;

// Draws a continuous pattern over the whole panel from its parameters, in screen coordinates;
// the builder cuts it to the panel and around the answer cell.
using PatternArtist = std::function<std::vector<Stroke>(const Values&)>;

// One way of getting the answer wrong: the attributes it changes and their wrong values.
struct Factor {
  std::vector<std::pair<int, int>> changes;  // (attribute, wrong value)
  std::string wrong;                         // how the option is then wrong, for the docs
};

struct Design {
  std::vector<Values> options;
  std::vector<std::string> notes;
};

// The 2^k combinations of the factors applied right or wrong (the answer is the one with none
// wrong) plus the extra options given, put in a fixed order that places the answer at
// `answerPosition` (1-based) and the others in a shuffled order seeded by the item number.
Design FactorialDesign(int item, const Values& answer, const std::vector<Factor>& factors,
                       const std::vector<std::pair<Values, std::string>>& extras,
                       int answerPosition);

// Where the answer sits in item `item`'s file: every position equally often over each layout's
// items, in an order that does not repeat from set to set.
int AnswerPosition(int item);

Picture CellOutline(int width, int height);

// A 2 x 2 or 3 x 3 item: every cell but the last is drawn with its outline, each option is
// drawn with its outline as a cell of its own.
Item MakeGridItem(ItemModel model, const CellArtist& artist);

// A set A item: the pattern of the panel's values fills the panel around the answer cell; an
// option's values are the pattern's parameters and three more: mirrored (0, 1) and the shift
// (dx, dy) of the patch taken from the pattern relative to the answer cell.
constexpr int kPatchExtras = 3;
Item MakePatternItem(ItemModel model, const PatternArtist& artist);

// The patch of a pattern that an option with these values shows, box-local.
Picture PatternPatch(const PatternArtist& artist, const Values& values, Layout layout);

// An item described by its rule model and the design of its options.
struct ItemDesign {
  int number = 0;
  std::string title;
  std::vector<std::string> attributes;
  std::vector<Values> cells;  // row by row, the last the missing cell (the answer's values)
  std::vector<Rule> rules;
  std::vector<Factor> factors;
  std::vector<std::pair<Values, std::string>> extras = {};  // six-option items only
};

// Fills the model (layout and grid from the item number, the options from the factorial
// design) and draws it.
Item MakeItem(const ItemDesign& design, const CellArtist& artist);
Item MakeItem(const ItemDesign& design, const PatternArtist& artist);

// The nine cells of a 3 x 3 matrix from a function of row and column.
template <class F>
std::vector<Values> Grid3(F cell) {
  std::vector<Values> cells;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) cells.push_back(cell(r, c));
  }
  return cells;
}

inline Rule Along3(RuleKind kind, int attribute, Along along = Along::Rows, int modulus = 0) {
  return {kind, attribute, along, modulus};
}

}  // namespace peklar::itemgen
