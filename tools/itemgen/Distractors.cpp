/*
 * Draws each candidate, drops those that cannot serve, and searches the rest for sets of wrong
 * options from which neither the audit's strategies nor the picture features single out the
 * answer. The search speaks in indices into one pool, with values, notes and pictures side by
 * side: index 0 is the answer and 1 upwards are wrong options. Distances between pool pictures are
 * computed once and looked up for each set weighed. The sets that keep the rules are ranked and
 * thinned to a varied few, and then the answer is put in its place. Shuffles are seeded by the
 * item number, so equal input gives equal lists.
 */
#include "tools/itemgen/Distractors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

#include "tools/itemgen/Geometry.h"
#include "tools/itemgen/ItemFeatures.h"
#include "tools/itemgen/Lcg.h"
#include "tools/itemgen/Legibility.h"
#include "tools/itemgen/Rules.h"

namespace peklar::itemgen {

namespace {

constexpr int kClearance = 3;  // pixels from a cell's outline to its content
// Up to this many sets, every one is weighed; above it hill climbing takes over. With 7 wrong
// options to choose, 17 usable candidates give 19448 sets and are searched in full, while 18 give
// 31824 and are not.
constexpr double kExhaustiveLimit = 20000;
constexpr int kStarts = 16;
constexpr std::size_t kMaxAlternatives = 64;
constexpr std::size_t kAlternativePool = 400;  // the most balanced, among which the most diverse
// The cost of one broken rule. It has to outweigh the excess, which counts 1000 a unit in Score,
// so that mending a rule comes before a better balance.
constexpr double kInfeasible = 1e6;
constexpr double kPickWeight = 0.25;

// Testing the points is enough for straight segments between them, because a rectangle is convex.
// A stroke without points counts as inside.
bool StrokeInside(const Stroke& s, const Rect& r) {
  return std::all_of(s.begin(), s.end(), [&](const Point& p) { return r.Contains(p.x, p.y); });
}

// A grid option's content keeps clear of its outline (its first stroke).
bool Fits(const Picture& p, const LayoutShape& shape) {
  // The far corner is a pixel position, hence the extra - 1: in a cell 60 pixels wide, content
  // must lie between 3 and 56.
  const Rect inner{kClearance, kClearance, shape.cellWidth - 1 - kClearance,
                   shape.cellHeight - 1 - kClearance};
  for (std::size_t i = 1; i < p.strokes.size(); ++i) {
    if (!StrokeInside(p.strokes[i], inner)) return false;
  }
  return true;
}

// The number of ways to choose k of m. Each step yields a whole binomial, so the division leaves
// no remainder: for 5 and 2 it goes 1, 5, 10. A double takes counts that would overflow an int,
// and the result is only compared with a limit.
double Choose(int m, int k) {
  double c = 1;
  for (int i = 0; i < k; ++i) c = c * (m - i) / (i + 1);
  return c;
}

// Weighs one set of wrong options against tables that ChooseOptions owns, so it must not outlive
// them. It is built by listing values in the order of these fields; a field moved here has to move
// there too.
struct Search {
  const ItemModel& model;
  const FeatureTable& table;  // 0: the answer, 1...: the pool
  const std::vector<std::vector<int>>& difference;
  const std::vector<std::vector<bool>>& compatible;
  bool grid;
  // Counts the answer as well, so 1 / options is the rate of guessing.
  int options;
  // Set A: which of the pool change a detail of the pattern; where any do, one at least is
  // offered, so that the later items hold textures that differ in one detail beside pieces
  // taken from elsewhere.
  const std::vector<bool>& variant;
  const PoolFeatures& features;

  struct Result {
    // A count and not a flag, so that hill climbing can tell a set that is nearly right from one
    // that breaks many rules.
    double violations = 0;
    double excess = 0;  // the shares above the rate of guessing, summed over the strategies
    int minDifference = 0;
    Shares shares{};
    std::vector<double> pickShares;
    // Lower is better. Without violations, an excess of 0.125 and a least difference of 60 pixels
    // give 125 - 0.006 = 124.994, so legibility decides little more than ties.
    double Score() const { return kInfeasible * violations + 1000 * excess - 1e-4 * minDifference; }
  };

