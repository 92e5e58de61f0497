#pragma once

#include <string>
#include <vector>

// The 30 age groups of the norms file, lines 3 to 32, as the program's NormsRow chooses them.
namespace peklar::norms {

struct AgeGroup {
  int line;
  int lowest;         // decimal age in hundredths, inclusive; the first group has no lower end
  int highest;        // inclusive; the last group has no upper end
  double typicalAge;  // where the model is evaluated for the group
  std::string label;  // positions 1-8 of the line: "6-6.5" is 6.00 up to 6.49
};

constexpr int kNoEnd = -1;

const std::vector<AgeGroup>& AgeGroups();

}  // namespace peklar::norms
