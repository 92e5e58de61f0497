/*
 * Lays out anchors as the fixed-column text of a norms file. NormsFileText matches them to the age
 * groups by index alone, so both lists must share one order. It lets equal or falling anchors
 * through; only Rising refuses those.
 */
#include "tools/norms/NormsFileText.h"

#include <cstdio>
#include <stdexcept>

#include "tools/norms/AgeGroups.h"

namespace peklar::norms {

namespace {

constexpr std::size_t kLabelWidth = 9;  // positions 1-9; the label leaves position 9 blank

std::string Fields(const std::array<int, 7>& values) {
  std::string text;
  for (std::size_t k = 0; k < values.size(); ++k) {
    char field[8];
    // A third digit would push the later fields out of their columns, so values must stay below
    // 100.
    std::snprintf(field, sizeof field, "%2d", values[k]);
    if (k > 0) text += ' ';
    text += field;
  }
  return text;
}

// resize pads a short label and cuts a long one to 8 characters, so the fields start at position
// 10: "<6" gets six blanks, then the separator.
std::string Labelled(std::string label, const std::string& fields) {
  label.resize(kLabelWidth - 1, ' ');
  return label + " " + fields + "\r\n";
}

}  // namespace

std::string NormsFileText(const std::string& title, const std::vector<Anchors>& anchors) {
  const std::vector<AgeGroup>& groups = AgeGroups();
  if (anchors.size() != groups.size()) throw std::invalid_argument("one line per age group");
  std::string text = title + "\r\n" + Labelled("Age", Fields(kPercentiles));
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (int value : anchors[g]) {
      if (value < 0 || value > 60) throw std::invalid_argument("an anchor outside 0-60");
    }
    text += Labelled(groups[g].label, Fields(anchors[g]));
  }
  return text;
}

bool Rising(const Anchors& anchors) {
  for (std::size_t k = 0; k < anchors.size(); ++k) {
    if (anchors[k] < 0 || anchors[k] > 60) return false;
    if (k > 0 && anchors[k] <= anchors[k - 1]) return false;
  }
  return true;
}

}  // namespace peklar::norms
