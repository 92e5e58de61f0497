/*
 * Decides which options complete a matrix, once by the item's own rules and once by other readings
 * that fit. Completed puts a candidate in the last cell; AttributeRule then tests one attribute
 * and SetRule a group of present or absent elements, line by line. SatisfyingOptions goes through
 * Satisfies and Holds and is strict, while DefensibleOptions goes through Defensible, which tries
 * a catalogue of rules for each attribute or group. AnalogyPoseReadings stands apart and composes
 * turns and mirrors. No state is kept between calls.
 */
#include "tools/itemgen/Rules.h"

#include <algorithm>
#include <optional>
#include <set>

namespace peklar::itemgen {

namespace {

// The remainder is never negative for a positive modulus, so -270 by 360 gives 90. A modulus of 0
// means the value does not wrap and is returned as it is.
int Modulo(int value, int modulus) {
  if (modulus == 0) return value;
  const int m = value % modulus;
  return m < 0 ? m + modulus : m;
}

// The lines of a grid along rows or columns: each a list of cell indices.
std::vector<std::vector<std::size_t>> Lines(int grid, Along along) {
  const auto n = static_cast<std::size_t>(grid);
  std::vector<std::vector<std::size_t>> lines(n);
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = 0; b < n; ++b)
      lines[a].push_back(along == Along::Rows ? a * n + b : b * n + a);
  }
  return lines;
}

// Tests one attribute on a completed grid. The modulus matters only to progressions and analogies;
// the other kinds compare raw values, so 0 and 360 differ there. `sameStep` asks a progression for
// one step in all lines instead of one per line.
bool AttributeRule(RuleKind kind, int attribute, int modulus, bool sameStep, int grid, Along along,
                   const std::vector<Values>& cells) {
  const auto a = static_cast<std::size_t>(attribute);
  auto value = [&](std::size_t cell) { return cells[cell][a]; };
  const auto lines = Lines(grid, along);
  switch (kind) {
    case RuleKind::Constant:
      return std::all_of(lines.begin(), lines.end(), [&](const auto& line) {
        return std::all_of(line.begin(), line.end(),
                           [&](std::size_t c) { return value(c) == value(line.front()); });
      });
    case RuleKind::Progression: {
      std::set<int> steps;
      for (const auto& line : lines) {
        // The first two cells set the line's step. With modulus 360, 180, 270, 0 has step 90
        // throughout, since 0 - 270 wraps to 90.
        const int step = Modulo(value(line[1]) - value(line[0]), modulus);
        for (std::size_t i = 2; i < line.size(); ++i) {
          if (Modulo(value(line[i]) - value(line[i - 1]), modulus) != step) return false;
        }
        steps.insert(step);
      }
      return !sameStep || steps.size() == 1;
    }
    case RuleKind::Distribution3: {
      std::multiset<int> first;
      for (std::size_t c : lines.front()) first.insert(value(c));
      // The first line must hold different values; without this check a grid of one repeated value
      // would pass as a distribution.
      if (std::set<int>(first.begin(), first.end()).size() != lines.front().size()) return false;
      return std::all_of(lines.begin(), lines.end(), [&](const auto& line) {
        std::multiset<int> held;
        for (std::size_t c : line) held.insert(value(c));
        return held == first;
      });
    }
    case RuleKind::Analogy:
      if (grid != 2) return false;
      // The change from cell 2 to cell 3 must equal that from cell 0 to cell 1. With 0, 90, 0 and
      // a candidate of 450, the sum is 360, which wraps to 0 and holds.
      return Modulo(value(3) - value(2) - value(1) + value(0), modulus) == 0;
    default:
      return false;
  }
}

std::vector<int> AllAttributes(const std::vector<Values>& cells) {
  std::vector<int> all(cells.front().size());
  for (std::size_t e = 0; e < all.size(); ++e) all[e] = static_cast<int>(e);
  return all;
}

// Each element of the group must obey the operation in every line, the first two cells giving the
// third. An empty list stands for all attributes.
bool SetRule(RuleKind kind, const std::vector<int>& elements, int grid, Along along,
             const std::vector<Values>& cells) {
  if (grid != 3) return false;
  const std::vector<int> group = elements.empty() ? AllAttributes(cells) : elements;
  for (const auto& line : Lines(grid, along)) {
    for (const int element : group) {
      const auto e = static_cast<std::size_t>(element);
      // Any value but 0 counts as present.
      const bool a = cells[line[0]][e] != 0, b = cells[line[1]][e] != 0, c = cells[line[2]][e] != 0;
      bool ok = false;
      switch (kind) {
        case RuleKind::Addition:
          ok = c == (a || b);
          break;
        case RuleKind::Subtraction:
          ok = c == (a && !b);
          break;
        case RuleKind::Intersection:
          ok = c == (a && b);
          break;
        case RuleKind::ExclusiveUnion:
          ok = c == (a != b);
          break;
        case RuleKind::Distribution2:
          // The three flags add up as integers, so the element must be in exactly two cells,
          // whichever they are.
          ok = a + b + c == 2;
          break;
        default:
          ok = false;
      }
      if (!ok) return false;
    }
  }
  return true;
}

