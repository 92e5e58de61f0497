// peklar-norms-model: writes the norms file from the model of NormsModel.h.
//
//   peklar-norms-model OUTPUT         the norms file (data/PERCENT.DAT is this file)
//   peklar-norms-model --markdown     the anchors of every age group as a Markdown table

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/norms/AgeGroups.h"
#include "tools/norms/NormsFileText.h"
#include "tools/norms/NormsModel.h"

namespace {

using namespace peklar::norms;

constexpr const char* kTitle =
    "PEKLAR norms: illustrative model, not from real participants (tools/norms)";
// Far above the last-bit errors of exp and log, so every library rounds the same way.
constexpr double kSafeMargin = 1e-6;

std::string Markdown(const std::vector<Anchors>& anchors) {
  std::string text =
      "| line | age group | typical age | median | S1 (5) | S2 (10) | S3 (25) | S4 (50) | "
      "S5 (75) | S6 (90) | S7 (95) |\n|---|---|---|---|---|---|---|---|---|---|---|\n";
  const std::vector<AgeGroup>& groups = AgeGroups();
  for (std::size_t g = 0; g < groups.size(); ++g) {
    char head[96];
    std::snprintf(head, sizeof head, "| %d | %s | %.2f | %.1f |", groups[g].line,
                  groups[g].label.c_str(), groups[g].typicalAge, ModelMedian(groups[g].typicalAge));
    text += head;
    for (int value : anchors[g]) text += " " + std::to_string(value) + " |";
    text += "\n";
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: peklar-norms-model OUTPUT | --markdown\n";
    return 2;
  }
  std::vector<Anchors> anchors;
  for (const AgeGroup& group : AgeGroups()) {
    anchors.push_back(ModelAnchors(group.typicalAge));
    if (!Rising(anchors.back())) {
      std::cerr << "the model's anchors do not rise for the age group " << group.label << "\n";
      return 1;
    }
  }
  if (ClosestToRoundingBoundary() < kSafeMargin) {
    std::cerr << "an anchor lies too close to a rounding boundary to be reproducible\n";
    return 1;
  }
  const std::string argument = argv[1];
  if (argument == "--markdown") {
    std::cout << Markdown(anchors);
    return 0;
  }
  std::ofstream out(argument, std::ios::binary);
  out << NormsFileText(kTitle, anchors);
  out.close();
  if (!out) {
    std::cerr << "cannot write " << argument << "\n";
    return 1;
  }
  return 0;
}
