#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/itemgen/Raster.h"

// Cheap features of an option's picture, which a participant (or a program) can use without
// reasoning: how much ink, how many pieces and enclosed regions, how big and where, how
// symmetric, how like the other options and how like the matrix. The general audit asks of
// every feature whether its largest, smallest or median value picks the answer more often than
// chance, and whether a learner trained on them in four sets finds the answers of the fifth.
namespace peklar::itemgen {

enum class Feature {
  Ink,       // pixels of ink
  Parts,     // pieces of ink that touch at a side or a corner
  Figures,   // pieces of ink at most 4 pixels apart (dashes and doubled lines are one)
  Enclosed,  // regions of paper that ink closes in
  Ends,      // ends of strokes: ink pixels with one neighbour
  Width,     // the ink's bounding box, across
  Height,    // ... down
  BoxArea,   // ... its area
  CentreX,   // the ink's centroid
  CentreY,
  MirrorAcross,       // share of the ink that the mirror left to right lands on ink
  MirrorDown,         // ... top to bottom
  OffOptions,         // mean pixel difference from the other options (their mean picture)
  OffMajority,        // pixels unlike the options' majority picture
  OffNearestCell,     // Jaccard distance to the most like shown cell of the matrix
  OffCells,           // mean Jaccard distance to the shown cells
  OffBeside,          // Jaccard distance to the cells left of and above the answer cell
  ProfileBeside,      // projection profiles against the cell to the left (rows) and above (columns)
  ProfileOptions,     // projection profiles against the other options' mean
  InkOffCells,        // ink against the shown cells' mean ink
  FiguresOffCells,    // figures against the shown cells' mean
  OffOptionsJaccard,  // mean Jaccard distance to the other options
};
constexpr int kFeatureCount = 22;
const char* FeatureName(Feature f);

enum class Pick { Largest, Smallest, Median };
constexpr std::array<Pick, 3> kPicks = {Pick::Largest, Pick::Smallest, Pick::Median};
const char* PickName(Pick p);

using FeatureRow = std::array<double, kFeatureCount>;

// One item as drawn: its options' pictures (any order, `key` the answer's index), and the
// matrix's shown cells in pictures of an option's size (for a pattern, the pieces of the panel
// beside the answer cell), with which of them lie left of and above the answer cell.
struct DrawnItem {
  int number = 0;  // the item's number, 1-60
  std::vector<Bitmap> options;
  int key = 0;
  std::vector<Bitmap> cells;
  int left = 0, above = 0;  // indices into cells
  bool framed = false;      // every picture has a one-pixel outline, which the features leave out
};

// The features of every option, in the order of `item.options`.
std::vector<FeatureRow> FeatureRows(const DrawnItem& item);

// The features of many choices of options from one pool of candidates: what depends on one
// option alone is worked out once, what compares it with the other options of a choice for
// each choice. `exactMajority` false stands the distance to the options' mean picture in for
// the distance to their majority picture, which is slow to work out for every choice.
class PoolFeatures {
 public:
  explicit PoolFeatures(const DrawnItem& pool);
  std::vector<FeatureRow> RowsFor(const std::vector<int>& chosen, bool exactMajority) const;
  int TolerantDifferenceOf(int a, int b) const { return tolerant_[Index(a, b)]; }