// Takes the first non-zero modulus among the rules for this attribute, so that the other readings
// wrap as the item's own rule does. 0 means plain differences.
int ModulusOf(const ItemModel& model, int attribute) {
  for (const Rule& r : model.rules) {
    if (r.attribute == attribute && r.modulus != 0) return r.modulus;
  }
  return 0;
}

std::vector<Rule> AttributeCatalogue(int grid, int attribute, int modulus) {
  std::vector<Rule> catalogue;
  for (Along along : {Along::Rows, Along::Columns}) {
    catalogue.push_back({RuleKind::Constant, attribute, along, modulus});
    // A line of two cells has a single step, so a progression read with its own step per line
    // would fit any 2 x 2 grid.
    if (grid == 3) {
      catalogue.push_back({RuleKind::Progression, attribute, along, modulus});
      catalogue.push_back({RuleKind::Distribution3, attribute, along, modulus});
    }
  }
  if (grid == 2) catalogue.push_back({RuleKind::Analogy, attribute, Along::Rows, modulus});
  return catalogue;
}

// The element groups of the item: the elements of each set rule (all attributes for a set rule
// that names none), each group once.
std::vector<std::vector<int>> ElementGroups(const ItemModel& model) {
  std::vector<std::vector<int>> groups;
  for (const Rule& r : model.rules) {
    if (!IsSetRule(r.kind)) continue;
    std::vector<int> group = r.elements.empty() ? AllAttributes(model.cells) : r.elements;
    // Sorting makes groups that list the same elements in another order compare equal.
    std::sort(group.begin(), group.end());
    if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
  }
  return groups;
}

// The group read as one value per cell: the same along each line, or the same three values in
// each line.
bool WholeGroupReading(const std::vector<int>& group, int grid, const std::vector<Values>& cells) {
  std::vector<Values> whole;
  std::vector<Values> seen;
  for (const Values& c : cells) {
    Values part;
    for (int e : group) part.push_back(c[static_cast<std::size_t>(e)]);
    // Each distinct pattern gets the number of its first appearance, which lets AttributeRule read
    // the whole group as a single attribute 0.
    auto it = std::find(seen.begin(), seen.end(), part);
    if (it == seen.end()) {
      seen.push_back(part);
      // The push may have moved the storage, so the iterator is taken again before the index is
      // computed from it.
      it = seen.end() - 1;
    }
    whole.push_back({static_cast<int>(it - seen.begin())});
  }
  for (Along along : {Along::Rows, Along::Columns}) {
    if (AttributeRule(RuleKind::Constant, 0, 0, false, grid, along, whole) ||
        AttributeRule(RuleKind::Distribution3, 0, 0, false, grid, along, whole)) {
      return true;
    }
  }
  return false;
}

// A pose as an element of the plane's turns and mirrors: mirrored left to right (or not), then
// turned counter-clockwise by `degrees`.
struct Pose {
  int degrees = 0;
  bool mirrored = false;
};

// A mirror reverses the sense of a turn made before it, so the first angle changes sign when the
// second pose is mirrored. Two mirrors cancel.
Pose Then(const Pose& first, const Pose& second) {  // `first` applied, then `second`
  // second * first: R(b) F^n R(a) F^m = R(b + (-1)^n a) F^(n + m)
  return {Modulo(second.degrees + (second.mirrored ? -first.degrees : first.degrees), 360),
          first.mirrored != second.mirrored};
}

// A mirrored pose undoes itself: applied twice, its angles cancel and so do its mirrors.
Pose Inverse(const Pose& p) {
  return p.mirrored ? p : Pose{Modulo(-p.degrees, 360), false};
}

}  // namespace

std::vector<Values> Completed(const ItemModel& model, const Values& candidate) {
  std::vector<Values> cells = model.cells;
  cells.back() = candidate;
  return cells;
}

// Progressions are read strictly here, with the same step in every line.
bool Holds(const Rule& rule, int grid, const std::vector<Values>& cells) {
  if (rule.kind == RuleKind::Continuation) return false;  // needs the panel; see below
  if (IsSetRule(rule.kind)) return SetRule(rule.kind, rule.elements, grid, rule.along, cells);
  return AttributeRule(rule.kind, rule.attribute, rule.modulus, true, grid, rule.along, cells);
}

