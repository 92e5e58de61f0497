/*
 * Turns drawn options into numbers, such as ink, parts, box, symmetry and distances to the other
 * options and to the cells, and measures how often simple rules on these numbers hit the answer.
 * PoolFeatures computes once what belongs to a picture or a pair, and RowsFor completes the rows
 * for a chosen subset, so many sets can be weighed over one pool. The rows feed picks of the
 * largest, smallest or median value, a rule that drops extremes, and two small learners.
 * AuditFeatures applies them to sets of twelve items and compares each rate with guessing. A tie
 * counts as an even guess among the tied options.
 */
#include "tools/itemgen/Features.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "tools/itemgen/Audit.h"

namespace peklar::itemgen {

namespace {

// Values this close count as equal. Without it, rounding could break a tie and turn a share of 1/2
// into 1 or 0.
constexpr double kTie = 1e-9;
constexpr int kSetItems = 12;
constexpr int kGrid = 840;  // divisible by every tie count from 1 to 8

// The picture without its outline.
Bitmap Content(const Bitmap& b, bool framed) {
  if (!framed) return b;
  Bitmap c(b.Width(), b.Height());
  // Skips the outermost ring of pixels, where the outline of a framed picture is taken to run, so
  // that it neither adds ink nor encloses the whole content.
  for (int y = 1; y + 1 < b.Height(); ++y) {
    for (int x = 1; x + 1 < b.Width(); ++x) {
      if (b.At(x, y)) c.Set(x, y);
    }
  }
  return c;
}

// Flood-fills the blank pixels and counts the regions that do not reach the picture's edge: a
// closed square gives 1, a figure of eight 2. The fill steps only sideways and up or down, so it
// does not leak through a diagonal stroke whose pixels meet at corners.
int EnclosedRegions(const Bitmap& b) {
  const int w = b.Width(), h = b.Height();
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(w * h), 0);
  int enclosed = 0;
  std::vector<std::pair<int, int>> stack;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (b.At(x, y) || seen[static_cast<std::size_t>(y * w + x)]) continue;
      bool edge = false;
      stack.push_back({x, y});
      // Marked when pushed, not when popped, so that no pixel enters the stack twice.
      seen[static_cast<std::size_t>(y * w + x)] = 1;
      while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        // The fill goes on after the edge is met. Stopping early would leave part of an open
        // region unmarked, and that part could later be counted as enclosed.
        if (px == 0 || py == 0 || px == w - 1 || py == h - 1) edge = true;
        const int nx[4] = {px - 1, px + 1, px, px}, ny[4] = {py, py, py - 1, py + 1};
        for (int k = 0; k < 4; ++k) {
          if (!b.Inside(nx[k], ny[k]) || b.At(nx[k], ny[k])) continue;
          std::uint8_t& s = seen[static_cast<std::size_t>(ny[k] * w + nx[k])];
          if (s) continue;
          s = 1;
          stack.push_back({nx[k], ny[k]});
        }
      }
      enclosed += !edge;
    }
  }
  return enclosed;
}

// An end is an inked pixel with exactly one inked neighbour among its eight. A straight line one
// pixel wide has two, a closed ring of that width none, and a lone dot, having no neighbour, none
// either.
int Ends(const Bitmap& b) {
  int ends = 0;
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      if (!b.At(x, y)) continue;
      int neighbours = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        // For a pixel on the border this asks for positions outside the bitmap, so At has to
        // accept them.
        for (int dx = -1; dx <= 1; ++dx) neighbours += (dx || dy) && b.At(x + dx, y + dy);
      }
      ends += neighbours == 1;
    }
  }
  return ends;
}

std::vector<double> RowProfile(const Bitmap& b) {
  std::vector<double> p(static_cast<std::size_t>(b.Height()), 0);
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) p[static_cast<std::size_t>(y)] += b.At(x, y);
  }
  return p;
}

std::vector<double> ColumnProfile(const Bitmap& b) {
  std::vector<double> p(static_cast<std::size_t>(b.Width()), 0);
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) p[static_cast<std::size_t>(x)] += b.At(x, y);
  }
  return p;
}

// Sums the absolute differences over the length both profiles share; anything beyond the shorter
// one is ignored.
double L1(const std::vector<double>& a, const std::vector<double>& b) {
  double d = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) d += std::fabs(a[i] - b[i]);
  return d;
}

// Counts are kept as doubles because they go straight into a FeatureRow. The two mirror values are
// fractions of the ink, from 0 to 1.
struct InkShape {
  double ink = 0, parts = 0, figures = 0, enclosed = 0, ends = 0;
  double width = 0, height = 0, cx = 0, cy = 0, mirrorAcross = 0, mirrorDown = 0;
};

