/*
 * Measures how often simple guessing strategies would land on the right answer of a matrix item,
 * and reports the sets where they do so too often. MatrixPixelsOf reduces the drawn matrix to
 * bitmaps and small pixel windows, FeatureTableOf measures each option against them, and KeyShares
 * turns that table into one share between 0 and 1 for each strategy. SummariseAudit then averages
 * the shares by set and compares them with chance. The functions keep no state between calls; what
 * each one needs is passed on in the result of the step before.
 */
#include "tools/itemgen/Audit.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "platform/DisplayState.h"
#include "tools/itemgen/Features.h"
#include "tools/itemgen/Geometry.h"

namespace peklar::itemgen {

namespace {

// Scores closer than this count as equal, so rounding in the sums of distances cannot break a tie.
constexpr double kTie = 1e-9;

// The share of a pick among the options with the best score that falls on the key.
template <class Better>
double PickShare(const std::vector<double>& scores, std::size_t key, Better better) {
  // `scores` must not be empty and `key` must index it. With scores 5, 3, 5 and the highest
  // wanted, two options tie: a key at position 0 gets 0.5, a key at position 1 gets 0.
  double best = scores.front();
  for (double s : scores) {
    if (better(s, best)) best = s;
  }
  int tied = 0;
  for (double s : scores) tied += std::fabs(s - best) <= kTie;
  return std::fabs(scores[key] - best) <= kTie ? 1.0 / tied : 0.0;
}

// The options with the best score.
template <class Better>
std::vector<bool> Winners(const std::vector<double>& scores, Better better) {
  double best = scores.front();
  for (double s : scores) {
    if (better(s, best)) best = s;
  }
  std::vector<bool> won(scores.size());
  for (std::size_t i = 0; i < scores.size(); ++i) won[i] = std::fabs(scores[i] - best) <= kTie;
  return won;
}

double Highest(const std::vector<double>& scores, std::size_t key) {
  return PickShare(scores, key, [](double a, double b) { return a > b + kTie; });
}
double Lowest(const std::vector<double>& scores, std::size_t key) {
  return PickShare(scores, key, [](double a, double b) { return a < b - kTie; });
}

// Guessing among the options a filter keeps; when it keeps none, among all.
double GuessAmong(const std::vector<bool>& kept, std::size_t key) {
  // With four of six options kept, a kept key gets 0.25 and a dropped one 0. If none is kept,
  // every key gets 1/6.
  const long count = std::count(kept.begin(), kept.end(), true);
  if (count == 0) return 1.0 / static_cast<double>(kept.size());
  return kept[key] ? 1.0 / static_cast<double>(count) : 0.0;
}

// Packs the window row by row with its top left pixel in the highest bit used, so equal windows
// give equal numbers. The window may have no more than 64 pixels, or the first ones would be
// shifted out.
std::uint64_t WindowAt(const Bitmap& b, int x0, int y0) {
  std::uint64_t w = 0;
  for (int y = 0; y < kWindowSize; ++y) {
    for (int x = 0; x < kWindowSize; ++x) w = (w << 1) | (b.At(x0 + x, y0 + y) ? 1u : 0u);
  }
  return w;
}

// Both corners belong to a rectangle, so two that share a single row or column of pixels do
// intersect.
bool Intersects(const Rect& a, const Rect& b) {
  return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x1 >= outer.x1 && inner.x2 <= outer.x2 && inner.y1 >= outer.y1 &&
         inner.y2 <= outer.y2;
}

// Where a picture of the pattern may be taken from: wholly inside the panel, clear of the
// answer cell.
bool Shown(const MatrixPixels& m, const Rect& r) {
  return Inside(r, m.visible) && !Intersects(r, m.hole);
}

// Adds the windows of `b` centred on its ink and wholly inside `area` (in b's coordinates)
// for which `allowed` holds.
template <class Allowed>
void AddWindows(std::unordered_set<std::uint64_t>& windows, const Bitmap& b, const Rect& area,
                Allowed allowed) {
  // The rectangle given to `allowed` spans 2 * half + 1 pixels a side, which matches the window
  // taken by WindowAt only while kWindowSize is odd.
  constexpr int half = kWindowSize / 2;
  for (int y = area.y1 + half; y <= area.y2 - half; ++y) {
    for (int x = area.x1 + half; x <= area.x2 - half; ++x) {
      // Centring on ink leaves out windows around blank pixels. The set keeps one copy of a window
      // however often it occurs.
      if (!b.At(x, y) || !allowed(Rect{x - half, y - half, x + half, y + half})) continue;
      windows.insert(WindowAt(b, x - half, y - half));
    }
  }
}

// The caller must keep the option's whole extent on the screen; FeaturesOf does so through the
// bounds of its search loops.
bool SamePixels(const Bitmap& screen, int x0, int y0, const Bitmap& option) {
  for (int y = 0; y < option.Height(); ++y) {
    for (int x = 0; x < option.Width(); ++x) {
      if (screen.At(x0 + x, y0 + y) != option.At(x, y)) return false;
    }
  }
  return true;
}

}  // namespace

const char* StrategyName(Strategy s) {
  // There is no default case, so a compiler with switch warnings on can point out a strategy that
  // has no name yet.
  switch (s) {
    case Strategy::CommonestValues:
      return "commonest values";
    case Strategy::Medoid:
      return "medoid";
    case Strategy::OddOneOut:
      return "odd one out";
    case Strategy::MedianInk:
      return "median ink";
    case Strategy::MostInk:
      return "most ink";
    case Strategy::LeastInk:
      return "least ink";
    case Strategy::DropCopies:
      return "drop copies";
    case Strategy::DropForeign:
      return "drop foreign patterns";
    case Strategy::DropCopiesAndForeign:
      return "drop copies and foreign";
    case Strategy::KeepFound:
      return "keep found in matrix";
    case Strategy::NearestNeighbours:
      return "nearest to row and column";
    case Strategy::DropCopiesAndAbsent:
      return "drop copies and new values";
    case Strategy::DropEveryPick:
      return "drop every option picked above";
  }
  return "?";
}

// DropEveryPick belongs here because KeyShares builds it from the picks of the six other
// strategies listed, none of which uses a feature measured against the matrix.
bool LooksOnlyAtOptions(Strategy s) {
  return s == Strategy::CommonestValues || s == Strategy::Medoid || s == Strategy::OddOneOut ||
         s == Strategy::MedianInk || s == Strategy::MostInk || s == Strategy::LeastInk ||
         s == Strategy::DropEveryPick;
}

// SummariseAudit applies this to set A alone, and only to the limit check: rates and p values are
// still worked out for these strategies.
bool ExemptForPatterns(Strategy s) {
  return s == Strategy::NearestNeighbours || s == Strategy::KeepFound || s == Strategy::DropForeign;
}

// `chosen` holds indices into the table's options and `key` is one of those indices, not a
// position in `chosen`. The key must be among the chosen, since its position `k` is used to read
// every score list.
Shares KeyShares(const FeatureTable& table, const std::vector<int>& chosen, int key) {
  const std::size_t n = chosen.size();
  const std::size_t k =
      static_cast<std::size_t>(std::find(chosen.begin(), chosen.end(), key) - chosen.begin());
  auto option = [&](std::size_t i) -> const OptionFeatures& {
    return table.options[static_cast<std::size_t>(chosen[i])];
  };
  std::vector<double> agreement(n, 0), distance(n, 0), ink(n), nearness(n);
  for (std::size_t i = 0; i < n; ++i) {
    ink[i] = option(i).ink;
    nearness[i] = option(i).nearness;
    for (std::size_t j = 0; j < n; ++j) {
      if (i == j) continue;
      const Values& a = option(i).values;
      const Values& b = option(j).values;
      // Counts the attributes on which two options agree. For values (1,2), (1,3) and (2,2) the
      // totals are 2, 1 and 1, so the first option has the commonest values.
      for (std::size_t f = 0; f < a.size() && f < b.size(); ++f) agreement[i] += a[f] == b[f];
      distance[i] +=
          table.distance[static_cast<std::size_t>(chosen[i])][static_cast<std::size_t>(chosen[j])];
    }
  }
  std::vector<double> sorted = ink;
  std::sort(sorted.begin(), sorted.end());
  // For inks 10, 20, 30 and 40 the median is 25; the options with 20 and 30 are both 5 away, so
  // each would get a share of 0.5 as the key.
  const double median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  std::vector<double> offMedian(n);
  for (std::size_t i = 0; i < n; ++i) offMedian[i] = std::fabs(ink[i] - median);

  // Each list marks the options that a strategy keeps, ready for GuessAmong. `found` is the exact
  // opposite of `notCopy`.
  std::vector<bool> notCopy(n), notForeign(n), neither(n), found(n), plain(n);
  for (std::size_t i = 0; i < n; ++i) {
    notCopy[i] = !option(i).copy;
    notForeign[i] = !option(i).foreign;
    neither[i] = notCopy[i] && notForeign[i];
    found[i] = option(i).copy;
    plain[i] = notCopy[i] && !option(i).absent;
  }
  Shares s{};
  auto set = [&](Strategy strategy, double share) {
    // The enumerator's value is the index into Shares, so the two must stay in step.
    s[static_cast<std::size_t>(strategy)] = share;
  };
  set(Strategy::CommonestValues, Highest(agreement, k));
  set(Strategy::Medoid, Lowest(distance, k));
  set(Strategy::OddOneOut, Highest(distance, k));
  set(Strategy::MedianInk, Lowest(offMedian, k));
  set(Strategy::MostInk, Highest(ink, k));
  set(Strategy::LeastInk, Lowest(ink, k));
  set(Strategy::DropCopies, GuessAmong(notCopy, k));
  set(Strategy::DropForeign, GuessAmong(notForeign, k));
  set(Strategy::DropCopiesAndForeign, GuessAmong(neither, k));
  set(Strategy::KeepFound, GuessAmong(found, k));
  set(Strategy::NearestNeighbours, Lowest(nearness, k));
  set(Strategy::DropCopiesAndAbsent, GuessAmong(plain, k));
  // These use the same margin as Highest and Lowest, so the winners dropped below are the options
  // that share the pick there.
  auto higher = [](double a, double b) { return a > b + kTie; };
  auto lower = [](double a, double b) { return a < b - kTie; };
  // A strategy that finds every option alike picks none.
  std::vector<bool> unpicked(n, true);
  // Tied winners are all dropped. Should the six picks together cover every option, nothing stays
  // unpicked and GuessAmong falls back to a guess among all.
  for (const std::vector<bool>& picked :
       {Winners(agreement, higher), Winners(distance, lower), Winners(distance, higher),
        Winners(offMedian, lower), Winners(ink, higher), Winners(ink, lower)}) {
    if (std::count(picked.begin(), picked.end(), true) == static_cast<long>(n)) continue;
    for (std::size_t i = 0; i < n; ++i) unpicked[i] = unpicked[i] && !picked[i];
  }
  set(Strategy::DropEveryPick, GuessAmong(unpicked, k));
  return s;
}

// One minus the shared ink over the combined ink: 30 pixels in common out of 40 inked in either
// give 0.25. Two blank pictures count as equal, which also avoids dividing by zero. The loops
// follow the size of `a`, so `b` should have the same size.
double JaccardDistance(const Bitmap& a, const Bitmap& b) {
  int both = 0, either = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      both += a.At(x, y) && b.At(x, y);
      either += a.At(x, y) || b.At(x, y);
    }
  }
  return either == 0 ? 0.0 : 1.0 - static_cast<double>(both) / either;
}