// An item without rules is satisfied by no candidate, since an empty loop would otherwise accept
// them all. A continuation needs a grid of 1 and a candidate equal to the first cell.
bool Satisfies(const ItemModel& model, const Values& candidate) {
  if (model.rules.empty()) return false;
  for (const Rule& rule : model.rules) {
    const bool ok = rule.kind == RuleKind::Continuation
                        ? model.grid == 1 && candidate == model.cells.front()
                        : Holds(rule, model.grid, Completed(model, candidate));
    if (!ok) return false;
  }
  return true;
}

std::vector<int> SatisfyingOptions(const ItemModel& model) {
  std::vector<int> satisfying;
  for (std::size_t k = 0; k < model.options.size(); ++k) {
    if (Satisfies(model, model.options[k])) satisfying.push_back(static_cast<int>(k) + 1);
  }
  return satisfying;
}

// Each group and each remaining attribute needs only one fitting reading, and these may differ
// from one another and from the item's rules. Rows 1 2 3, 1 3 5, 3 4 5 pass here as progressions
// with steps 1, 2 and 1, though Satisfies rejects them under a row progression.
bool Defensible(const ItemModel& model, const Values& candidate) {
  if (model.grid == 1) return Satisfies(model, candidate);  // a pattern has one reading
  const std::vector<Values> cells = Completed(model, candidate);
  const std::vector<std::vector<int>> groups = ElementGroups(model);
  std::vector<bool> inGroup(model.attributes.size(), false);
  for (const auto& group : groups) {
    for (int e : group) inGroup[static_cast<std::size_t>(e)] = true;
    // SetRule refuses grids other than 3 x 3, so in a 2 x 2 item this is the one reading a group
    // can pass by.
    bool fits = WholeGroupReading(group, model.grid, cells);
    for (RuleKind kind : {RuleKind::Addition, RuleKind::Subtraction, RuleKind::Intersection,
                          RuleKind::ExclusiveUnion, RuleKind::Distribution2}) {
      for (Along along : {Along::Rows, Along::Columns}) {
        fits = fits || SetRule(kind, group, model.grid, along, cells);
      }
    }
    if (!fits) return false;
  }
  for (std::size_t a = 0; a < model.attributes.size(); ++a) {
    // Elements of a group have been judged together above and are not read again one by one.
    if (inGroup[a]) continue;
    const int attribute = static_cast<int>(a);
    bool fits = false;
    for (const Rule& rule :
         AttributeCatalogue(model.grid, attribute, ModulusOf(model, attribute))) {
      // Read leniently: a progression may have its own step in each line, as a participant
      // may see it.
      fits = fits || AttributeRule(rule.kind, rule.attribute, rule.modulus, false, model.grid,
                                   rule.along, cells);
    }
    if (!fits) return false;
  }
  return true;
}

std::vector<int> DefensibleOptions(const ItemModel& model) {
  std::vector<int> defensible;
  for (std::size_t k = 0; k < model.options.size(); ++k) {
    if (Defensible(model, model.options[k])) defensible.push_back(static_cast<int>(k) + 1);
  }
  return defensible;
}

std::vector<PoseReadings> AnalogyPoseReadings(const ItemModel& model) {
  if (model.grid != 2) return {};
  std::optional<std::size_t> turnAt, mirrorAt;
  for (std::size_t a = 0; a < model.attributes.size(); ++a) {
    // If several attributes share a kind, the last one is used.
    if (KindOf(model, static_cast<int>(a)) == AttributeKind::Turn) turnAt = a;
    if (KindOf(model, static_cast<int>(a)) == AttributeKind::Mirror) mirrorAt = a;
  }
  if (!turnAt || !mirrorAt) return {};
  const std::size_t turn = *turnAt, mirror = *mirrorAt;
  auto pose = [&](std::size_t cell) {
    return Pose{Modulo(model.cells[cell][turn], 360), model.cells[cell][mirror] != 0};
  };
  // The row's change takes cell 0 to cell 1: T = P1 P0^-1, applied to cell 2. The column's
  // change takes cell 0 to cell 2: C = P2 P0^-1, applied to cell 1.
  const Pose row = Then(Then(pose(2), Inverse(pose(0))), pose(1));
  // With an upright cell 0, a quarter turn in cell 1 and a mirror in cell 2, the row gives 90
  // mirrored, but here the mirror comes after the turn and gives 270 mirrored.
  const Pose column = Then(Then(pose(1), Inverse(pose(0))), pose(2));
  auto values = [&](const Pose& p) {
    // The other attributes keep the values the model holds for the missing cell.
    Values v = model.cells.back();
    v[turn] = p.degrees;
    v[mirror] = p.mirrored ? 1 : 0;
    return v;
  };
  return {{values(row), values(column)}};
}

}  // namespace peklar::itemgen
