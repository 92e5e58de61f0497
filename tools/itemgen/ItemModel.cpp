/*
 * Puts a rule into words and answers small questions about rules, attributes and item numbers.
 * RuleText builds its phrase from KindText, then adds the attribute, the stroke count and the
 * direction where each applies.
 */
#include "tools/itemgen/ItemModel.h"

namespace peklar::itemgen {

namespace {

std::string KindText(RuleKind kind) {
  switch (kind) {
    case RuleKind::Constant:
      return "constant";
    case RuleKind::Progression:
      return "progression";
    case RuleKind::Distribution3:
      return "distribution of three";
    case RuleKind::Analogy:
      return "analogy";
    case RuleKind::Addition:
      return "addition";
    case RuleKind::Subtraction:
      return "subtraction";
    case RuleKind::Intersection:
      return "intersection";
    case RuleKind::ExclusiveUnion:
      return "exclusive union";
    case RuleKind::Distribution2:
      return "distribution of two";
    case RuleKind::Continuation:
      return "continuation";
  }
  return "?";
}

}  // namespace

std::string RuleText(const ItemModel& model, const Rule& rule) {
  std::string text = KindText(rule.kind);
  // Set rules carry -1 here and so name no attribute.
  if (rule.attribute >= 0 && rule.attribute < static_cast<int>(model.attributes.size())) {
    text += " of " + model.attributes[static_cast<std::size_t>(rule.attribute)];
  }
  // An empty list means the rule governs all the elements, so no count is given.
  if (IsSetRule(rule.kind) && !rule.elements.empty()) {
    text += " of the " + std::to_string(rule.elements.size()) + " strokes";
  }
  // Only a 3 x 3 matrix states a direction.
  if (model.grid == 3) text += rule.along == Along::Rows ? " along rows" : " down columns";
  return text;
}

bool IsSetRule(RuleKind kind) {
  return kind == RuleKind::Addition || kind == RuleKind::Subtraction ||
         kind == RuleKind::Intersection || kind == RuleKind::ExclusiveUnion ||
         kind == RuleKind::Distribution2;
}

AttributeKind KindOf(const ItemModel& model, int attribute) {
  // Kinds may be fewer than the attributes; one without an entry counts as Other.
  return attribute >= 0 && attribute < static_cast<int>(model.kinds.size())
             ? model.kinds[static_cast<std::size_t>(attribute)]
             : AttributeKind::Other;
}

std::string SetName(int item) {
  // Taking 1 off first keeps item 12 in set A (11 / 12 = 0), while 13 starts B and 60 falls in E.
  return std::string(1, static_cast<char>('A' + (item - 1) / 12));
}

int NumberInSet(int item) {
  // Item 12 gives 11 % 12 + 1 = 12 rather than 0, and item 13 starts again at 1.
  return (item - 1) % 12 + 1;
}

}  // namespace peklar::itemgen
