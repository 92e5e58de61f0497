#pragma once

#include <array>
#include <string>
#include <vector>

// The text of a norms file: a title line, a column header, and one line per age group with
// its label in positions 1-8 and the anchors S1-S7 as two-character fields at positions 10,
// 13, ..., 28; CR LF line ends.
namespace peklar::norms {

using Anchors = std::array<int, 7>;  // S1 to S7, raw scores 0-60

constexpr std::array<int, 7> kPercentiles{5, 10, 25, 50, 75, 90, 95};

// `anchors` holds lines 3 to 32 in order.
std::string NormsFileText(const std::string& title, const std::vector<Anchors>& anchors);

// Strictly rising from S1 to S7, and each within 0-60.
bool Rising(const Anchors& anchors);

}  // namespace peklar::norms
