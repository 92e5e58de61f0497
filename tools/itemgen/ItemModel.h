#pragma once

#include <string>
#include <vector>

#include "tools/itemgen/Geometry.h"
#include "tools/itemgen/Picture.h"

// The rule model of one item. Every cell of the matrix, the missing one included, and every
// option is a list of attribute values; the rules say how the values run along the rows and
// down the columns. For the continuous patterns of set A the matrix is one panel, whose values
// are the pattern's parameters. For the figure arithmetic of set E each attribute is one
// element of the item's vocabulary, 1 when the cell holds it and 0 when it does not.
namespace peklar::itemgen {

using Values = std::vector<int>;

enum class RuleKind {
  Constant,        // the same value across a line
  Progression,     // the value grows by the same step along a line
  Distribution3,   // each line holds the same three values in another order
  Analogy,         // 2 x 2: what the row changes, it changes in the lower row too
  Addition,        // third cell = first + second (all elements)
  Subtraction,     // third = first without the elements of the second
  Intersection,    // third = the elements common to the first two
  ExclusiveUnion,  // third = the elements in exactly one of the first two
  Distribution2,   // every element is in exactly two of the three cells of a line
  Continuation,    // set A: the patch continues the panel's pattern
};

enum class Along { Rows, Columns };

struct Rule {
  RuleKind kind;
  int attribute = -1;  // the attribute the rule governs; -1 for the set rules (all elements)
  Along along = Along::Rows;
  int modulus = 0;  // values counted round (angles in degrees: 360); 0 for none
};

struct ItemModel {
  int number = 0;  // 1-60
  Layout layout = Layout::Six;
  int grid = 1;                         // 1 (a panel), 2 or 3 cells a side
  std::vector<std::string> attributes;  // names, one per value
  std::vector<Values> cells;            // row by row; the last is the missing cell's values
  std::vector<Values> options;          // in sub-picture order
  int answer = 1;                       // sub-picture number of the answer
  std::vector<Rule> rules;
  // Description for the contact sheets and docs/ITEMS.md.
  std::string title;
  std::string distractors;
  std::vector<std::string> optionNotes;  // per option: what it gets right or wrong
};

// A generated item: its model and its pictures.
struct Item {
  ItemModel model;
  Picture matrix;                // screen coordinates; nothing in the answer cell
  std::vector<Picture> options;  // box-local, in sub-picture order
  // The matrix area as the model says it looks once the right option fills the answer cell:
  // the matrix and the answer's content drawn from the missing cell's values.
  Picture completed;  // screen coordinates
  // Set A: the pattern cut to the panel only, before it is cut round the answer cell; the cut
  // may move a pixel here and there where a slanted line crosses the cell's edge.
  Picture uncut;
};

std::string RuleText(const ItemModel& model, const Rule& rule);
std::string SetName(int item);  // "A" ... "E"
int NumberInSet(int item);      // 1-12

}  // namespace peklar::itemgen