  // `pool` holds indices from 1 up, without the answer. The answer is put in front, which is why
  // the calls below name 0 as the key.
  Result Evaluate(const std::vector<int>& pool) const {
    std::vector<int> chosen{0};
    chosen.insert(chosen.end(), pool.begin(), pool.end());
    double violations = 0;
    int minDifference = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < chosen.size(); ++i) {
      const auto a = static_cast<std::size_t>(chosen[i]);
      for (std::size_t j = i + 1; j < chosen.size(); ++j) {
        const auto b = static_cast<std::size_t>(chosen[j]);
        if (!compatible[a][b]) violations += 1;
        minDifference = std::min(minDifference, difference[a][b]);
      }
    }
    if (grid) {
      int copies = 0, plain = 0, clean = 0;
      for (int c : chosen) {
        const OptionFeatures& f = table.options[static_cast<std::size_t>(c)];
        copies += f.copy;
        plain += !f.copy && !f.absent;
        clean += !f.copy && !f.foreign;
      }
      // Where the answer copies a shown cell (a distribution of three can make it one), other
      // options copy cells too; otherwise at most one option does.
      if (table.options[0].copy) {
        // The count includes the answer: if it is the only copy, this adds 2.
        if (copies < 3) violations += 3 - copies;
      } else if (copies > kMaxCopies) {
        // With kMaxCopies at 2, a third copy adds 1.
        violations += copies - kMaxCopies;
      }
      // Both tallies include the answer when it qualifies, so an answer that does needs two
      // companions. Each missing option costs one violation.
      if (plain < 3) violations += 3 - plain;
      if (clean < 3) violations += 3 - clean;
    } else if (std::count(variant.begin(), variant.end(), true) > 0 &&
               std::none_of(chosen.begin(), chosen.end(),
                            [&](int c) { return variant[static_cast<std::size_t>(c)]; })) {
      // The answer's own entry is false, so only a wrong option can meet this demand.
      violations += 1;
    }
    // The key is never alone the largest or the smallest in what can be counted or ordered.
    const std::vector<FeatureRow> rows = features.RowsFor(chosen, false);
    violations += static_cast<double>(KeyExtremes(rows, 0).size());
    Result r;
    r.pickShares = PickShares(rows, 0);
    r.pickShares.push_back(DropExtremesShare(rows, 0));
    r.violations = violations;
    r.minDifference = minDifference;
    r.shares = KeyShares(table, chosen, 0);
    // Shares below the rate of guessing do not make up for others above it. With 8 options, shares
    // of 0.5 and 0 add 0.375 and 0.
    for (double s : r.shares) r.excess += std::max(0.0, s - 1.0 / options);
    // The feature picks weigh less: a set is balanced from several choices each.
    for (double s : r.pickShares) r.excess += kPickWeight * std::max(0.0, s - 1.0 / options);
    return r;
  }

  double Score(const std::vector<int>& pool) const { return Evaluate(pool).Score(); }
};

// The answer at `answerPosition` (1-based) among the wrong options, in their order.
void PlaceAmong(OptionChoice& choice, const Values& key, int answerPosition,
                const std::vector<Values>& wrong, const std::vector<std::string>& notes) {
  // Runs one step past the wrong options so that the answer can also come last: with 7 of them and
  // position 8, it is added at k = 7. The position must lie between 1 and one more than the number
  // of wrong options.
  for (std::size_t k = 0; k <= wrong.size(); ++k) {
    if (static_cast<int>(choice.options.size()) == answerPosition - 1) {
      choice.options.push_back(key);
      choice.notes.push_back("answer");
    }
    if (k == wrong.size()) break;
    choice.options.push_back(wrong[k]);
    choice.notes.push_back(notes[k]);
  }
}

}  // namespace

// Counts through the combinations like an odometer whose first attribute turns fastest. At least
// one cell must come before the last, since each attribute needs a shown value. Attributes with 3,
// 3 and 1 shown values make 9 combinations, and 8 candidates if the answer is among them.
std::vector<Candidate> CombinationsOfShownValues(const ItemModel& model) {
  const std::size_t attributes = model.attributes.size();
  std::vector<std::vector<int>> shown(attributes);
  // The last cell is the answer. It is left out, so a value that occurs only there is not offered.
  for (std::size_t c = 0; c + 1 < model.cells.size(); ++c) {
    for (std::size_t a = 0; a < attributes; ++a) {
      const int v = model.cells[c][a];
      if (std::find(shown[a].begin(), shown[a].end(), v) == shown[a].end()) shown[a].push_back(v);
    }
  }
  const Values& key = model.cells.back();
  std::vector<Candidate> candidates;
  std::vector<std::size_t> index(attributes, 0);
  for (;;) {
    Candidate c;
    for (std::size_t a = 0; a < attributes; ++a) c.values.push_back(shown[a][index[a]]);
    if (c.values != key) {
      for (std::size_t a = 0; a < attributes; ++a) {
        if (c.values[a] != key[a]) c.note += (c.note.empty() ? "" : ", ") + model.attributes[a];
      }
      c.note += " wrong";
      candidates.push_back(c);
    }
    // Turns the first wheel and carries on overflow: with 3 and 2 values, index (2, 0) becomes (0,
    // 1). A carry past the last attribute means that all combinations have been built.
    std::size_t a = 0;
    while (a < attributes && ++index[a] == shown[a].size()) index[a++] = 0;
    if (a == attributes) break;
  }
  return candidates;
}

