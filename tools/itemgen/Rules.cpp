#include "tools/itemgen/Rules.h"

#include <algorithm>
#include <set>

namespace peklar::itemgen {

namespace {

int Modulo(int value, int modulus) {
  if (modulus == 0) return value;
  const int m = value % modulus;
  return m < 0 ? m + modulus : m;
}

// The lines of a grid along rows or columns: each a list of cell indices.
std::vector<std::vector<int>> Lines(int grid, Along along) {
  std::vector<std::vector<int>> lines(grid);
  for (int a = 0; a < grid; ++a) {
    for (int b = 0; b < grid; ++b)
      lines[a].push_back(along == Along::Rows ? a * grid + b : b * grid + a);
  }
  return lines;
}

bool AttributeRule(RuleKind kind, int attribute, int modulus, bool sameStep, int grid, Along along,
                   const std::vector<Values>& cells) {
  auto value = [&](int cell) { return cells[cell][attribute]; };
  const auto lines = Lines(grid, along);
  switch (kind) {
    case RuleKind::Constant:
      return std::all_of(lines.begin(), lines.end(), [&](const auto& line) {
        return std::all_of(line.begin(), line.end(),
                           [&](int c) { return value(c) == value(line.front()); });
      });
    case RuleKind::Progression: {
      std::set<int> steps;
      for (const auto& line : lines) {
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
      for (int c : lines.front()) first.insert(value(c));
      if (std::set<int>(first.begin(), first.end()).size() != lines.front().size()) return false;
      return std::all_of(lines.begin(), lines.end(), [&](const auto& line) {
        std::multiset<int> held;
        for (int c : line) held.insert(value(c));
        return held == first;
      });
    }
    case RuleKind::Analogy:
      if (grid != 2) return false;
      return Modulo(value(3) - value(2) - value(1) + value(0), modulus) == 0;
    default:
      return false;
  }
}

bool SetRule(RuleKind kind, int grid, Along along, const std::vector<Values>& cells) {
  if (grid != 3) return false;
  const std::size_t elements = cells.front().size();
  for (const auto& line : Lines(grid, along)) {
    for (std::size_t e = 0; e < elements; ++e) {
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

bool IsSetRule(RuleKind kind) {
  return kind == RuleKind::Addition || kind == RuleKind::Subtraction ||
         kind == RuleKind::Intersection || kind == RuleKind::ExclusiveUnion ||
         kind == RuleKind::Distribution2;
}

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
    if (grid == 3) {
      catalogue.push_back({RuleKind::Progression, attribute, along, modulus});
      catalogue.push_back({RuleKind::Distribution3, attribute, along, modulus});
    }
  }
  if (grid == 2) catalogue.push_back({RuleKind::Analogy, attribute, Along::Rows, modulus});
  return catalogue;
}

// The catalogue's attribute rules are read leniently: a progression may have its own step in
// each line, as a participant may see it.
bool CatalogueHolds(const Rule& rule, int grid, const std::vector<Values>& cells) {
  if (IsSetRule(rule.kind)) return SetRule(rule.kind, grid, rule.along, cells);
  return AttributeRule(rule.kind, rule.attribute, rule.modulus, false, grid, rule.along, cells);
}

}  // namespace

std::vector<Values> Completed(const ItemModel& model, const Values& candidate) {
  std::vector<Values> cells = model.cells;
  cells.back() = candidate;
  return cells;
}

bool Holds(const Rule& rule, int grid, const std::vector<Values>& cells) {
  if (rule.kind == RuleKind::Continuation) return false;  // needs the panel; see below
  if (IsSetRule(rule.kind)) return SetRule(rule.kind, grid, rule.along, cells);
  return AttributeRule(rule.kind, rule.attribute, rule.modulus, true, grid, rule.along, cells);
}

std::vector<int> SatisfyingOptions(const ItemModel& model) {
  std::vector<int> satisfying;
  for (std::size_t k = 0; k < model.options.size(); ++k) {
    const Values& option = model.options[k];
    bool all = !model.rules.empty();
    for (const Rule& rule : model.rules) {
      const bool ok = rule.kind == RuleKind::Continuation
                          ? model.grid == 1 && option == model.cells.front()
                          : Holds(rule, model.grid, Completed(model, option));
      all = all && ok;
    }
    if (all) satisfying.push_back(static_cast<int>(k) + 1);
  }
  return satisfying;
}

std::vector<int> DefensibleOptions(const ItemModel& model) {
  std::vector<int> defensible;
  if (model.grid == 1) return SatisfyingOptions(model);  // a pattern has one reading
  const bool sets = std::any_of(model.rules.begin(), model.rules.end(),
                                [](const Rule& r) { return IsSetRule(r.kind); });
  for (std::size_t k = 0; k < model.options.size(); ++k) {
    const Values& option = model.options[k];
    const std::vector<Values> cells = Completed(model, option);
    bool allowed = true;
    if (sets) {
      allowed = false;
      for (RuleKind kind : {RuleKind::Addition, RuleKind::Subtraction, RuleKind::Intersection,
                            RuleKind::ExclusiveUnion, RuleKind::Distribution2}) {
        for (Along along : {Along::Rows, Along::Columns}) {
          allowed = allowed || SetRule(kind, model.grid, along, cells);
        }
      }
      // Whole cells read as values: the same in each line, or the same three in each line.
      for (Along along : {Along::Rows, Along::Columns}) {
        std::vector<Values> whole;
        std::vector<Values> seen;
        for (const Values& c : cells) {
          auto it = std::find(seen.begin(), seen.end(), c);
          if (it == seen.end()) {
            seen.push_back(c);
            it = seen.end() - 1;
          }
          whole.push_back({static_cast<int>(it - seen.begin())});
        }
        allowed = allowed ||
                  AttributeRule(RuleKind::Constant, 0, 0, false, model.grid, along, whole) ||
                  AttributeRule(RuleKind::Distribution3, 0, 0, false, model.grid, along, whole);
      }
    } else {
      for (std::size_t a = 0; a < model.attributes.size() && allowed; ++a) {
        const int attribute = static_cast<int>(a);
        bool fits = false;
        for (const Rule& rule :
             AttributeCatalogue(model.grid, attribute, ModulusOf(model, attribute))) {
          fits = fits || CatalogueHolds(rule, model.grid, cells);
        }
        allowed = fits;
      }
    }
    if (allowed) defensible.push_back(static_cast<int>(k) + 1);
  }
  return defensible;
}

}  // namespace peklar::itemgen
