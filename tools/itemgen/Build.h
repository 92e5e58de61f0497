#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/itemgen/Clip.h"
#include "tools/itemgen/Distractors.h"
#include "tools/itemgen/FigureCell.h"
#include "tools/itemgen/ItemModel.h"

// Turning a rule model into pictures, and choosing its options.
namespace peklar::itemgen {

// Draws the content of one cell from its values, box-local in a cell of the layout's size
// (the outline is added by the builder).
using CellArtist = std::function<Picture(const Values&, int width, int height)>;

// Draws a continuous pattern over the whole panel from its parameters, in screen coordinates;
// the builder cuts it to the panel and around the answer cell.
using PatternArtist = std::function<std::vector<Stroke>(const Values&)>;

// Where the answer sits in item `item`'s file: every position equally often over each layout's
// items, in an order that does not repeat from set to set.
int AnswerPosition(int item);

Picture CellOutline(int width, int height);

// A set A item's values: the pattern's parameters and three more, mirrored (0, 1) and the
// shift (dx, dy) of the patch taken from the pattern relative to the answer cell.
constexpr int kPatchExtras = 3;

// The patch of a pattern that an option with these values shows, box-local.
Picture PatternPatch(const PatternArtist& artist, const Values& values, Layout layout);

// An item described by its rule model and the candidates for its wrong options.
struct ItemDesign {
  int number = 0;
  std::string title;
  std::vector<std::string> attributes;
  std::vector<AttributeKind> kinds;
  std::vector<Values> cells;  // row by row, the last the missing cell (the answer's values)
  std::vector<Rule> rules;
  // The candidates; when empty, every combination of the values the matrix shows.
  std::vector<Candidate> candidates = {};
  bool overlap = false;
  std::vector<Repeat> repeats = {};  // a pattern's (ItemModel::repeats)
  int subtlety = 0;                  // a pattern's (ItemModel::pieceSubtlety)
  int texture = 0;                   // a pattern's (ItemModel::texture)
};

// Fills the model (layout and grid from the item number), draws the matrix, chooses the
// options among the candidates and draws them. An item whose options could not be chosen by
// the rules of the bank keeps the problems in `Item::problems`.
Item MakeItem(const ItemDesign& design, const CellArtist& artist);
Item MakeItem(const ItemDesign& design, const PatternArtist& artist);

// Sets ItemModel::looks of a set's items, given in the order the items were made.
void SetLooks(std::vector<Item>& items, const std::vector<double>& looks);

// Puts one of the item's alternative choices of options in use, and draws it.
void UseChoice(Item& item, std::size_t alternative);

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

// A 3 x 3 item whose cells' values are a function of row and column.
template <class F>
Item Make3x3(int number, const char* title, std::vector<std::string> attributes,
             std::vector<AttributeKind> kinds, F cell, std::vector<Rule> rules,
             const CellArtist& artist) {
  ItemDesign d;
  d.number = number;
  d.title = title;
  d.attributes = std::move(attributes);
  d.kinds = std::move(kinds);
  d.cells = Grid3(cell);
  d.rules = std::move(rules);
  return MakeItem(d, artist);
}

// The cell artist of figures whose fields the values drive.
inline CellArtist Drawn(FigureFields fields) {
  return [fields](const Values& v, int w, int h) { return DrawWith(fields, v, w, h); };
}

// The value at index i of a table of values.
template <class T>
int ValueAt(const T& table, int i) {
  return table[static_cast<std::size_t>(i)];
}

}  // namespace peklar::itemgen