InkShape ShapeOf(const Bitmap& b) {
  InkShape s;
  const Rect all{0, 0, b.Width() - 1, b.Height() - 1};
  // The box starts inside out, so the first inked pixel sets all four sides.
  int x1 = b.Width(), x2 = -1, y1 = b.Height(), y2 = -1;
  double sx = 0, sy = 0;
  int across = 0, down = 0;
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      if (!b.At(x, y)) continue;
      ++s.ink;
      sx += x;
      sy += y;
      x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y), y2 = std::max(y2, y);
      // Mirrors about the middle of the picture, not of the figure: a symmetrical figure that
      // stands off centre can score 0.
      across += b.At(b.Width() - 1 - x, y);
      down += b.At(x, b.Height() - 1 - y);
    }
  }
  s.parts = Pieces(b, all, 1);
  s.figures = Pieces(b, all, 4);
  s.enclosed = EnclosedRegions(b);
  s.ends = Ends(b);
  if (s.ink > 0) {
    s.width = x2 - x1 + 1;
    s.height = y2 - y1 + 1;
    s.cx = sx / s.ink;
    s.cy = sy / s.ink;
    s.mirrorAcross = across / s.ink;
    s.mirrorDown = down / s.ink;
  } else {
    // A blank picture has no centroid, so the middle of the picture is used, and the other values
    // stay 0. This also avoids dividing by zero ink.
    s.cx = b.Width() / 2.0;
    s.cy = b.Height() / 2.0;
  }
  return s;
}

// Which options a pick among these scores chooses.
std::vector<bool> Chosen(const std::vector<double>& v, Pick pick) {
  // Every pick is turned into "the highest score wins". Smallest negates the values, and median
  // takes the negated distance to the median, which need not be one of the values: 2, 4, 8 and 9
  // have the median 6, so 4 and 8 are both chosen. `v` must not be empty.
  std::vector<double> score = v;
  if (pick == Pick::Median) {
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    const double median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    for (double& s : score) s = -std::fabs(s - median);
  } else if (pick == Pick::Smallest) {
    for (double& s : score) s = -s;
  }
  const double best = *std::max_element(score.begin(), score.end());
  std::vector<bool> chosen(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) chosen[i] = score[i] >= best - kTie;
  return chosen;
}

std::vector<double> Column(const std::vector<FeatureRow>& rows, int feature) {
  std::vector<double> v;
  for (const FeatureRow& r : rows) v.push_back(r[static_cast<std::size_t>(feature)]);
  return v;
}

PickTie TieOf(const std::vector<bool>& chosen, int key) {
  PickTie t;
  t.tied = static_cast<int>(std::count(chosen.begin(), chosen.end(), true));
  t.key = chosen[static_cast<std::size_t>(key)];
  return t;
}

double ShareOf(const PickTie& t) {
  // A guess among the tied options: three tied with the answer among them give 1/3. If the key is
  // chosen, at least one option is, so the division is sound.
  return t.key ? 1.0 / t.tied : 0.0;
}

// The learners' pick: the options of the best score.
PickTie BestOf(const std::vector<double>& scores, int key) {
  return TieOf(Chosen(scores, Pick::Largest), key);
}

double Sigmoid(double z) {
  return 1.0 / (1.0 + std::exp(-z));
}

// One sample for each option of a training item, not for each item; y is 1 for the answer and 0
// otherwise. As there is one answer among several options, zeros outnumber ones.
struct Samples {
  std::vector<std::vector<double>> x;
  std::vector<double> y;
};

Samples TrainingSamples(const std::vector<std::vector<FeatureRow>>& rows,
                        const std::vector<int>& keys, const std::vector<bool>& train) {
  Samples s;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!train[i]) continue;
    const std::vector<std::vector<double>> in = LearnerInputs(rows[i]);
    for (std::size_t k = 0; k < in.size(); ++k) {
      s.x.push_back(in[k]);
      s.y.push_back(static_cast<int>(k) == keys[i] ? 1.0 : 0.0);
    }
  }
  return s;
}

constexpr int kTreeDepth = 3;
constexpr int kTreeLeaf = 8;  // the fewest samples a leaf holds

// The impurity is multiplied by the number of samples, so a split's gain is simply the parent's
// value less those of its two sides. Two answers among 8 samples give 8 * 2 * 0.25 * 0.75 = 3.
double Gini(double keys, double n) {
  if (n <= 0) return 0;
  const double p = keys / n;
  return n * 2 * p * (1 - p);
}

