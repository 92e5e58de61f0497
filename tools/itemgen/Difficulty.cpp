#include "tools/itemgen/Difficulty.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace peklar::itemgen {

namespace {

// Per attribute that changes in the matrix, by how hard the change is to see: a shape, a size
// or a number at a glance; a place, a line, a figure held inside or a stroke of figure
// arithmetic once looked for; a turn or a mirror only when compared.
double Load(AttributeKind kind) {
  switch (kind) {
    case AttributeKind::Turn:
    case AttributeKind::Mirror:
      return 0.5;
    case AttributeKind::Position:
    case AttributeKind::Line:
    case AttributeKind::Inner:
    case AttributeKind::Element:
      return 0.375;
    default:
      return 0.25;
  }
}
constexpr double kOverlap = 0.5;
constexpr double kFurtherRule = 0.5;       // every rule beyond the hardest
constexpr double kFurtherConstant = 0.25;  // a value kept along a line, beyond the hardest rule
constexpr double kCrowding = 0.1;          // per figure a shown cell holds, on average
constexpr double kInk = 4;                 // per share of a shown cell (or of the panel) in ink

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g",
                static_cast<double>(static_cast<long>(v * 100 + 0.5)) / 100);
  return text;
}

bool Varies(const ItemModel& m, int attribute) {
  std::set<int> values;
  for (const Values& c : m.cells) values.insert(c[static_cast<std::size_t>(attribute)]);
  return values.size() > 1;
}

// Whether attribute b's value follows from attribute a's in every cell and back.
bool Lockstep(const ItemModel& m, int a, int b) {
  std::map<int, int> forward, backward;
  const auto i = static_cast<std::size_t>(a), j = static_cast<std::size_t>(b);
  for (const Values& c : m.cells) {
    auto [f, fNew] = forward.insert({c[i], c[j]});
    auto [g, gNew] = backward.insert({c[j], c[i]});
    if ((!fNew && f->second != c[j]) || (!gNew && g->second != c[i])) return false;
  }
  return true;
}

struct Token {
  double weight;
  std::string what;
};

}  // namespace

double RuleWeight(RuleKind kind) {
  switch (kind) {
    case RuleKind::Constant:
      return 0.5;
    case RuleKind::Continuation:
      return 1;
    case RuleKind::Analogy:
      return 2;
    case RuleKind::Progression:
      return 4;
    case RuleKind::Distribution3:
      return 6;
    case RuleKind::Addition:
    case RuleKind::Subtraction:
      return 8;
    case RuleKind::Intersection:
    case RuleKind::ExclusiveUnion:
      return 9;
    case RuleKind::Distribution2:
      return 10;
  }
  return 0;
}

Difficulty DesignedDifficulty(const ItemModel& m) {
  Difficulty d;
  auto add = [&](double weight, const std::string& why) {
    if (weight == 0) return;
    d.score += weight;
    d.reasons += (d.reasons.empty() ? "" : " + ") + why + " " + Number(weight);
  };
  if (m.grid == 1) {
    add(RuleWeight(RuleKind::Continuation), "continuation");
    add(0.25 * m.texture, "pattern");
    add(0.5 * m.pieceSubtlety, "wrong pieces alike");
    add(kInk * m.ink, "ink");
    d.score = static_cast<double>(static_cast<long>(d.score * 100 + 0.5)) / 100;
    return d;
  }
  std::vector<Token> tokens;
  std::set<int> governed;
  int changing = 0;
  double load = 0;
  for (std::size_t a = 0; a < m.attributes.size(); ++a) {
    if (!Varies(m, static_cast<int>(a))) continue;
    ++changing;
    load += Load(KindOf(m, static_cast<int>(a)));
  }
  for (const Rule& r : m.rules) {
    if (IsSetRule(r.kind)) {
      tokens.push_back({RuleWeight(r.kind), RuleText(m, r)});
      continue;
    }
    if (!Varies(m, r.attribute)) continue;  // a value kept everywhere is no rule to find
    if (governed.count(r.attribute)) {
      tokens.push_back({RuleWeight(r.kind), RuleText(m, r) + " (again)"});
      continue;
    }
    bool lockstep = false;
    for (int g : governed) lockstep = lockstep || Lockstep(m, g, r.attribute);
    governed.insert(r.attribute);
    // An attribute that changes only with another is no new rule to find: it weighs as a
    // constant does.
    tokens.push_back(lockstep
                         ? Token{RuleWeight(RuleKind::Constant), RuleText(m, r) + " (with another)"}
                         : Token{RuleWeight(r.kind), RuleText(m, r)});
  }
  std::stable_sort(tokens.begin(), tokens.end(),
                   [](const Token& a, const Token& b) { return a.weight > b.weight; });
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const bool constant = tokens[i].weight <= RuleWeight(RuleKind::Constant);
    add(i == 0 ? tokens[i].weight : constant ? kFurtherConstant : kFurtherRule, tokens[i].what);
  }
  add(load, std::to_string(changing) + " changing");
  add(m.overlap ? kOverlap : 0, "overlap");
  add(kCrowding * m.crowding, "figures");
  add(kInk * m.ink, "ink");
  // Two decimals are what the docs show; the score is kept at that precision.
  d.score = static_cast<double>(static_cast<long>(d.score * 100 + 0.5)) / 100;
  return d;
}

}  // namespace peklar::itemgen