MatrixPixels MatrixPixelsOf(const ItemModel& model, const std::vector<Stroke>& matrix) {
  MatrixPixels m;
  Picture p;
  p.strokes = matrix;
  const Bitmap screen = Rasterize(p, kScreenWidth, kScreenHeight);
  const LayoutShape& shape = Shape(model.layout);
  // A grid of 1 is a single pattern with a piece cut out, so the whole screen is kept and searched
  // instead of separate cells.
  if (model.grid == 1) {
    m.pattern = true;
    m.screen = screen;
    // One pixel is taken off each side of the panel. `visible` and `hole` must both be set before
    // AddWindows runs, because Shown reads them from `m`.
    m.visible = {kPatternPanel.x1 + 1, kPatternPanel.y1 + 1, kPatternPanel.x2 - 1,
                 kPatternPanel.y2 - 1};
    m.hole = shape.answerCell;
    std::unordered_set<std::uint64_t> windows;
    AddWindows(windows, screen, m.visible, [&](const Rect& r) { return Shown(m, r); });
    m.windows.assign(windows.begin(), windows.end());
    // The order of an unordered_set is unspecified; sorting gives the list a fixed order.
    std::sort(m.windows.begin(), m.windows.end());
    return m;
  }
  const int g = model.grid;
  for (int r = 0; r < g; ++r) {
    for (int c = 0; c < g; ++c) {
      // The last cell is the answer's and stays out of the matrix features.
      if (r == g - 1 && c == g - 1) continue;
      m.cells.push_back(Crop(screen, MatrixCell(model.layout, r, c)));
      // Collects the cells in the answer's row or column. In a 3 x 3 grid the cells are numbered 0
      // to 7 by rows and the neighbours are 2, 5, 6 and 7.
      if (r == g - 1 || c == g - 1) m.neighbours.push_back(static_cast<int>(m.cells.size()) - 1);
    }
  }
  const Rect whole{0, 0, shape.cellWidth - 1, shape.cellHeight - 1};
  std::unordered_set<std::uint64_t> windows;
  for (const Bitmap& cell : m.cells)
    AddWindows(windows, cell, whole, [](const Rect&) { return true; });
  m.windows.assign(windows.begin(), windows.end());
  std::sort(m.windows.begin(), m.windows.end());
  return m;
}