// Adds a node as a leaf first and makes it a branch only if a worthwhile split is found. Returns
// the node's index; its children come later in the vector.
int Grow(TreeModel& tree, const Samples& s, const std::vector<int>& members, int depth) {
  double keys = 0;
  for (int m : members) keys += s.y[static_cast<std::size_t>(m)];
  const double n = static_cast<double>(members.size());
  TreeModel::Node leaf;
  // Ten samples without an answer give 1/12 instead of 0, and a small leaf is drawn further
  // towards a half than a large one.
  leaf.value = (keys + 1) / (n + 2);  // a leaf's share of answers, drawn towards a half
  const int index = static_cast<int>(tree.nodes.size());
  tree.nodes.push_back(leaf);
  // Fewer than 16 samples cannot make two leaves of 8, and a node of one kind has nothing left to
  // separate.
  if (depth == kTreeDepth || members.size() < 2 * kTreeLeaf || keys == 0 || keys == n) {
    return index;
  }
  const std::size_t inputs = s.x.front().size();
  double bestGain = 1e-9;
  int bestInput = -1;
  double bestThreshold = 0;
  const double before = Gini(keys, n);
  std::vector<std::pair<double, double>> sorted;
  for (std::size_t f = 0; f < inputs; ++f) {
    sorted.clear();
    for (int m : members) {
      sorted.push_back({s.x[static_cast<std::size_t>(m)][f], s.y[static_cast<std::size_t>(m)]});
    }
    std::sort(sorted.begin(), sorted.end());
    double lowKeys = 0;
    for (std::size_t k = 0; k + 1 < sorted.size(); ++k) {
      // Must come before the `continue`s: the running count has to include every sample below the
      // cut, even where no cut is allowed.
      lowKeys += sorted[k].second;
      const double low = static_cast<double>(k + 1);
      // No threshold can part equal values, so a cut is tried only where the value changes.
      if (sorted[k + 1].first - sorted[k].first <= kTie) continue;
      if (low < kTreeLeaf || n - low < kTreeLeaf) continue;
      const double gain = before - Gini(lowKeys, low) - Gini(keys - lowKeys, n - low);
      // A later split must be better by more than a tie, so among equal splits the first input and
      // the lowest cut win, and training gives the same tree each time.
      if (gain > bestGain + kTie) {
        bestGain = gain;
        bestInput = static_cast<int>(f);
        bestThreshold = (sorted[k].first + sorted[k + 1].first) / 2;
      }
    }
  }
  if (bestInput < 0) return index;
  std::vector<int> low, high;
  // The comparison has to match the one in TreeModel::Score: below the threshold goes low, the
  // threshold itself goes high.
  for (int m : members) {
    (s.x[static_cast<std::size_t>(m)][static_cast<std::size_t>(bestInput)] < bestThreshold ? low
                                                                                           : high)
        .push_back(m);
  }
  const int l = Grow(tree, s, low, depth + 1);
  const int h = Grow(tree, s, high, depth + 1);
  // Taken by index only after both calls to Grow, since these append to `nodes` and may move it; a
  // reference from before them would dangle.
  TreeModel::Node& node = tree.nodes[static_cast<std::size_t>(index)];
  node.input = bestInput;
  node.threshold = bestThreshold;
  node.low = l;
  node.high = h;
  return index;
}

std::string Rate(const FeatureSetRate& r) {
  char text[96];
  std::snprintf(text, sizeof text, "%.3f (%.2fx, p %.3g)", r.rate, r.rate / r.chance, r.p);
  return text;
}

}  // namespace

const char* FeatureName(Feature f) {
  switch (f) {
    case Feature::Ink:
      return "ink";
    case Feature::Parts:
      return "connected parts";
    case Feature::Figures:
      return "figures";
    case Feature::Enclosed:
      return "enclosed regions";
    case Feature::Ends:
      return "stroke ends";
    case Feature::Width:
      return "box width";
    case Feature::Height:
      return "box height";
    case Feature::BoxArea:
      return "box area";
    case Feature::CentreX:
      return "centroid across";
    case Feature::CentreY:
      return "centroid down";
    case Feature::MirrorAcross:
      return "symmetry left-right";
    case Feature::MirrorDown:
      return "symmetry top-bottom";
    case Feature::OffOptions:
      return "distance to the options' mean";
    case Feature::OffMajority:
      return "distance to the options' majority";
    case Feature::OffNearestCell:
      return "distance to the nearest cell";
    case Feature::OffCells:
      return "distance to the cells";
    case Feature::OffBeside:
      return "distance to the cells left and above";
    case Feature::ProfileBeside:
      return "profiles against left and above";
    case Feature::ProfileOptions:
      return "profiles against the options";
    case Feature::InkOffCells:
      return "ink against the cells'";
    case Feature::FiguresOffCells:
      return "figures against the cells'";
    case Feature::OffOptionsJaccard:
      return "Jaccard distance to the options";
  }
  return "?";
}

const char* PickName(Pick p) {
  switch (p) {
    case Pick::Largest:
      return "largest";
    case Pick::Smallest:
      return "smallest";
    case Pick::Median:
      return "median";
  }
  return "?";
}

