#include "tools/norms/AgeGroups.h"

#include <cstdio>

namespace peklar::norms {

namespace {

std::string Format(const char* format, double a, double b) {
  char text[32];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

std::vector<AgeGroup> MakeGroups() {
  std::vector<AgeGroup> groups;
  // Every age below 6.00 shares line 3; the norms are meant for the half year from 5.50.
  groups.push_back({3, kNoEnd, 599, 5.75, "<6"});
  // Half years from 6.00-6.49 (line 4) to 16.50-16.99 (line 25).
  for (int line = 4; line <= 25; ++line) {
    const int lowest = (line + 8) * 50;
    groups.push_back({line, lowest, lowest + 49, lowest / 100.0 + 0.25,
                      Format("%g-%g", lowest / 100.0, (lowest + 50) / 100.0)});
  }
  groups.push_back({26, 1700, 1999, 18.5, "17-20"});
  // Decades from 20.00-29.99 (line 27) to 60.00-69.99 (line 31).
  for (int line = 27; line <= 31; ++line) {
    const int lowest = (line - 25) * 1000;
    groups.push_back({line, lowest, lowest + 999, lowest / 100.0 + 5,
                      Format("%g-%g", lowest / 100.0, lowest / 100.0 + 10)});
  }
  groups.push_back({32, 7000, kNoEnd, 75.0, "70+"});
  return groups;
}

}  // namespace

const std::vector<AgeGroup>& AgeGroups() {
  static const std::vector<AgeGroup> groups = MakeGroups();
  return groups;
}

}  // namespace peklar::norms
