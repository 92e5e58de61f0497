#include "tools/itemgen/ItemDoc.h"

#include <cstdio>

#include "tools/itemgen/FigureFile.h"
#include "tools/itemgen/ItemChecks.h"

namespace peklar::itemgen {

namespace {

constexpr const char* kSetTitles[] = {
    "Set A (items 1-12, six options): continuous patterns",
    "Set B (items 13-24, six options): 2 x 2 analogies",
    "Set C (items 25-36, eight options): progressions",
    "Set D (items 37-48, eight options): distributions of three values",
    "Set E (items 49-60, eight options): figure arithmetic on strokes",
};

std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Rules(const ItemModel& m) {
  std::string text;
  for (const Rule& r : m.rules) text += (text.empty() ? "" : "; ") + RuleText(m, r);
  return text;
}

std::string Options(const ItemModel& m) {
  std::string text;
  for (std::size_t k = 0; k < m.optionNotes.size(); ++k) {
    text += (k ? "; " : "") + std::to_string(k + 1) + ": " + m.optionNotes[k];
  }
  return text;
}

}  // namespace

std::string ItemsMarkdown(const std::vector<Item>& bank) {
  const Audit audit = OptionsOnlyAudit(bank);
  std::string md;
  md += "# The item bank\n\n";
  md += "<!-- Written by tools/itemgen (itemdoc); regenerate it, do not edit it by hand. -->\n\n";
  md +=
      "The 60 items are the project's own. Each is built by `tools/itemgen` from an explicit rule "
      "model: every matrix cell and every option is a list of attribute values (for set A the "
      "parameters of a line pattern, for set E the strokes a cell holds), the rules say how the "
      "values run along the rows and down the columns, and the pictures are drawn from the "
      "values. `itemgen DIRECTORY` writes the figure files (`data/A1.FIG` ... `data/E12.FIG` "
      "are its output, reproduced byte for byte by a CTest test); `itemcheck DIRECTORY` checks "
      "them and prints a report; `itemsheets DATA OUT` draws the contact sheets, which the build "
      "writes to `itemsheets/items-A.png` ... `items-E.png` (and one enlarged picture per item) "
      "in the build tree.\n\n";
  md += "## Geometry\n\n";
  md +=
      "Figures are lines only, in one colour, on the white matrix area and option boxes. Six-"
      "option items (1-24) draw 114 x 61-pixel cells, eight-option items (25-60) 76 x 41; the "
      "matrix cells line up with the layout's answer cell ((177, 148) or (219, 170)), 16 and 10 "
      "pixels apart in the 2 x 2 matrices, 18 and 8 pixels apart in the 3 x 3 ones. Every cell and "
      "every option is drawn with its outline, and its content keeps " +
      std::to_string(kOutlineClearance) +
      " pixels clear of it, so the option that the program copies into the answer cell completes "
      "the grid. A set A pattern fills the panel (18, 65)-(307, 216) with the answer cell cut out "
      "of it; lines are cut at the cell's edge pixel by pixel, so that the right patch continues "
      "every line exactly. Points are worked out in screen pixels and written in the figure unit "
      "that lands on each, every one checked against the program's formula.\n\n";
  md += "## Options\n\n";
  md +=
      "The options are a factorial design. An eight-option item has three factors (a rule, or a "
      "value that stays the same), each applied right or wrong: the eight options are the eight "
      "combinations, one of them the answer. A six-option item has two factors: the four "
      "combinations (which hold copies of the neighbouring cells), and two options that give the "
      "first factor a third value, with the second factor right and wrong. Every value of an "
      "attribute therefore appears in equally many options, and no option is the most typical "
      "one. Record 1 names the answer's sub-picture; the answer takes every position equally "
      "often over each layout's items (the program shuffles the options on the screen "
      "anyway).\n\n";
  md += "## Checks\n\n";
  md +=
      "The generator refuses an item that fails any check, naming it, and writes no file at all "
      "unless every item passes (it writes into a directory inside the target and moves the "
      "files into place). Every file decodes; record 1 names an option; each sub-picture is "
      "selected once; every point lies in its box or cell and the matrix draws nothing in the "
      "answer cell; the file draws exactly the model's pictures; exactly one option keeps every "
      "rule of the item, and no other option is allowed by any other reading of the matrix (the "
      "catalogue of constant, progression and distribution rules along rows or columns, the "
      "analogy, and every set rule, tried against the cells shown); drawn by the program's own "
      "`DrawItem` on the virtual host, every two options differ in at least " +
      std::to_string(kMinOptionDifference) +
      " pixels, and the answer's box copied into the answer cell gives the model's completed "
      "matrix pixel for pixel.\n\n";
  md += "## Options-only audit\n\n";
  md +=
      "Choosing in every item the option whose values agree most with the other options' (ties "
      "shared out evenly) picks the answer at a rate of " +
      Fixed(audit.rate, 4) + " over the bank, against " + Fixed(audit.chance, 4) +
      " for guessing (1/6 for sets A and B, 1/8 for C to E); the checks allow at most " +
      Fixed(audit.chance + kAuditMargin, 4) +
      ". With the options' pixels as their features (the option nearest to all others) the rate "
      "is " +
      Fixed(audit.pixelRate, 4) + ".\n\n";
  md += "## Items\n\n";
  md +=
      "Difficulty rises within each set with the number of rules, the kind of rule (constant, "
      "progression, addition and subtraction, distribution of three, exclusive union, "
      "distribution of two) and the load (more elements, overlap). Options are listed in file "
      "order with what each gets wrong.\n";
  for (int set = 0; set < 5; ++set) {
    md += "\n### " + std::string(kSetTitles[set]) + "\n\n";
    md += "| Item | File | Content | Rules | Answer | Design of the options | Options |\n";
    md += "|---|---|---|---|---|---|---|\n";
    for (const Item& item : bank) {
      const ItemModel& m = item.model;
      if ((m.number - 1) / 12 != set) continue;
      md += "| " + std::to_string(m.number) + " | " + FigureFileName(m.number) + " | " + m.title +
            " | " + Rules(m) + " | " + std::to_string(m.answer) + " | " + m.distractors + " | " +
            Options(m) + " |\n";
    }
  }
  return md;
}

}  // namespace peklar::itemgen