// Prepares all that does not depend on which options are chosen: the stripped pictures, their
// profiles, the pair tables and the base rows. The features that compare an option with the other
// options are left for RowsFor to fill in.
PoolFeatures::PoolFeatures(const DrawnItem& pool) {
  const std::size_t n = pool.options.size();
  std::vector<InkShape> shapes;
  for (const Bitmap& b : pool.options) {
    options_.push_back(Content(b, pool.framed));
    shapes.push_back(ShapeOf(options_.back()));
    rows_.push_back(RowProfile(options_.back()));
    columns_.push_back(ColumnProfile(options_.back()));
  }
  std::vector<Bitmap> cells;
  double cellInk = 0, cellFigures = 0;
  for (const Bitmap& b : pool.cells) {
    cells.push_back(Content(b, pool.framed));
    const InkShape s = ShapeOf(cells.back());
    cellInk += s.ink;
    cellFigures += s.figures;
  }
  if (!cells.empty()) {
    cellInk /= static_cast<double>(cells.size());
    cellFigures /= static_cast<double>(cells.size());
  }
  // Square tables stored flat and written for both orders of a pair, so a lookup need not sort its
  // indices. The diagonal stays 0.
  hamming_.assign(n * n, 0);
  tolerant_.assign(n * n, 0);
  jaccard_.assign(n * n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      const int a = static_cast<int>(i), b = static_cast<int>(j);
      hamming_[Index(a, b)] = hamming_[Index(b, a)] = Difference(options_[i], options_[j]);
      tolerant_[Index(a, b)] = tolerant_[Index(b, a)] =
          TolerantDifference(options_[i], options_[j]);
      jaccard_[Index(a, b)] = jaccard_[Index(b, a)] = JaccardDistance(options_[i], options_[j]);
    }
  }
  base_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const InkShape& s = shapes[i];
    FeatureRow& r = base_[i];
    auto set = [&](Feature f, double v) { r[static_cast<std::size_t>(f)] = v; };
    set(Feature::Ink, s.ink);
    set(Feature::Parts, s.parts);
    set(Feature::Figures, s.figures);
    set(Feature::Enclosed, s.enclosed);
    set(Feature::Ends, s.ends);
    set(Feature::Width, s.width);
    set(Feature::Height, s.height);
    set(Feature::BoxArea, s.width * s.height);
    set(Feature::CentreX, s.cx);
    set(Feature::CentreY, s.cy);
    set(Feature::MirrorAcross, s.mirrorAcross);
    set(Feature::MirrorDown, s.mirrorDown);
    // Starts at 1, the greatest Jaccard distance, so an item without cells keeps 1 as its nearest
    // distance.
    double nearest = 1, mean = 0;
    for (const Bitmap& c : cells) {
      const double d = JaccardDistance(options_[i], c);
      nearest = std::min(nearest, d);
      mean += d;
    }
    set(Feature::OffNearestCell, nearest);
    set(Feature::OffCells, cells.empty() ? 0 : mean / static_cast<double>(cells.size()));
    // Ink by rows is compared with the cell on the left, which shares the option's row of the
    // matrix, and ink by columns with the cell above, which shares its column. Without cells both
    // features keep their initial value.
    if (!cells.empty()) {
      const Bitmap& left = cells[static_cast<std::size_t>(pool.left)];
      const Bitmap& above = cells[static_cast<std::size_t>(pool.above)];
      set(Feature::OffBeside,
          JaccardDistance(options_[i], left) + JaccardDistance(options_[i], above));
      set(Feature::ProfileBeside,
          L1(rows_[i], RowProfile(left)) + L1(columns_[i], ColumnProfile(above)));
    }
    set(Feature::InkOffCells, std::fabs(s.ink - cellInk));
    set(Feature::FiguresOffCells, std::fabs(s.figures - cellFigures));
  }
}

// `chosen` holds pool indices without repeats, at least two of them because the means divide by n
// - 1. The rows come back in the order of `chosen`, so a key passed on with them is a position in
// that list and not a pool index.
std::vector<FeatureRow> PoolFeatures::RowsFor(const std::vector<int>& chosen,
                                              bool exactMajority) const {
  const std::size_t n = chosen.size();
  std::vector<FeatureRow> rows;
  const int w = options_.front().Width(), h = options_.front().Height();
  Bitmap majority(w, h);
  if (exactMajority) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        std::size_t votes = 0;
        for (int c : chosen) votes += options_[static_cast<std::size_t>(c)].At(x, y);
        // More than half must have ink here: of 8 options, 5 set the pixel and 4 leave it blank.
        if (2 * votes > n) majority.Set(x, y);
      }
    }
  }
  const double others = static_cast<double>(n - 1);
  std::vector<double> sumRows(static_cast<std::size_t>(h), 0),
      sumColumns(static_cast<std::size_t>(w), 0);
  // Summing the profiles once and taking each option's own off later makes the work grow with the
  // number of options, not with the number of pairs.
  for (int j : chosen) {
    const auto& rj = rows_[static_cast<std::size_t>(j)];
    const auto& cj = columns_[static_cast<std::size_t>(j)];
    for (std::size_t y = 0; y < sumRows.size(); ++y) sumRows[y] += rj[y];
    for (std::size_t x = 0; x < sumColumns.size(); ++x) sumColumns[x] += cj[x];
  }
  for (int i : chosen) {
    FeatureRow r = base_[static_cast<std::size_t>(i)];
    auto set = [&](Feature f, double v) { r[static_cast<std::size_t>(f)] = v; };
    double off = 0, jaccard = 0;
    for (int j : chosen) {
      if (j == i) continue;
      off += hamming_[Index(i, j)];
      jaccard += jaccard_[Index(i, j)];
    }
    // The other options' mean profiles: all of them less this one's.
    const auto& ri = rows_[static_cast<std::size_t>(i)];
    const auto& ci = columns_[static_cast<std::size_t>(i)];
    double profile = 0;
    for (std::size_t y = 0; y < ri.size(); ++y) {
      // Ink of 4, 6 and 8 in a row sums to 18. For the first option the others' mean is (18 - 4) /
      // 2 = 7, which adds 3.
      profile += std::fabs(ri[y] - (sumRows[y] - ri[y]) / others);
    }
    for (std::size_t x = 0; x < ci.size(); ++x) {
      profile += std::fabs(ci[x] - (sumColumns[x] - ci[x]) / others);
    }
    set(Feature::OffOptions, off / others);
    set(Feature::OffOptionsJaccard, jaccard / others);
    set(Feature::OffMajority,
        exactMajority ? Difference(options_[static_cast<std::size_t>(i)], majority) : off / others);
    set(Feature::ProfileOptions, profile);
    rows.push_back(r);
  }
  return rows;
}