OptionFeatures FeaturesOf(const ItemModel& model, const MatrixPixels& matrix, const Bitmap& option,
                          const Values& values) {
  OptionFeatures f;
  f.values = values;
  f.ink = option.Count();
  std::unordered_set<std::uint64_t> own;
  AddWindows(own, option, {0, 0, option.Width() - 1, option.Height() - 1},
             [](const Rect&) { return true; });
  // A window is missing when no matrix window comes within kWindowTolerance pixels of it; the
  // popcount of the XOR is the number of pixels that differ. The share is taken over distinct
  // windows, so a detail repeated across the option weighs no more than one shown once.
  const long missing = std::count_if(own.begin(), own.end(), [&](std::uint64_t w) {
    return std::none_of(matrix.windows.begin(), matrix.windows.end(),
                        [w](std::uint64_t m) { return std::popcount(w ^ m) <= kWindowTolerance; });
  });
  f.foreignShare =
      own.empty() ? 0.0 : static_cast<double>(missing) / static_cast<double>(own.size());
  f.foreign = f.foreignShare > kForeignShare;
  if (matrix.pattern) {
    const Rect& v = matrix.visible;
    // Tries every position in the panel and stops at the first match. Shown rules out positions
    // that touch the answer cell, so the option counts as a copy only where the pattern is really
    // visible.
    for (int y = v.y1; y + option.Height() - 1 <= v.y2 && !f.copy; ++y) {
      for (int x = v.x1; x + option.Width() - 1 <= v.x2 && !f.copy; ++x) {
        const Rect r{x, y, x + option.Width() - 1, y + option.Height() - 1};
        if (Shown(matrix, r) && SamePixels(matrix.screen, x, y, option)) f.copy = true;
      }
    }
    for (std::size_t a = 0; a < values.size(); ++a) {
      // A pattern has one cell of values to compare with, and attributes of the Patch kind are
      // left out of the comparison.
      if (KindOf(model, static_cast<int>(a)) == AttributeKind::Patch) continue;
      if (values[a] != model.cells.front()[a]) f.absent = true;
    }
    // The pictures the pattern shows beside the answer cell and above it.
    const Rect& h = matrix.hole;
    // Both rectangles end one pixel short of the answer cell, one on its left and one above it, so
    // they take in none of its pixels.
    for (const Rect& r : {Rect{h.x1 - h.Width(), h.y1, h.x1 - 1, h.y2},
                          Rect{h.x1, h.y1 - h.Height(), h.x2, h.y1 - 1}}) {
      f.nearness += JaccardDistance(option, Crop(matrix.screen, r));
    }
    return f;
  }
  // For a grid, a copy has to equal a whole cell pixel for pixel; a similar cell does not count.
  f.copy = std::any_of(matrix.cells.begin(), matrix.cells.end(),
                       [&](const Bitmap& cell) { return cell == option; });
  for (std::size_t a = 0; a < values.size(); ++a) {
    bool shown = false;
    // The last cell of the model is the answer and is left out, so a value found only there counts
    // as absent. If the shown cells have 0 and 1 for an attribute, an option with 2 is absent.
    for (std::size_t c = 0; c + 1 < model.cells.size(); ++c)
      shown = shown || model.cells[c][a] == values[a];
    if (!shown) f.absent = true;
  }
  for (int n : matrix.neighbours) {
    // This is a sum of distances, so the nearest option is the one with the lowest total, as
    // KeyShares reads it.
    f.nearness += JaccardDistance(option, matrix.cells[static_cast<std::size_t>(n)]);
  }
  return f;
}

