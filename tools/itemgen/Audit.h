#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "tools/itemgen/ItemModel.h"
#include "tools/itemgen/Raster.h"

// Strategies that find answers without reasoning, and how often each finds the answer. Some
// look only at the options; the others compare the options with the matrix, as a participant
// can who looks for what is shown and what is not. Each picks one option, or a set of options
// to guess among; an item's share is the chance that the pick is the answer (ties shared out
// evenly). The audit gives each strategy's rate per set, against the rate of guessing.
namespace peklar::itemgen {

enum class Strategy {
  CommonestValues,  // the option whose values the other options share most
  Medoid,           // the option nearest to all others (pixel Jaccard distance)
  OddOneOut,        // the option farthest from all others
  MedianInk,        // the option whose number of pixels is nearest the median
  MostInk,
  LeastInk,
  DropCopies,            // guess among the options that copy no shown cell
  DropForeign,           // ... that carry no pixel pattern found nowhere in the matrix
  DropCopiesAndForeign,  // both
  KeepFound,             // guess among the options that copy a shown cell
  NearestNeighbours,     // the option nearest to the cells of the answer's row and column
  DropCopiesAndAbsent,   // guess among the options that copy no cell and show no new value
  // Guess among the options that none of the options-only strategies picks: what is left when
  // the answer is kept clear of all of them.
  DropEveryPick,
};
constexpr std::array<Strategy, kStrategyCount> kStrategies = {Strategy::CommonestValues,
                                                              Strategy::Medoid,
                                                              Strategy::OddOneOut,
                                                              Strategy::MedianInk,
                                                              Strategy::MostInk,
                                                              Strategy::LeastInk,
                                                              Strategy::DropEveryPick,
                                                              Strategy::DropCopies,
                                                              Strategy::DropForeign,
                                                              Strategy::DropCopiesAndForeign,
                                                              Strategy::KeepFound,
                                                              Strategy::NearestNeighbours,
                                                              Strategy::DropCopiesAndAbsent};

const char* StrategyName(Strategy s);
bool LooksOnlyAtOptions(Strategy s);

// The limit: no strategy may find answers at more than this many times the rate of guessing,
// in any set.
constexpr double kAuditLimit = 1.5;

// Set A's matrix is one pattern, and its answer is the piece that continues the pattern beside
// the answer cell: the option most like the pattern left of the cell and above it is that
// piece, for a pattern that repeats along one direction always. Choosing it is completing the
// pattern itself, so for set A the rate of that strategy is reported and not held to the
// limit.
bool ExemptForPatterns(Strategy s);

// What the strategies see of one option.
struct OptionFeatures {
  Values values;
  int ink = 0;
  bool copy = false;  // the same pixels as a shown cell; set A: as a piece of the panel
  // Holds pixel windows that no shown part of the matrix holds, even allowing for
  // kWindowTolerance pixels: more than kForeignShare of its windows (a few windows differ
  // wherever a figure lands on another sub-pixel position or a dash falls elsewhere on an
  // outline; a shape or a kind of line the matrix never shows changes far more).
  bool foreign = false;
  double foreignShare = 0;
  bool absent = false;  // a value that no cell of the matrix shows (the rule model's view)
  double nearness = 0;  // summed distance to the shown cells of the answer's row and column
};

struct FeatureTable {
  std::vector<OptionFeatures> options;
  std::vector<std::vector<double>> distance;  // pixel Jaccard distance between two options
};

// The share of each strategy's pick that falls on `key`, over the options `chosen` (indices
// into the table; the key among them).
Shares KeyShares(const FeatureTable& table, const std::vector<int>& chosen, int key);

// The matrix as the strategies see it, in pixels.
constexpr int kWindowSize = 5;       // the pixel patterns compared: 5 x 5 windows
constexpr int kWindowTolerance = 2;  // pixels in which a window may differ and still be found
constexpr double kForeignShare = 0.1;
struct MatrixPixels {
  std::vector<Bitmap> cells;    // grid items: the shown cells, row by row, each with its outline
  std::vector<int> neighbours;  // indices of the cells in the answer's row and column
  Bitmap screen{1, 1};          // set A: the matrix area as drawn
  bool pattern = false;         // set A
  Rect visible{0, 0, 0, 0};     // set A: the panel's inside; the answer cell is cut out of it
  Rect hole{0, 0, 0, 0};
  std::vector<std::uint64_t> windows;  // every window the shown pictures hold, each once
};

// From the matrix picture in screen coordinates.
MatrixPixels MatrixPixelsOf(const ItemModel& model, const std::vector<Stroke>& matrix);

OptionFeatures FeaturesOf(const ItemModel& model, const MatrixPixels& matrix, const Bitmap& option,
                          const Values& values);
double JaccardDistance(const Bitmap& a, const Bitmap& b);

// The options as drawn (cell-sized bitmaps, in file order) and the model's values.
FeatureTable FeatureTableOf(const ItemModel& model, const MatrixPixels& matrix,
                            const std::vector<Bitmap>& options, const std::vector<Values>& values);

struct SetAudit {
  char set = 'A';
  double chance = 0;  // 1/6 or 1/8
  Shares rate{};      // mean share over the set's items
  // The exact one-sided p-value of each rate: the chance that with every item's answer placed
  // at random among its options the strategy finds it as often or more (1 when the shares
  // under every placement were not given).
  Shares p{};
};

struct BankAudit {
  std::vector<Shares> perItem;  // item by item, for the answer in file order
  std::vector<SetAudit> sets;   // A to E
  std::vector<std::string> problems;
};

// The shares of the items numbered `items`, set by set. Only a set whose twelve items are all
// there is held to the limits. `placements`, when given, holds for each item the shares with
// the answer at each of its options in turn, from which the p-values are worked out.
BankAudit SummariseAudit(const std::vector<int>& items, const std::vector<Shares>& shares,
                         const std::vector<std::vector<Shares>>& placements = {});

// Each strategy's shares with the answer at each option in turn.
std::vector<Shares> SharesAtEveryPlacement(const FeatureTable& table);

}  // namespace peklar::itemgen