// Measures an item with all its options chosen, in their drawn order and with the true majority
// picture, so the key's index in the item holds for the rows too.
std::vector<FeatureRow> FeatureRows(const DrawnItem& item) {
  std::vector<int> all(item.options.size());
  std::iota(all.begin(), all.end(), 0);
  return PoolFeatures(item).RowsFor(all, true);
}

// Decides which features KeyExtremes looks at. Stroke ends, symmetry and the distances fall to the
// default and are not tested there, though the picks still use them.
bool Countable(Feature f) {
  switch (f) {
    case Feature::Ink:
    case Feature::Parts:
    case Feature::Figures:
    case Feature::Enclosed:
    case Feature::Width:
    case Feature::Height:
    case Feature::BoxArea:
    case Feature::CentreX:
    case Feature::CentreY:
      return true;
    default:
      return false;
  }
}

// How near two values count as one for a participant: a pixel and a half of place or size, 6 %
// of ink or area; counts exactly.
double SeenAlike(Feature f, double a, double b) {
  switch (f) {
    case Feature::Ink:
    case Feature::BoxArea:
      // Relative to the larger value: ink of 100 and 105 counts as one, since 5 is under 6.3, but
      // 100 and 107 differ, since 7 is over 6.42.
      return 0.06 * std::max(std::fabs(a), std::fabs(b));
    case Feature::Width:
    case Feature::Height:
    case Feature::CentreX:
    case Feature::CentreY:
      return 1.5;
    default:
      return kTie;
  }
}

// Returns the countable features in which the key stands alone at the top or the bottom. A value
// that looks like the key's keeps it company at both ends, so options that are all alike yield
// nothing.
std::vector<Feature> KeyExtremes(const std::vector<FeatureRow>& rows, int key) {
  std::vector<Feature> found;
  for (int f = 0; f < kFeatureCount; ++f) {
    const Feature feature = static_cast<Feature>(f);
    if (!Countable(feature)) continue;
    const double k = rows[static_cast<std::size_t>(key)][static_cast<std::size_t>(f)];
    bool above = false, below = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (static_cast<int>(i) == key) continue;
      const double v = rows[i][static_cast<std::size_t>(f)];
      const double alike = SeenAlike(feature, k, v) + kTie;
      // With the key's width at 20, another of 18.6 is above 18.5 and so counts as no narrower;
      // the key is then not alone as the widest.
      above = above || v >= k - alike;
      below = below || v <= k + alike;
    }
    if (!above || !below) found.push_back(feature);
  }
  return found;
}

// Asks of each option whether it would stand out if it were the key, and drops all that do at
// once. If 5 of 8 remain and the key is one of them, the share is 1/5; if the key was dropped, it
// is 0.
double DropExtremesShare(const std::vector<FeatureRow>& rows, int key) {
  const std::size_t n = rows.size();
  int left = 0;
  bool keyKept = false;
  for (std::size_t k = 0; k < n; ++k) {
    const bool keep = KeyExtremes(rows, static_cast<int>(k)).empty();
    left += keep;
    if (static_cast<int>(k) == key) keyKept = keep;
  }
  // When every option stands out the rule says nothing, and a guess among all of them is left.
  if (left == 0) return 1.0 / static_cast<double>(n);
  return keyKept ? 1.0 / left : 0.0;
}

// AuditFeatures exempts these features from the limit in the first set.
bool ComparesWithMatrix(Feature f) {
  switch (f) {
    case Feature::OffNearestCell:
    case Feature::OffCells:
    case Feature::OffBeside:
    case Feature::ProfileBeside:
    case Feature::InkOffCells:
    case Feature::FiguresOffCells:
      return true;
    default:
      return false;
  }
}

PickTie PickTies(const std::vector<FeatureRow>& rows, int feature, Pick pick, int key) {
  return TieOf(Chosen(Column(rows, feature), pick), key);
}

double PickShare(const std::vector<FeatureRow>& rows, int feature, Pick pick, int key) {
  return ShareOf(PickTies(rows, feature, pick, key));
}