// `options` and `values` run in parallel. The distance table is filled on both sides of a zero
// diagonal, so KeyShares can look up a pair in either order.
FeatureTable FeatureTableOf(const ItemModel& model, const MatrixPixels& matrix,
                            const std::vector<Bitmap>& options, const std::vector<Values>& values) {
  FeatureTable t;
  for (std::size_t i = 0; i < options.size(); ++i)
    t.options.push_back(FeaturesOf(model, matrix, options[i], values[i]));
  t.distance.assign(options.size(), std::vector<double>(options.size(), 0));
  for (std::size_t i = 0; i < options.size(); ++i) {
    for (std::size_t j = i + 1; j < options.size(); ++j) {
      t.distance[i][j] = t.distance[j][i] = JaccardDistance(options[i], options[j]);
    }
  }
  return t;
}

// Gives the shares as if each option in turn were the key, in option order. For one strategy they
// add up to 1, because tied or kept options divide a single guess; over six options the mean is
// therefore 1/6, plain chance.
std::vector<Shares> SharesAtEveryPlacement(const FeatureTable& table) {
  std::vector<int> all(table.options.size());
  for (std::size_t k = 0; k < all.size(); ++k) all[k] = static_cast<int>(k);
  std::vector<Shares> out;
  for (int k : all) out.push_back(KeyShares(table, all, k));
  return out;
}