 private:
  std::size_t Index(int a, int b) const {
    return static_cast<std::size_t>(a) * options_.size() + static_cast<std::size_t>(b);
  }
  std::vector<Bitmap> options_;
  std::vector<FeatureRow> base_;
  std::vector<int> hamming_, tolerant_;
  std::vector<double> jaccard_;
  std::vector<std::vector<double>> rows_, columns_;
};

// The attributes that can be counted or ordered (figures, parts, enclosed regions, size, ink,
// place): the key may tie with other options for the largest or smallest value of each, but is
// never alone there. Values count as tied when a participant cannot tell them apart: within a
// pixel and a half for a place or a size, within 6 % for ink and area; counts exactly.
bool Countable(Feature f);
// The countable features in which the key (index `key`) is alone the largest or the smallest.
std::vector<Feature> KeyExtremes(const std::vector<FeatureRow>& rows, int key);

// Guessing among the options that are not alone at an extreme of a countable feature: the
// share that falls on `key` (all options when every one is alone at one).
double DropExtremesShare(const std::vector<FeatureRow>& rows, int key);

// The features that compare an option with the matrix beside the answer cell. In a continuous
// pattern the answer is the piece that continues the pattern there, so these find it by the
// very reasoning the item asks for, and in set A they are shown and not held to the limit.
bool ComparesWithMatrix(Feature f);

// The share of the pick among the rows that falls on `key` (ties shared out evenly).
double PickShare(const std::vector<FeatureRow>& rows, int feature, Pick pick, int key);

// Of one item: for each tied pick, how many options share it and whether the key is among
// them (the chance of the pick under a key placed at random is tied / options).
struct PickTie {
  int tied = 1;
  bool key = false;
};
PickTie PickTies(const std::vector<FeatureRow>& rows, int feature, Pick pick, int key);

// The exact one-sided p-value of a set's summed shares: the chance that, with every item's key
// placed at random among its options, the shares add up to `observed` or more. Each item
// contributes 1/tied with probability tied/options and 0 otherwise; the sum is worked out on
// a grid of 1/840 (840 is divisible by every tie count up to 8), by convolution.
double ExactTail(const std::vector<PickTie>& ties, const std::vector<int>& options,
                 double observed);

// The same for any pick: each item's share under each of its equally likely keys (the shares
// multiples of 1/840).
double ExactTailOfOutcomes(const std::vector<std::vector<double>>& outcomes, double observed);

// The limit of the general audit: no feature's pick and no learner finds the answer at more
// than this many times the rate of guessing in any set.
constexpr double kFeatureLimit = 1.5;

struct FeatureSetRate {
  double rate = 0;    // mean share
  double chance = 0;  // mean 1/options
  double p = 1;       // exact one-sided
  bool exempt = false;
};

struct LearnerRate {
  std::string learner;
  std::vector<FeatureSetRate> sets;  // held out, A to E
};

struct FeatureAudit {
  // [feature][pick][set]
  std::vector<std::array<std::vector<FeatureSetRate>, 3>> picks;
  std::vector<LearnerRate> learners;
  // Guessing among the options that are not alone at an extreme of a countable feature (what
  // the rule that the answer never is leaves), set by set, held to the limit too.
  std::vector<FeatureSetRate> dropExtremes;
  std::vector<std::string> problems;
};

// The items of the bank. Only a set whose twelve items are all there is held to the limit, and
// the learners are trained and scored only on a bank of five whole sets.
FeatureAudit AuditFeatures(const std::vector<DrawnItem>& items);

// The per-item shares of every feature's picks, [feature * 3 + pick], for balancing (the
// generator adds DropExtremesShare at the end).
std::vector<double> PickShares(const std::vector<FeatureRow>& rows, int key);

// The learners, trained on the items whose `train` flag is set and scored on the others: the
// share of the learner's pick that falls on the key, item by item (train items get 0).
std::vector<double> LogisticHeldOut(const std::vector<std::vector<FeatureRow>>& rows,
                                    const std::vector<int>& keys, const std::vector<bool>& train);
std::vector<double> TreeHeldOut(const std::vector<std::vector<FeatureRow>>& rows,
                                const std::vector<int>& keys, const std::vector<bool>& train);

// The key shares of a learner scored on items with a given model, for balancing: a model
// trained once is scored on many choices of options.
struct LogisticModel {
  std::vector<double> weights;  // one per input, then the bias
  double Score(const std::vector<double>& input) const;
};
struct TreeModel {
  struct Node {
    int input = -1;  // -1: a leaf
    double threshold = 0;
    int low = -1, high = -1;
    double value = 0;
  };
  std::vector<Node> nodes;
  double Score(const std::vector<double>& input) const;
};
// The inputs of the learners for one item's options: each feature as a z-score within the item
// and its magnitude.
std::vector<std::vector<double>> LearnerInputs(const std::vector<FeatureRow>& rows);
LogisticModel TrainLogistic(const std::vector<std::vector<FeatureRow>>& rows,
                            const std::vector<int>& keys, const std::vector<bool>& train);
TreeModel TrainTree(const std::vector<std::vector<FeatureRow>>& rows, const std::vector<int>& keys,
                    const std::vector<bool>& train);
// The share of the best-scored option that falls on the key.
template <class Model>
double ModelShare(const Model& model, const std::vector<FeatureRow>& rows, int key) {
  const std::vector<std::vector<double>> inputs = LearnerInputs(rows);
  std::vector<double> scores;
  for (const auto& in : inputs) scores.push_back(model.Score(in));
  double best = scores.front();
  for (double s : scores) best = s > best ? s : best;
  int tied = 0;
  for (double s : scores) tied += s >= best - 1e-9;
  return scores[static_cast<std::size_t>(key)] >= best - 1e-9 ? 1.0 / tied : 0.0;
}

// Pixels of `a` with no ink of `b` within one pixel, and of `b` with none of `a`: how much two
// pictures differ beyond a pixel's shift of a line.
int TolerantDifference(const Bitmap& a, const Bitmap& b);
constexpr int kMinTolerantDifference = 40;

}  // namespace peklar::itemgen