// Gives three shares for each feature, in the order largest, smallest, median. Callers compare
// such vectors place by place, so the order must stay fixed. The arrays on the stack hold at most
// 16 options.
std::vector<double> PickShares(const std::vector<FeatureRow>& rows, int key) {
  // The same picks as PickShare, without its allocations: this runs for every choice of
  // options the generator weighs.
  constexpr std::size_t kMost = 16;
  const std::size_t n = rows.size();
  std::vector<double> shares;
  shares.reserve(kFeatureCount * kPicks.size());
  std::array<double, kMost> v{}, sorted{};
  const std::size_t k = static_cast<std::size_t>(key);
  for (std::size_t f = 0; f < static_cast<std::size_t>(kFeatureCount); ++f) {
    for (std::size_t i = 0; i < n && i < kMost; ++i) v[i] = sorted[i] = rows[i][f];
    std::sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(n));
    const double high = sorted[n - 1], low = sorted[0];
    const double median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    // With an even number of options the median can fall between two values, so the tie is
    // measured from the closest distance and not from zero.
    double nearest = std::fabs(v[0] - median);
    for (std::size_t i = 1; i < n; ++i) nearest = std::min(nearest, std::fabs(v[i] - median));
    int atHigh = 0, atLow = 0, atMedian = 0;
    for (std::size_t i = 0; i < n; ++i) {
      atHigh += v[i] >= high - kTie;
      atLow += v[i] <= low + kTie;
      atMedian += std::fabs(v[i] - median) <= nearest + kTie;
    }
    shares.push_back(v[k] >= high - kTie ? 1.0 / atHigh : 0.0);
    shares.push_back(v[k] <= low + kTie ? 1.0 / atLow : 0.0);
    shares.push_back(std::fabs(v[k] - median) <= nearest + kTie ? 1.0 / atMedian : 0.0);
  }
  return shares;
}

double ExactTail(const std::vector<PickTie>& ties, const std::vector<int>& options,
                 double observed) {
  // With the key at random, t of an item's options are the tied pick's and share 1/t.
  std::vector<std::vector<double>> outcomes;
  for (std::size_t i = 0; i < ties.size(); ++i) {
    // With 8 options and 2 tied, the outcomes are 0.5 twice and 0 six times. The mean is 1/8
    // whatever the number tied, so a wide tie changes the spread but not the chance. `observed` is
    // the sum over the items, not their mean.
    std::vector<double> o(static_cast<std::size_t>(options[i]), 0.0);
    for (int k = 0; k < ties[i].tied && k < options[i]; ++k) {
      o[static_cast<std::size_t>(k)] = 1.0 / ties[i].tied;
    }
    outcomes.push_back(o);
  }
  return ExactTailOfOutcomes(outcomes, observed);
}

// Builds the exact distribution of the summed shares, item by item: dist[v] is the probability
// that the sum so far is v / kGrid, with every option of an item equally likely to be the key. The
// result is the probability of reaching `observed` or more.
double ExactTailOfOutcomes(const std::vector<std::vector<double>>& outcomes, double observed) {
  std::vector<double> dist{1.0};
  for (const std::vector<double>& item : outcomes) {
    // An item's share is at most 1, so each item can lengthen the range by kGrid steps.
    std::vector<double> next(dist.size() + kGrid, 0.0);
    const double each = 1.0 / static_cast<double>(item.size());
    for (double share : item) {
      // Shares of the form 1/t up to t = 8 fall on whole steps: 1/3 is 280 and 1/8 is 105. Sums
      // are therefore compared as whole numbers, and a result equal to the observed one is
      // counted.
      const auto step = static_cast<std::size_t>(std::lround(share * kGrid));
      for (std::size_t v = 0; v < dist.size(); ++v) next[v + step] += dist[v] * each;
    }
    dist = std::move(next);
  }
  const long threshold = std::lround(observed * kGrid);
  double tail = 0;
  for (std::size_t v = 0; v < dist.size(); ++v) {
    if (static_cast<long>(v) >= threshold) tail += dist[v];
  }
  // Adding many small probabilities can end slightly above 1.
  return std::min(1.0, tail);
}

// Each feature gives two inputs, its standard score within the item and the size of that score.
// The first makes items with different amounts of ink comparable; the second lets a linear model
// prefer or avoid the odd one out on either side. Values 1, 1, 1 and 5 have mean 2 and deviation
// 1.73, so the last scores 1.73 and the others -0.58.
std::vector<std::vector<double>> LearnerInputs(const std::vector<FeatureRow>& rows) {
  const std::size_t n = rows.size();
  std::vector<std::vector<double>> inputs(n);
  for (int f = 0; f < kFeatureCount; ++f) {
    const std::vector<double> v = Column(rows, f);
    const double mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(n);
    double var = 0;
    for (double x : v) var += (x - mean) * (x - mean);
    const double sd = std::sqrt(var / static_cast<double>(n));
    for (std::size_t i = 0; i < n; ++i) {
      // A feature equal in all options has no spread and says nothing, so it becomes 0 instead of
      // a division by zero.
      const double z = sd > kTie ? (v[i] - mean) / sd : 0.0;
      inputs[i].push_back(z);
      inputs[i].push_back(std::fabs(z));
    }
  }
  return inputs;
}

double LogisticModel::Score(const std::vector<double>& input) const {
  // The last weight is the constant term, so there is one weight more than inputs. The result is
  // not passed through Sigmoid, which would not change the order of the options.
  double z = weights.back();
  for (std::size_t k = 0; k < input.size(); ++k) z += weights[k] * input[k];
  return z;
}