// `items` and `shares` run in parallel, and item numbers start at 1. `placements` holds one list
// for each item, or is left at another length to go without p values.
BankAudit SummariseAudit(const std::vector<int>& items, const std::vector<Shares>& shares,
                         const std::vector<std::vector<Shares>>& placements) {
  constexpr int kSetItems = 12;
  BankAudit audit;
  audit.perItem = shares;
  std::vector<int> counts;
  for (std::size_t i = 0; i < shares.size(); ++i) {
    const int item = items[i];
    // Items 1 to 12 give 'A', 13 gives 'B' and 60 gives 'E', since 59 / 12 is 4.
    const char set = static_cast<char>('A' + (item - 1) / kSetItems);
    auto it = std::find_if(audit.sets.begin(), audit.sets.end(),
                           [&](const SetAudit& s) { return s.set == set; });
    if (it == audit.sets.end()) {
      // Items below 25 fill sets A and B, so chance is the same throughout a set and its first
      // item can decide it.
      audit.sets.push_back({set, item < 25 ? 1.0 / 6 : 1.0 / 8, {}});
      counts.push_back(0);
      // push_back may have moved the sets, so the iterator is taken afresh. `counts` grows
      // together with `audit.sets` and shares its indices.
      it = audit.sets.end() - 1;
    }
    ++counts[static_cast<std::size_t>(it - audit.sets.begin())];
    for (std::size_t s = 0; s < kStrategyCount; ++s) it->rate[s] += shares[i][s];
  }
  for (std::size_t k = 0; k < audit.sets.size(); ++k) {
    SetAudit& set = audit.sets[k];
    for (double& r : set.rate) r /= counts[k];
    for (std::size_t s = 0; s < kStrategyCount; ++s) {
      // The p value stays 1 when there are no placements to match the items.
      set.p[s] = 1;
      if (placements.size() != shares.size()) continue;
      std::vector<std::vector<double>> outcomes;
      for (std::size_t i = 0; i < shares.size(); ++i) {
        if (static_cast<char>('A' + (items[i] - 1) / kSetItems) != set.set) continue;
        std::vector<double> o;
        for (const Shares& at : placements[i]) o.push_back(at[s]);
        outcomes.push_back(o);
      }
      // The rate is a mean by now, so multiplying by the count restores the observed total of the
      // shares.
      set.p[s] = ExactTailOfOutcomes(outcomes, set.rate[s] * counts[k]);
    }
    // A set with fewer or more than 12 items keeps its rates and p values but raises no problems.
    if (counts[k] != kSetItems) continue;
    for (Strategy s : kStrategies) {
      const double rate = set.rate[static_cast<std::size_t>(s)];
      const bool exempt = set.set == 'A' && ExemptForPatterns(s);
      char text[160];
      // The limit grows with the set's chance, and the small margin lets a rate that lies exactly
      // on it pass.
      if (!exempt && rate > kAuditLimit * set.chance + kTie) {
        std::snprintf(text, sizeof text,
                      "set %c: \"%s\" finds the answer at %.3f, over %.2f x %.3f", set.set,
                      StrategyName(s), rate, kAuditLimit, set.chance);
        audit.problems.push_back(text);
      }
      // Set E is figure arithmetic, where every wrong option adds or removes strokes: the
      // answer must not sit in the middle of the options' ink more often than by chance.
      if (set.set == 'E' && s == Strategy::MedianInk && rate > set.chance + kTie) {
        // No kAuditLimit here: chance for set E is 1/8, so a total share above 1.5 over its 12
        // items is already reported, and the same rate may also have been reported by the check
        // above.
        std::snprintf(text, sizeof text,
                      "set E: the answer is the median-ink option at %.3f, over %.3f", rate,
                      set.chance);
        audit.problems.push_back(text);
      }
    }
  }
  return audit;
}

}  // namespace peklar::itemgen
