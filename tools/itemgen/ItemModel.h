#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tools/itemgen/Features.h"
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
  int attribute = -1;  // the attribute the rule governs; -1 for the set rules
  Along along = Along::Rows;
  int modulus = 0;  // values counted round (angles in degrees: 360); 0 for none
  // Set rules: the attributes that are the elements the rule governs; empty for all of them.
  std::vector<int> elements = {};
};

// What an attribute is, for the legibility checks and the readings of a 2 x 2 analogy.
enum class AttributeKind {
  Other,
  Shape,
  Size,  // a figure's size: options differing only in it must differ visibly
  Number,
  Position,
  Turn,    // degrees counter-clockwise, as seen
  Mirror,  // 1: mirrored left to right, after the turn
  Line,    // solid, dashed, doubled
  Inner,
  Element,  // one element of a figure-arithmetic item, 1 when the cell holds it
  Pattern,  // a parameter of a continuous pattern
  Patch,    // where an option's patch of the pattern comes from
};

// One way a set A pattern repeats, in screen pixels. A piece of the pattern taken (dx, dy) away
// from the answer's place has this repeat's phase moved by its shift along `axis` (dx across,
// dy down) plus `carry` pixels for every `per` pixels of its shift the other way, counted in
// whole steps of `per` (the rows of a pattern whose rows are each moved on from the row
// before); the pattern is unchanged by a shift that moves every phase by whole periods.
enum class Axis { Across, Down };
struct Repeat {
  Axis axis = Axis::Across;
  int period = 0;
  int carry = 0;
  int per = 1;
};

// The item's difficulty as designed: a score from its rules and its load, and the reasons.
struct Difficulty {
  double score = 0;
  std::string reasons;
};

struct ItemModel {
  int number = 0;  // 1-60
  Layout layout = Layout::Six;
  int grid = 1;                         // 1 (a panel), 2 or 3 cells a side
  std::vector<std::string> attributes;  // names, one per value
  std::vector<AttributeKind> kinds;     // one per attribute (Other when not given)
  std::vector<Values> cells;            // row by row; the last is the missing cell's values
  std::vector<Values> options;          // in sub-picture order
  int answer = 1;                       // sub-picture number of the answer
  std::vector<Rule> rules;
  // Perceptual load beyond the rules: figures overlapping or crowding a cell.
  bool overlap = false;
  // How much a shown cell holds: the mean number of separate figures (connected pieces of ink
  // inside the outline) per shown cell; for a pattern, the share of the panel in ink.
  double crowding = 0;
  double ink = 0;  // the share of a shown cell's inside (a pattern's panel) in ink, on average
  // A pattern's candidates for its wrong pieces: in how many directions they are shifted, and
  // whether some change a detail of the pattern.
  int pieceShifts = 0;
  bool pieceVariants = false;
  // How alike a pattern's wrong pieces are to the answer: 0 every one another pattern or
  // another spacing, a line missing or added; 1 some taken half a repeat out of step as well;
  // 2 some with one detail of the pattern changed too; 3 pieces taken from two directions
  // with such details. And how much the pattern holds: 0 one family of lines, 1 two families or
  // groups, 2 figures or rows that change from row to row.
  int pieceSubtlety = 0;
  int texture = 0;
  // A pattern's repeats: every way it repeats, so that together they say which shifts leave it
  // unchanged (the checks confirm it on the picture).
  std::vector<Repeat> repeats;
  Difficulty difficulty;
  // How hard the item looks to a person, on the panel's scale of 1 (obvious at a glance) to 5
  // (very hard): the mean rating of the pilot panel for an item it saw, kept where the item was
  // only mended since (larger steps, strokes kept apart); the designer's estimate, placed on the
  // same scale, for one made anew. Each set is numbered in this order (Bank.cpp), the designed
  // difficulty breaking ties.
  double looks = 0;
  // Description for the contact sheets and docs/ITEMS.md.
  std::string title;
  std::string distractors;
  std::vector<std::string> optionNotes;  // per option: what it gets right or wrong
};

// The audit's strategies (Audit.h) and the share of each pick that falls on the answer.
constexpr int kStrategyCount = 13;
using Shares = std::array<double, kStrategyCount>;

// One way of choosing an item's options.
struct OptionChoice {
  std::vector<Values> options;     // in file order, the answer at `answer`
  std::vector<std::string> notes;  // "answer", or how the option is wrong
  int answer = 1;
  std::vector<std::string> problems;  // why no choice could be made
  Shares shares{};                    // the audit's strategies on these options
  int minDifference = 0;              // pixels between the two most alike options
  // The general audit's features of the options, in file order, and the share of every
  // feature's pick (Features.h: feature by feature, largest, smallest and median) on the answer.
  std::vector<FeatureRow> rows;
  std::vector<double> pickShares;
};

// Draws the option of these values, box-local (a grid option with its outline as its first
// stroke).
using OptionDrawer = std::function<Picture(const Values&)>;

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
  // Why the options could not be chosen by the rules of the bank; empty when they were.
  std::vector<std::string> problems;
  // The ways its options can be chosen (the one in use among them), and how to draw one; a
  // set is balanced by choosing among them (Balance.h).
  std::vector<OptionChoice> alternatives;
  std::size_t inUse = 0;  // the alternative in use
  OptionDrawer drawOption;
};

std::string RuleText(const ItemModel& model, const Rule& rule);
bool IsSetRule(RuleKind kind);
AttributeKind KindOf(const ItemModel& model, int attribute);
std::string SetName(int item);  // "A" ... "E"
int NumberInSet(int item);      // 1-12

}  // namespace peklar::itemgen