// Walks down from node 0 until a node without an input, which is a leaf. Grow numbers children
// above their parent, so the walk ends.
double TreeModel::Score(const std::vector<double>& input) const {
  int at = 0;
  for (;;) {
    const Node& node = nodes[static_cast<std::size_t>(at)];
    if (node.input < 0) return node.value;
    at = input[static_cast<std::size_t>(node.input)] < node.threshold ? node.low : node.high;
  }
}

// Plain gradient descent over all samples, from zero weights and for a fixed number of steps, so
// the same rows give the same model. At least one item must be marked for training, as the first
// sample tells the number of inputs.
LogisticModel TrainLogistic(const std::vector<std::vector<FeatureRow>>& rows,
                            const std::vector<int>& keys, const std::vector<bool>& train) {
  constexpr int kIterations = 400;
  constexpr double kRate = 0.5, kRidge = 0.01;
  const Samples s = TrainingSamples(rows, keys, train);
  const std::size_t inputs = s.x.front().size();
  LogisticModel model;
  model.weights.assign(inputs + 1, 0.0);
  const double n = static_cast<double>(s.x.size());
  std::vector<double> gradient(inputs + 1);
  for (int it = 0; it < kIterations; ++it) {
    std::fill(gradient.begin(), gradient.end(), 0.0);
    for (std::size_t k = 0; k < s.x.size(); ++k) {
      const double e = Sigmoid(model.Score(s.x[k])) - s.y[k];
      for (std::size_t f = 0; f < inputs; ++f) gradient[f] += e * s.x[k][f];
      gradient[inputs] += e;
    }
    for (std::size_t f = 0; f < inputs; ++f) {
      // The ridge term pulls each weight towards 0 and restrains a model with many inputs and few
      // items. The constant term below is spared, so that it can settle at the low share of
      // answers among the samples.
      model.weights[f] -= kRate * (gradient[f] / n + kRidge * model.weights[f]);
    }
    model.weights[inputs] -= kRate * gradient[inputs] / n;
  }
  return model;
}

TreeModel TrainTree(const std::vector<std::vector<FeatureRow>>& rows, const std::vector<int>& keys,
                    const std::vector<bool>& train) {
  const Samples s = TrainingSamples(rows, keys, train);
  std::vector<int> members(s.x.size());
  std::iota(members.begin(), members.end(), 0);
  TreeModel tree;
  Grow(tree, s, members, 0);
  return tree;
}

namespace {

template <class Model>
std::vector<PickTie> HeldOutTies(const Model& model,
                                 const std::vector<std::vector<FeatureRow>>& rows,
                                 const std::vector<int>& keys, const std::vector<bool>& train) {
  // Training items keep a default entry that is no result; readers have to pass over it, as
  // SharesOf does with `train` and AuditFeatures by reading only the set held out.
  std::vector<PickTie> ties(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (train[i]) continue;
    std::vector<double> scores;
    // The tree is at most three splits deep and has at most 8 leaves, so several options can
    // easily get one score; BestOf then treats them as a tie.
    for (const auto& in : LearnerInputs(rows[i])) scores.push_back(model.Score(in));
    ties[i] = BestOf(scores, keys[i]);
  }
  return ties;
}

std::vector<double> SharesOf(const std::vector<PickTie>& ties, const std::vector<bool>& train) {
  std::vector<double> shares(ties.size(), 0.0);
  // Training items are given 0, so a mean has to be taken over the held-out items alone.
  for (std::size_t i = 0; i < ties.size(); ++i) shares[i] = train[i] ? 0.0 : ShareOf(ties[i]);
  return shares;
}

}  // namespace

std::vector<double> LogisticHeldOut(const std::vector<std::vector<FeatureRow>>& rows,
                                    const std::vector<int>& keys, const std::vector<bool>& train) {
  return SharesOf(HeldOutTies(TrainLogistic(rows, keys, train), rows, keys, train), train);
}

std::vector<double> TreeHeldOut(const std::vector<std::vector<FeatureRow>>& rows,
                                const std::vector<int>& keys, const std::vector<bool>& train) {
  return SharesOf(HeldOutTies(TrainTree(rows, keys, train), rows, keys, train), train);
}