// Returns at least one choice. An item with too few usable candidates, or with no set that keeps
// the rules, gives a single choice with `problems` filled; otherwise there are up to
// kMaxAlternatives, the best balanced first.
std::vector<OptionChoice> ChooseOptions(const ItemModel& model, const MatrixPixels& matrix,
                                        const std::vector<Candidate>& candidates,
                                        const OptionDrawer& draw, int answerPosition) {
  const LayoutShape& shape = Shape(model.layout);
  const bool grid = model.grid > 1;
  const Values& key = model.cells.back();
  OptionChoice failed;
  failed.answer = answerPosition;

  std::vector<Values> values{key};
  std::vector<std::string> notes{"answer"};
  std::vector<Bitmap> drawn{Rasterize(draw(key), shape.cellWidth, shape.cellHeight)};
  std::vector<const Candidate*> leftOut;  // wrong, but not usable
  for (const Candidate& c : candidates) {
    // These candidates are skipped before they reach leftOut, because a right or arguable option
    // must not serve even as a filler.
    if (c.values == key || Satisfies(model, c.values) || Defensible(model, c.values)) continue;
    // Entered as left out in advance and taken back once every test below is passed, so each
    // `continue` in between leaves it in the list.
    leftOut.push_back(&c);
    const Picture p = draw(c.values);
    if (grid && !Fits(p, shape)) continue;
    if (!CloseParallels(p).empty()) continue;
    if (!grid &&
        !AlongFrame(p, {0, 0, shape.cellWidth - 1, shape.cellHeight - 1}, false, 1).empty())
      continue;
    if (!grid && !PieceInStep(model, c.values).empty()) continue;
    const Bitmap b = Rasterize(p, shape.cellWidth, shape.cellHeight);
    if (Difference(b, drawn.front()) < kMinOptionDifference) continue;
    if (TolerantDifference(b, drawn.front()) < kMinTolerantDifference) continue;
    if (!TooAlike(model, key, c.values, drawn.front(), b).empty()) continue;
    bool likeACell = false;
    for (std::size_t k = 0; k < matrix.cells.size(); ++k) {
      likeACell =
          likeACell || !TooAlike(model, model.cells[k], c.values, matrix.cells[k], b).empty();
    }
    if (likeACell) continue;
    // Values must be unique in the pool, since `measure` finds an option's index by its values. A
    // duplicate stays in leftOut, so the filling below checks for repeats again.
    if (std::find(values.begin(), values.end(), c.values) != values.end()) continue;
    leftOut.pop_back();
    values.push_back(c.values);
    notes.push_back(c.note);
    drawn.push_back(b);
  }
  const int need = shape.options - 1;
  const int m = static_cast<int>(values.size()) - 1;
  if (m < need) {
    // The item is refused; its options are filled up with wrong ones that are not usable, so
    // that it can still be drawn and looked at.
    failed.problems.push_back("only " + std::to_string(m) + " usable wrong options");
    std::vector<Values> options(values.begin() + 1, values.end());
    std::vector<std::string> optionNotes(notes.begin() + 1, notes.end());
    for (const Candidate* c : leftOut) {
      if (static_cast<int>(options.size()) == need) break;
      if (std::find(options.begin(), options.end(), c->values) != options.end()) continue;
      options.push_back(c->values);
      optionNotes.push_back(c->note + " (not usable)");
    }
    PlaceAmong(failed, key, answerPosition, options, optionNotes);
    std::vector<Bitmap> pictures;
    for (const Values& v : failed.options) {
      pictures.push_back(Rasterize(draw(v), shape.cellWidth, shape.cellHeight));
    }
    // The options are already in their final order here, so the key is answerPosition - 1 and not
    // 0 as in the pool.
    failed.rows = FeatureRows(DrawnFromPixels(model, matrix, pictures, answerPosition - 1));
    failed.pickShares = PickShares(failed.rows, answerPosition - 1);
    failed.pickShares.push_back(DropExtremesShare(failed.rows, answerPosition - 1));
    return {failed};
  }
  const FeatureTable table = FeatureTableOf(model, matrix, drawn, values);
  const PoolFeatures poolFeatures(DrawnFromPixels(model, matrix, drawn, 0));
  const std::size_t total = values.size();
  std::vector<std::vector<int>> difference(total, std::vector<int>(total, 0));
  std::vector<std::vector<bool>> compatible(total, std::vector<bool>(total, true));
  for (std::size_t i = 0; i < total; ++i) {
    for (std::size_t j = i + 1; j < total; ++j) {
      difference[i][j] = difference[j][i] = Difference(drawn[i], drawn[j]);
      compatible[i][j] = compatible[j][i] =
          difference[i][j] >= kMinOptionDifference &&
          poolFeatures.TolerantDifferenceOf(static_cast<int>(i), static_cast<int>(j)) >=
              kMinTolerantDifference &&
          TooAlike(model, values[i], values[j], drawn[i], drawn[j]).empty();
    }
  }
  std::vector<bool> variant(total, false);
  for (std::size_t i = 1; i < total && !grid; ++i) {
    for (std::size_t a = 0; a < key.size(); ++a) {
      if (KindOf(model, static_cast<int>(a)) == AttributeKind::Pattern && values[i][a] != key[a])
        variant[i] = true;
    }
  }
  const Search search{model, table,         difference, compatible,
                      grid,  shape.options, variant,    poolFeatures};

  // Every choice that keeps to the rules, the most legible one of each profile of shares.
  std::map<std::vector<long>, std::pair<Search::Result, std::vector<int>>> profiles;
  std::vector<int> best;
  double bestScore = std::numeric_limits<double>::max();
  auto consider = [&](const std::vector<int>& pool, const Search::Result& r) {
    const double score = r.Score();
    if (score < bestScore - 1e-12) {
      bestScore = score;
      best = pool;
    }
    // A set that breaks a rule may still become `best`, which is shown if nothing better turns up,
    // but it goes no further.
    if (r.violations > 0) return;
    std::vector<long> profile;
    // Rounded to millionths so that rounding noise does not split one profile in two: a share of
    // 1/3 becomes 333333.
    for (double share : r.shares) profile.push_back(std::lround(share * 1e6));
    for (double share : r.pickShares) profile.push_back(std::lround(share * 1e6));
    auto [it, fresh] = profiles.insert({profile, {r, pool}});
    if (!fresh && r.minDifference > it->second.first.minDifference) it->second = {r, pool};
  };
  if (Choose(m, need) <= kExhaustiveLimit) {
    std::vector<int> pool(static_cast<std::size_t>(need));
    std::iota(pool.begin(), pool.end(), 1);
    for (;;) {
      consider(pool, search.Evaluate(pool));
      // The next choice in order: the last place i - 1 not yet at its highest, m - need + i,
      // goes up by one and the places after it follow it.
      std::size_t i = pool.size();
      while (i > 0 && pool[i - 1] == m - need + static_cast<int>(i)) --i;
      if (i == 0) break;
      // With m = 5 and need = 3, {1, 4, 5} has its last two places at their highest, so the first
      // goes up and the set becomes {2, 3, 4}. The walk ends after {3, 4, 5}.
      ++pool[i - 1];
      for (std::size_t j = i; j < pool.size(); ++j) pool[j] = pool[j - 1] + 1;
    }
  } else {
    // Hill climbing by exchanging one chosen candidate for one left out, from several starts;
    // every choice met on the way counts.
    Lcg rng(static_cast<std::uint32_t>(7919 * model.number));
    for (int start = 0; start < kStarts; ++start) {
      std::vector<int> all(static_cast<std::size_t>(m));
      std::iota(all.begin(), all.end(), 1);
      Shuffle(all, rng);
      std::vector<int> pool(all.begin(), all.begin() + need);
      std::vector<int> rest(all.begin() + need, all.end());
      double score = search.Score(pool);
      // Repeats until a whole pass finds no better exchange. It ends because every accepted
      // exchange lowers the score and the sets are finite in number.
      for (bool improved = true; improved;) {
        improved = false;
        for (std::size_t i = 0; i < pool.size(); ++i) {
          for (std::size_t j = 0; j < rest.size(); ++j) {
            std::swap(pool[i], rest[j]);
            // A sorted copy is weighed, so that a set looks the same however it was reached.
            // `pool` keeps its own order because i points into it.
            std::vector<int> sorted = pool;
            std::sort(sorted.begin(), sorted.end());
            const Search::Result r = search.Evaluate(sorted);
            consider(sorted, r);
            // The exchange is kept at once and the pass goes on from the new set. The small margin
            // keeps rounding from moving back and forth between equal sets.
            if (r.Score() < score - 1e-12) {
              score = r.Score();
              improved = true;
            } else {
              std::swap(pool[i], rest[j]);
            }
          }
        }
      }
    }
  }
  auto place = [&](const std::vector<int>& pool, const Search::Result& r) {
    OptionChoice choice;
    choice.answer = answerPosition;
    choice.shares = r.shares;
    choice.minDifference = r.minDifference;
    std::vector<int> order = pool;
    // Seeded anew for each choice, so the same positions are exchanged in every alternative of an
    // item.
    Lcg rng(static_cast<std::uint32_t>(model.number));
    Shuffle(order, rng);
    std::vector<Values> wrong;
    std::vector<std::string> wrongNotes;
    for (int i : order) {
      wrong.push_back(values[static_cast<std::size_t>(i)]);
      wrongNotes.push_back(notes[static_cast<std::size_t>(i)]);
    }
    PlaceAmong(choice, key, answerPosition, wrong, wrongNotes);
    return choice;
  };
  // Looks the placed options up in the pool again and measures them in their final order, this
  // time with the true majority picture. The drop-extremes share goes last, as in
  // Search::Evaluate.
  auto measure = [&](OptionChoice& choice) {
    std::vector<int> order;
    for (const Values& v : choice.options) {
      order.push_back(
          static_cast<int>(std::find(values.begin(), values.end(), v) - values.begin()));
    }
    choice.rows = poolFeatures.RowsFor(order, true);
    choice.pickShares = PickShares(choice.rows, choice.answer - 1);
    choice.pickShares.push_back(DropExtremesShare(choice.rows, choice.answer - 1));
  };
  if (profiles.empty()) {
    OptionChoice choice = place(best, search.Evaluate(best));
    measure(choice);
    choice.problems.push_back("no choice of wrong options keeps to the rules of the bank");
    return {choice};
  }
  std::vector<std::pair<Search::Result, std::vector<int>>> ranked;
  for (const auto& [profile, entry] : profiles) ranked.push_back(entry);
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    if (std::fabs(a.first.excess - b.first.excess) > 1e-9) return a.first.excess < b.first.excess;
    return a.first.minDifference > b.first.minDifference;
  });
  if (ranked.size() > kAlternativePool) ranked.resize(kAlternativePool);
  // The first, then again and again the one whose picks are farthest from those kept, so that
  // a set can be balanced from choices that differ in what the features find.
  std::vector<std::size_t> kept{0};
  std::vector<double> nearest(ranked.size(), std::numeric_limits<double>::max());
  while (kept.size() < std::min(kMaxAlternatives, ranked.size())) {
    const auto& last = ranked[kept.back()].first;
    std::size_t far = 0;
    double farthest = -1;
    for (std::size_t i = 0; i < ranked.size(); ++i) {
      double d = 0;
      for (std::size_t k = 0; k < last.pickShares.size(); ++k) {
        d += std::fabs(ranked[i].first.pickShares[k] - last.pickShares[k]);
      }
      for (std::size_t k = 0; k < last.shares.size(); ++k) {
        d += std::fabs(ranked[i].first.shares[k] - last.shares[k]);
      }
      // `nearest` already holds the distance to the closest of the earlier ones, so only the
      // newest has to be compared. A kept choice has distance 0 and is not picked again.
      nearest[i] = std::min(nearest[i], d);
      if (nearest[i] > farthest + 1e-12) {
        farthest = nearest[i];
        far = i;
      }
    }
    if (farthest <= 0) break;
    kept.push_back(far);
  }
  std::vector<OptionChoice> choices;
  for (std::size_t i : kept) {
    OptionChoice choice = place(ranked[i].second, ranked[i].first);
    measure(choice);
    choices.push_back(std::move(choice));
  }
  return choices;
}

}  // namespace peklar::itemgen