// Measures every item once, then goes through the single picks, the rule that drops extremes and
// the learners. Every rate is recorded, but only a whole, non-exempt set above the limit adds a
// problem.
FeatureAudit AuditFeatures(const std::vector<DrawnItem>& items) {
  constexpr std::size_t kSets = 5;
  FeatureAudit audit;
  std::vector<std::vector<FeatureRow>> rows;
  std::vector<int> keys, options;
  std::array<std::vector<std::size_t>, kSets> members;
  for (std::size_t i = 0; i < items.size(); ++i) {
    rows.push_back(FeatureRows(items[i]));
    keys.push_back(items[i].key);
    options.push_back(static_cast<int>(items[i].options.size()));
    // Items 1 to 12 go to the first set and 13 to 24 to the second. After five sets the count
    // starts again, so item 61 would join the first. Numbers start at 1.
    members[static_cast<std::size_t>((items[i].number - 1) / kSetItems) % kSets].push_back(i);
  }
  auto rateOf = [&](std::size_t set, const std::vector<PickTie>& ties) {
    FeatureSetRate r;
    std::vector<PickTie> in;
    std::vector<int> counts;
    for (std::size_t i : members[set]) {
      in.push_back(ties[i]);
      counts.push_back(options[i]);
      r.rate += ShareOf(ties[i]);
      r.chance += 1.0 / options[i];
    }
    // Leaves an empty set with its initial values and avoids dividing by zero.
    if (in.empty()) return r;
    r.rate /= static_cast<double>(in.size());
    r.chance /= static_cast<double>(in.size());
    // ExactTail expects the sum of the shares, so the mean is multiplied back.
    r.p = ExactTail(in, counts, r.rate * static_cast<double>(in.size()));
    return r;
  };
  // A set with items missing still gets its rates but is not held to the limit.
  auto whole = [&](std::size_t set) { return members[set].size() == kSetItems; };
  auto check = [&](const std::string& what, std::size_t set, const FeatureSetRate& r) {
    if (!whole(set) || r.exempt || r.rate <= kFeatureLimit * r.chance + kTie) return;
    audit.problems.push_back("set " + std::string(1, static_cast<char>('A' + set)) + ": " + what +
                             " finds the answer at " + Rate(r) + ", over " +
                             std::to_string(kFeatureLimit).substr(0, 3) + " x chance");
  };
  for (int f = 0; f < kFeatureCount; ++f) {
    std::array<std::vector<FeatureSetRate>, 3> byPick;
    for (std::size_t p = 0; p < kPicks.size(); ++p) {
      std::vector<PickTie> ties;
      for (std::size_t i = 0; i < items.size(); ++i) {
        ties.push_back(PickTies(rows[i], f, kPicks[p], keys[i]));
      }
      for (std::size_t s = 0; s < kSets; ++s) {
        byPick[p].push_back(rateOf(s, ties));
        // Has to be set before the call to `check`, which reads it.
        byPick[p].back().exempt = s == 0 && ComparesWithMatrix(static_cast<Feature>(f));
        check(
            std::string("the ") + PickName(kPicks[p]) + " " + FeatureName(static_cast<Feature>(f)),
            s, byPick[p].back());
      }
    }
    audit.picks.push_back(byPick);
  }
  // The options alone at an extreme of a countable feature, dropped; a guess among the rest.
  std::vector<std::vector<double>> kept(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    for (std::size_t k = 0; k < rows[i].size(); ++k) {
      // Holds the share for each option as if it were the key. The entry at the real key is the
      // observed result, and the whole row serves as the item's outcomes for the exact tail: with
      // 5 of 8 options kept, 0.2 five times and 0 three times.
      kept[i].push_back(DropExtremesShare(rows[i], static_cast<int>(k)));
    }
  }
  for (std::size_t s = 0; s < kSets; ++s) {
    FeatureSetRate r;
    std::vector<std::vector<double>> outcomes;
    for (std::size_t i : members[s]) {
      outcomes.push_back(kept[i]);
      r.rate += kept[i][static_cast<std::size_t>(keys[i])];
      r.chance += 1.0 / options[i];
    }
    if (!outcomes.empty()) {
      r.rate /= static_cast<double>(outcomes.size());
      r.chance /= static_cast<double>(outcomes.size());
      r.p = ExactTailOfOutcomes(outcomes, r.rate * static_cast<double>(outcomes.size()));
    }
    audit.dropExtremes.push_back(r);
    check("guessing among the options not alone at an extreme", s, r);
  }
  // The learners need all five sets complete, so that each is tested on 12 items after training on
  // the other 48. Otherwise the audit ends here with no learner results.
  bool bank = true;
  for (std::size_t s = 0; s < kSets; ++s) bank = bank && whole(s);
  if (!bank) return audit;
  for (const char* learner : {"logistic regression", "decision tree"}) {
    LearnerRate lr;
    lr.learner = learner;
    for (std::size_t s = 0; s < kSets; ++s) {
      // The set under test is kept out of training; a model that had seen its answers would show
      // memory, not a regularity shared by the sets.
      std::vector<bool> train(items.size(), true);
      for (std::size_t i : members[s]) train[i] = false;
      const std::vector<PickTie> ties =
          std::string(learner) == "decision tree"
              ? HeldOutTies(TrainTree(rows, keys, train), rows, keys, train)
              : HeldOutTies(TrainLogistic(rows, keys, train), rows, keys, train);
      lr.sets.push_back(rateOf(s, ties));
      check(std::string("the ") + learner + " trained on the other sets", s, lr.sets.back());
    }
    audit.learners.push_back(lr);
  }
  return audit;
}

// Counts the ink in either picture that has none within one pixel in the other, diagonals
// included. An upright line of 10 pixels moved sideways by one gives 0, and moved by two gives 20.
// Both pictures should have the same size, since the loops follow the first.
int TolerantDifference(const Bitmap& a, const Bitmap& b) {
  auto near = [](const Bitmap& m, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (m.At(x + dx, y + dy)) return true;
      }
    }
    return false;
  };
  int d = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      d += a.At(x, y) && !near(b, x, y);
      d += b.At(x, y) && !near(a, x, y);
    }
  }
  return d;
}

}  // namespace peklar::itemgen
