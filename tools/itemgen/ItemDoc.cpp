#include "tools/itemgen/ItemDoc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "tools/itemgen/Difficulty.h"
#include "tools/itemgen/FigureFile.h"
#include "tools/itemgen/ItemChecks.h"
#include "tools/itemgen/ItemFeatures.h"
#include "tools/itemgen/Legibility.h"

namespace peklar::itemgen {

namespace {

// "name weight, name weight, ..." with each kind's weight as DesignedDifficulty counts it.
std::string Weights(std::initializer_list<std::pair<const char*, RuleKind>> kinds) {
  std::string text;
  for (const auto& [name, kind] : kinds) {
    char weight[16];
    std::snprintf(weight, sizeof weight, "%g", RuleWeight(kind));
    text += (text.empty() ? "" : ", ") + std::string(name) + " " + weight;
  }
  return text;
}

constexpr const char* kSetTitles[] = {
    "Set A (items 1-12, six options): continuous patterns",
    "Set B (items 13-24, six options): 2 x 2 analogies",
    "Set C (items 25-36, eight options): progressions with values kept along a line",
    "Set D (items 37-48, eight options): distributions of three values with other rules",
    "Set E (items 49-60, eight options): figure arithmetic with other rules",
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

std::string Counts(const std::vector<long>& counts) {
  std::string text;
  for (std::size_t k = 1; k < counts.size(); ++k) text += " | " + std::to_string(counts[k]);
  return text;
}

// The least step of a wrong piece in the repeats of the first patterns of the bank that
// repeat in one and in two directions.
std::string RepeatFloors(const std::vector<Item>& bank) {
  std::string text;
  for (std::size_t directions : {1u, 2u}) {
    const auto item = std::find_if(bank.begin(), bank.end(), [&](const Item& i) {
      return i.model.grid == 1 && i.model.repeats.size() == directions;
    });
    if (item == bank.end()) continue;
    const ItemModel& m = item->model;
    text += std::string(text.empty() ? "" : "; ") + "in item " + std::to_string(m.number) + ", " +
            m.title + ", a piece is at least ";
    for (std::size_t k = 0; k < m.repeats.size(); ++k) {
      const Repeat& r = m.repeats[k];
      text += std::string(k ? " or " : "") +
              std::to_string(static_cast<int>(std::ceil(PieceStepFloor(r)))) + " pixels " +
              (r.axis == Axis::Across ? "across" : "down") + " off a period of " +
              std::to_string(r.period);
    }
  }
  return text;
}

}  // namespace

namespace {

FeatureTable ModelTable(const Item& item) {
  const ItemModel& m = item.model;
  const LayoutShape& shape = Shape(m.layout);
  const MatrixPixels matrix = MatrixPixelsOf(m, item.matrix.strokes);
  std::vector<Bitmap> options;
  for (const Picture& p : item.options)
    options.push_back(Rasterize(p, shape.cellWidth, shape.cellHeight));
  return FeatureTableOf(m, matrix, options, m.options);
}

}  // namespace

Shares ModelShares(const Item& item) {
  const FeatureTable table = ModelTable(item);
  std::vector<int> all(table.options.size());
  for (std::size_t k = 0; k < all.size(); ++k) all[k] = static_cast<int>(k);
  return KeyShares(table, all, item.model.answer - 1);
}

std::vector<Shares> ModelPlacements(const Item& item) {
  return SharesAtEveryPlacement(ModelTable(item));
}

std::string DrawnDifficultyTable(const std::vector<Item>& bank) {
  std::string md =
      "| Set | Items' difficulty | Mean of three drawn: least | greatest | standard deviation | "
      "Mean spread in a draw |\n|---|---|---|---|---|---|\n";
  for (int set = 0; set < 5; ++set) {
    std::vector<double> d;
    for (const Item& item : bank) {
      if ((item.model.number - 1) / 12 == set) d.push_back(item.model.difficulty.score);
    }
    if (d.size() != 12) continue;
    double least = 1e9, most = -1e9, sum = 0, squares = 0, spread = 0;
    int draws = 0;
    for (std::size_t a = 0; a < 12; ++a) {
      for (std::size_t b = a + 1; b < 12; ++b) {
        for (std::size_t c = b + 1; c < 12; ++c) {
          const double mean = (d[a] + d[b] + d[c]) / 3;
          least = std::min(least, mean);
          most = std::max(most, mean);
          sum += mean;
          squares += mean * mean;
          spread += std::max({d[a], d[b], d[c]}) - std::min({d[a], d[b], d[c]});
          ++draws;
        }
      }
    }
    const double m = sum / draws;
    // The items of a set are numbered by how hard they look, so the first and the last are not
    // always the easiest and the hardest by design: the range is the set's least to its greatest.
    const auto [lowest, highest] = std::minmax_element(d.begin(), d.end());
    md += std::string("| ") + static_cast<char>('A' + set) + " | " + Fixed(*lowest, 2) + " to " +
          Fixed(*highest, 2) + " | " + Fixed(least, 2) + " | " + Fixed(most, 2) + " | " +
          Fixed(std::sqrt(squares / draws - m * m), 2) + " | " + Fixed(spread / draws, 2) + " |\n";
  }
  return md;
}

namespace {

std::string RateCell(const FeatureSetRate& r) {
  char text[80];
  std::snprintf(text, sizeof text, "%.3f (%.2fx, p %.2g)", r.rate, r.rate / r.chance, r.p);
  return text;
}

std::string SetHeader(const std::string& first, std::size_t sets) {
  std::string md = "| " + first + " |", rule = "|---|";
  for (std::size_t s = 0; s < sets; ++s) {
    md += std::string(" Set ") + static_cast<char>('A' + s) + " |";
    rule += "---|";
  }
  return md + "\n" + rule + "\n";
}

}  // namespace

std::string FeatureAuditTable(const FeatureAudit& audit) {
  if (audit.picks.empty()) return "";
  std::string md = SetHeader("Feature, pick", audit.picks.front().front().size());
  for (std::size_t f = 0; f < audit.picks.size(); ++f) {
    for (std::size_t p = 0; p < kPicks.size(); ++p) {
      md += std::string("| ") + FeatureName(static_cast<Feature>(f)) + ", " + PickName(kPicks[p]) +
            " |";
      for (const FeatureSetRate& r : audit.picks[f][p])
        md += " " + RateCell(r) + (r.exempt ? " *" : "") + " |";
      md += "\n";
    }
  }
  return md;
}

std::string LearnerTable(const FeatureAudit& audit) {
  if (audit.learners.empty()) return "";
  std::string md = SetHeader("Learner (set held out)", audit.learners.front().sets.size());
  for (const LearnerRate& l : audit.learners) {
    md += "| " + l.learner + " |";
    for (const FeatureSetRate& r : l.sets) md += " " + RateCell(r) + " |";
    md += "\n";
  }
  if (!audit.dropExtremes.empty()) {
    md += "| drop the options alone at an extreme, guess among the rest |";
    for (const FeatureSetRate& r : audit.dropExtremes) md += " " + RateCell(r) + " |";
    md += "\n";
  }
  return md;
}

std::string AuditTable(const BankAudit& audit) {
  std::string md = "| Strategy |";
  std::string rule = "|---|";
  for (const SetAudit& s : audit.sets) {
    md += std::string(" Set ") + s.set + " |";
    rule += "---|";
  }
  md += "\n" + rule + "\n| guessing |";
  for (const SetAudit& s : audit.sets) md += " " + Fixed(s.chance, 3) + " |";
  md += "\n";
  for (Strategy strategy : kStrategies) {
    const auto i = static_cast<std::size_t>(strategy);
    md += std::string("| ") + StrategyName(strategy) +
          (LooksOnlyAtOptions(strategy) ? " (options only)" : "") + " |";
    for (const SetAudit& s : audit.sets) {
      char p[24];
      std::snprintf(p, sizeof p, "%.2g", s.p[i]);
      md += " " + Fixed(s.rate[i], 3) + " (" + Fixed(s.rate[i] / s.chance, 2) + "x, p " + p + ")" +
            (s.set == 'A' && ExemptForPatterns(strategy) ? " *" : "") + " |";
    }
    md += "\n";
  }
  return md;
}

std::string ItemsMarkdown(const std::vector<Item>& bank, const PositionCounts& positions,
                          const std::vector<Panel>& panels) {
  std::vector<Shares> shares;
  std::vector<std::vector<Shares>> placements;
  std::vector<int> numbers;
  std::vector<DrawnItem> drawn;
  for (const Item& item : bank) {
    shares.push_back(ModelShares(item));
    placements.push_back(ModelPlacements(item));
    numbers.push_back(item.model.number);
    drawn.push_back(ModelDrawnItem(item));
  }
  const BankAudit audit = SummariseAudit(numbers, shares, placements);
  const FeatureAudit features = AuditFeatures(drawn);
  std::string md;
  md += "# The item bank\n\n";
  md += "<!-- Written by tools/itemgen (itemdoc); regenerate it, do not edit it by hand. -->\n\n";
  md +=
      "The 60 items are the project's own. Each is built by `tools/itemgen` from an explicit rule "
      "model: every matrix cell and every option is a list of attribute values (for set A the "
      "parameters of a line pattern and where a piece of it is taken from, for set E the strokes "
      "a cell holds beside its other attributes), the rules say how the values run along the rows "
      "and down the columns, and the pictures are drawn from the values. `itemgen DIRECTORY` "
      "writes the figure files (`data/A1.FIG` ... `data/E12.FIG` are its output, reproduced byte "
      "for byte by a CTest test); `itemcheck DIRECTORY` checks them and prints a report with the "
      "audit below; `itemsheets DATA OUT` draws the contact sheets from the run-time data, which "
      "the build writes to `itemsheets/` in the build tree: a sheet per set with each item's "
      "answer box, the same in the lightest figure colour, and in `itemsheets/screens/` every "
      "item's whole screen at 1x as a participant sees it, with nothing added (the pictures for "
      "a solver who is not to see the key); `itemdoc FILE` writes this page.\n\n";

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
      "of it; lines are cut at the cell's edge pixel by pixel, so that the right piece continues "
      "every line exactly. Points are worked out in screen pixels and written in the figure unit "
      "that lands on each, every one checked against the program's formula.\n\n";

  md += "## Options\n\n";
  md +=
      "The wrong options are built from the matrix itself. For sets B to E the candidates are "
      "every combination of the values that each attribute shows in the matrix (for set E, the "
      "answer with some of the strokes the matrix shows added or taken away): every value of a "
      "wrong option appears in the matrix, and each wrong option is wrong only in how it "
      "combines them; an attribute that keeps one value all through the matrix keeps it in every "
      "option. For set A the candidates are the pattern with one or two things changed in "
      "kind (another orientation or spacing of its lines, a line or a family of lines missing "
      "or added, zig-zags flattened, rows or figures twice as far apart), each combination of "
      "the changes, so that the wrong pieces differ from one another as well as from the answer "
      "and none is the one the others are made from; and, from item 6 on, pieces of the pattern "
      "itself taken half a repeat out of step, and in the last items pieces with one detail of "
      "the pattern changed. A candidate is left out when "
      "it keeps every rule, when another reading of the matrix allows it, when it is too like "
      "another option to be told apart at this size, or when it does not fit its box. Among the "
      "rest the generator chooses the set of wrong options that keeps to the rules of the bank "
      "(at most " +
      std::to_string(kMaxCopies) +
      " options copy a shown cell, except where the rule makes the answer a copy: "
      "then at least two other options are copies too; at least three options are left once "
      "copies and options with a value shown nowhere are dropped; the answer is never alone the "
      "largest or the smallest in anything that can be counted or ordered: figures, connected "
      "parts, enclosed regions, ink, the width, height and area of its ink and where its ink "
      "lies across and down, values a participant cannot tell apart (a pixel and a half of "
      "place or size, 6 % of ink or area) counting as equal), and that gives every strategy and "
      "every feature "
      "of the audits the least hold on the answer. Record 1 names the answer's sub-picture; the "
      "answer takes every position equally often over each layout's items (the program shuffles "
      "the options on the screen anyway).\n\n";

  md += "## Checks\n\n";
  md +=
      "The generator refuses an item that fails any check, naming it, and writes no file at all "
      "unless every item and the audit of every set pass (it writes into a directory inside the "
      "target and moves the files into place). Every file decodes; record 1 names an option; "
      "each sub-picture is selected once; every point lies in its box or cell and the matrix "
      "draws nothing in the answer cell; the file draws exactly the model's pictures; exactly "
      "one option keeps every rule of the item, and no other option is allowed by any other "
      "reading of the matrix (the catalogue of constant, progression and distribution rules "
      "along rows or columns, the analogy, and every set rule, tried against the cells shown); "
      "in a 2 x 2 analogy of a turn and a mirror, which do not commute, the answer of the other "
      "reading (the row's change applied to the lower cell, or the column's to the right cell) "
      "is not offered; the answer's values and every wrong option's values are the matrix's; "
      "drawn by the program's own `DrawItem` on the virtual host, every two options differ in "
      "at least " +
      std::to_string(kMinOptionDifference) + " pixels, and in at least " +
      std::to_string(kMinTolerantDifference) +
      " beyond a pixel's tolerance (the pixels of each that have no ink of the other within a "
      "pixel, both ways counted), every option drawn is one of the model's, and the answer's box "
      "copied into the answer cell gives the model's completed "
      "matrix pixel for pixel.\n\n";

  md += "## Legibility\n\n";
  md +=
      "The pixels of the screen are 1.37 times taller than wide, and the program draws each item "
      "in one of eight colours, the lightest of which (light magenta and light red) stand out "
      "least from the white boxes. So no answer rests on a detail that a light colour loses: two "
      "pictures of an item that differ only in the size of their figures differ by at least " +
      std::to_string(kMinSizeStep) +
      " pixels both in width and in height; no two pictures differ only in dashed against "
      "dotted line (the bank draws no dotted lines); no two parallel strokes of a picture run "
      "closer than " +
      Fixed(kMinParallelGap, 0) +
      " pixels, centre to centre, so that two lines never merge into one; two options never "
      "differ only where a line has moved by a pixel; in set A every wrong piece of the pattern "
      "is another pattern or half a repeat out of step with the answer; and in set E, where wrong "
      "options add or take away strokes, the answer is not the option of median ink more often "
      "than by chance. The checks measure all of this on the pictures.\n\n"
      "Set A's rule reads each pattern by how it repeats: a period across or down for each "
      "family of its lines or figures, and, for slanted lines or for rows each moved on from the "
      "row before, how far a shift the other way carries that phase along (counted in whole rows "
      "of the pattern; a shift halfway between two rows counts as the one nearer in step). The "
      "check first confirms on the matrix's pixels that the shifts these repeats keep in step are "
      "exactly the shifts that leave the pattern unchanged (up to one cell's width across and "
      "height down, leaving out a margin of " +
      std::to_string(kRepeatMargin) +
      " pixels along the panel's frame, which a pattern's figures keep clear of). Then every wrong "
      "piece, taken from the pattern elsewhere, must have its shift from the answer's place, "
      "taken modulo the period, reach at least the larger of " +
      std::to_string(kMinPieceStep) + " pixels and " + Fixed(100 * kMinPieceShare, 0) +
      " % of the period in at least one repeat, so that its lines clearly fail to continue "
      "across the edges of the answer cell (" +
      RepeatFloors(bank) +
      "; a slanted line meets the cell's edge at least that far from where it should), which "
      "for every repeat is half its period: no piece is nearly in step. A piece of another "
      "pattern, or with one detail of the pattern changed, is taken from the answer's place and "
      "differs in that instead; any two options differ in at least " +
      std::to_string(kMinOptionDifference) +
      " pixels, as in every set. The generator leaves a piece that breaks the rule out of the "
      "candidates, and the checker refuses an item that offers one, or whose repeats are not its "
      "pattern's.\n\n";

  md += "## Audit\n\n";
  md +=
      "Strategies that do no reasoning, applied to the pictures of every item (the same pixels "
      "the program draws), and how often each finds the answer in each set: its mean share of "
      "the answer (a pick among tied options shares out evenly; a strategy that keeps a set of "
      "options guesses among them, and among all when it keeps none), beside the rate of "
      "guessing and as a multiple of it. The options-only strategies look at the options alone: "
      "the option whose values the others share most, the medoid and the odd one out by the "
      "pixel Jaccard distance, the options of median, most and least ink, and the options none "
      "of these picks (what is left to a participant who keeps the answer clear of them all). "
      "The others compare the options with the matrix: dropping the options that copy a shown "
      "cell (in set A, that are found as a piece of the pattern), dropping those that hold " +
      std::string("a ") + std::to_string(kWindowSize) + " x " + std::to_string(kWindowSize) +
      "-pixel pattern found nowhere in the matrix (more than " + Fixed(100 * kForeignShare, 0) +
      " % of their windows unmatched even allowing " + std::to_string(kWindowTolerance) +
      " pixels' difference, so that a figure drawn a pixel further on is not new), both, keeping "
      "only the options found in the matrix, the option nearest to the cells of the answer's row "
      "and column (in set A, to the pattern left of and above the answer cell), and dropping "
      "copies and options with a value the matrix shows nowhere. The data build fails when any "
      "strategy finds the answer at more than " +
      Fixed(kAuditLimit, 1) +
      " times the rate of guessing in any set, and when the median-ink option is the answer "
      "more often than by chance in set E. Beside each rate is its exact one-sided p-value: the "
      "chance that, with every item's answer placed at random among its options, the strategy "
      "would find it as often or more (worked out from the strategy's share with the answer at "
      "each option in turn, item by item, by convolution). Three rates are shown and not held "
      "to the limit (marked *): in set A the matrix is the pattern itself, and the options found "
      "in it, the options holding nothing it lacks and the option nearest to the pattern beside "
      "the answer cell are the piece that continues it: choosing them is completing the "
      "pattern. The options of a set are balanced as a whole: "
      "each item's options are chosen among every choice that keeps to the rules of the bank so "
      "that each strategy's rate over the set comes as near the rate of guessing as it can, "
      "rather than each item keeping its answer clear of every strategy (which would make the "
      "one option no strategy picks the answer).\n\n";
  md += AuditTable(audit) + "\n";

  md += "## General audit\n\n";
  md +=
      "A list of strategies leaves whatever it does not name, so the checker also measures a "
      "broad family of cheap features on the pixels of every option, as the program's "
      "`DrawItem` draws them on the virtual host (here from the model's pictures, which the "
      "checks hold equal to the drawn ones): ink; connected parts; figures (ink within 4 "
      "pixels one figure); enclosed regions; stroke ends; the width, height and area of the "
      "ink's box; its centroid across and down; its symmetry left to right and top to bottom; "
      "its mean pixel distance and its Jaccard distance from the other options, its distance "
      "from their majority picture and of its row and column profiles from theirs; its "
      "Jaccard distance from the nearest shown cell and from all of them, from the cells left "
      "of and above the answer cell, and of its profiles from theirs (rows against the cell to "
      "the left, columns against the cell above); its ink and its figures against the shown "
      "cells' mean (for set A the cells are the pieces of the pattern left of, above and above "
      "to the left of the answer cell, and the outlines of grid cells are left out). For each "
      "feature the option of its largest, its smallest and its median value is picked (ties "
      "share the pick), and the table gives the rate at which each pick finds the answer, set "
      "by set, its multiple of the rate of guessing and its exact one-sided p-value (each "
      "item's pick of t tied options finds the answer with chance t over its options, sharing "
      "1/t; the sum over the set is convolved exactly). The data build and the checker fail "
      "when any pick finds the answer at more than " +
      Fixed(kFeatureLimit, 1) +
      " times the rate of guessing in any set, but for the comparisons with the matrix in set A "
      "(marked *), which are the reasoning the pattern asks for.\n\n";
  md += FeatureAuditTable(features) + "\n";
  md +=
      "Two small learners then look for regularities that carry from set to set: a logistic "
      "regression (ridge 0.01, 400 steps of gradient descent from zero) and a decision tree "
      "(depth 3, at least 8 options a leaf), on every feature as a z-score within its item and "
      "its magnitude, trained on the options of four sets (the answer against the rest) and "
      "scored on the fifth, where each picks the option it scores highest. The generator "
      "chooses the options so that neither finds the answers of any held-out set above " +
      Fixed(kFeatureLimit, 1) +
      " times the rate of guessing, and the checker holds them to it.\n\n";
  md += LearnerTable(features) + "\n";

  md += "## A test's draws\n\n";
  md +=
      "Each test draws three items at random from each set, so within a set the rise of "
      "difficulty is kept moderate. Over the 220 draws of three of a set's twelve items, the "
      "mean designed difficulty of a draw, and how far apart the three lie:\n\n";
  md += DrawnDifficultyTable(bank) + "\n";

  md += "## Panel\n\n";
  md +=
      "Reviewers who see only the screens (the 60 whole screens at 1x, one reviewer at 2x as "
      "well, copied under random names in a random order, with no key, no item numbers and "
      "nothing else), each answering every screen by eye first, after a few seconds' look, then "
      "after close study, saying how sure they are and rating its difficulty from 1 to 5. Their "
      "answers are kept in `tools/itemgen/panel.csv` with the digest of the bank they saw; the "
      "answers are scored against the slot in which the screen they saw drew the answer. The "
      "bank must be answered by eye in set A at least 11 times in 12 by each reviewer, the mean "
      "rating must rise from set to set, and it must rank-correlate with the position within "
      "the sets (Spearman's rho at least 0.5, pooled).\n\n";
  const std::string digest = BankDigest(bank);
  auto notes = [](const Panel& panel) {
    std::string text;
    for (const std::string& line : panel.notes) text += line + "\n";
    return text.empty() ? text : text + "\n";
  };
  const Panel* own = nullptr;
  for (const Panel& panel : panels) {
    if (panel.bank == digest && !panel.answers.empty()) own = &panel;
  }
  if (own == nullptr) {
    md += "No panel has answered the screens of this bank (digest " + digest + ") yet.\n\n";
  } else {
    md += "The panel of this bank (digest " + digest + "):\n\n" + notes(*own) + PanelTables(*own) +
          "\n";
  }
  // Panels of earlier banks (a pilot): what they found is why the bank is as it is, but their
  // item numbers are those of the bank they saw.
  for (const Panel& panel : panels) {
    if (&panel == own || panel.answers.empty()) continue;
    md += "### A panel of an earlier bank (digest " +
          (panel.bank.empty() ? std::string("not given") : panel.bank) + ")\n\n" + notes(panel) +
          "Its answers, by the item numbers of the bank it saw:\n\n" + PanelTables(panel) + "\n";
  }

  md += "## Answer positions\n\n";
  md +=
      "Where the answer lands on the screen, over every seed the program gets in a day: the main "
      "sequence seeds the generator with the clock, whose readings step by 1/18.2 s, so the " +
      std::to_string(positions.seeds) + " readings of a day are the seeds. From each, the " +
      std::to_string(positions.drawsBefore) +
      " numbers the opening screens draw (a title show ended at its first pause, the "
      "introduction and lists left to run) and then a whole test as the program runs it (its "
      "plan; for each item a background colour, the shuffle and the figure colour, all by the "
      "program's own functions), counting the answer's slot in each layout. The chi-square "
      "figures are against equal counts; the 5 % points are 11.07 for the six-option slots "
      "(5 degrees of freedom) and 14.07 for the eight-option slots (7).\n\n";
  md +=
      "| Layout | Slot 1 | Slot 2 | Slot 3 | Slot 4 | Slot 5 | Slot 6 | Slot 7 | Slot 8 | "
      "Chi-square |\n|---|---|---|---|---|---|---|---|---|---|\n";
  md += "| six options" + Counts(positions.six) + " | | | " + Fixed(positions.chiSix, 2) + " |\n";
  md +=
      "| eight options" + Counts(positions.eight) + " | " + Fixed(positions.chiEight, 2) + " |\n\n";

  md += "## Items\n\n";
  md += "Difficulty is designed: the hardest rule of an item sets its level, by kind (" +
        Weights({{"a pattern to continue", RuleKind::Continuation},
                 {"a change of a 2 x 2 analogy", RuleKind::Analogy},
                 {"progression", RuleKind::Progression},
                 {"distribution of three", RuleKind::Distribution3},
                 {"addition or subtraction", RuleKind::Addition},
                 {"intersection or exclusive union", RuleKind::Intersection},
                 {"distribution of two", RuleKind::Distribution2}}) +
        "); every further rule adds 0.5, a value kept along a line or an attribute that changes "
        "only together with another 0.25; every attribute that changes adds to the load (0.25, "
        "0.375 for a place, a line, an inner figure or a stroke, 0.5 for a turn or a mirror), "
        "overlapping figures 0.5, and the figures a cell holds and its ink add a little. A "
        "pattern adds 0.25 for each step of what it holds (one family of lines, two families or "
        "groups, figures or rows that change from row to row), 0.5 for wrong pieces shifted in "
        "two directions, and 0.5 for each step by which its wrong pieces are more like the "
        "answer (all of another kind; some half a repeat out of step as well; some with one "
        "detail changed too; pieces from two directions with such details). Every item of a set "
        "scores above every item of the set before it. Within a set the items are numbered in "
        "the order of how hard they look to a person (Looks, on a panel's scale of 1, obvious at "
        "a glance, to 5, very hard: the pilot panel's mean rating for an item it saw, kept where "
        "the item was only mended since, the designer's estimate on the same scale for an item "
        "made anew), the score breaking ties. Options are listed in file order with what each gets "
        "wrong.\n";
  for (int set = 0; set < 5; ++set) {
    md += "\n### " + std::string(kSetTitles[set]) + "\n\n";
    md += "| Item | File | Content | Rules | Difficulty | Looks | Answer | Options |\n";
    md += "|---|---|---|---|---|---|---|---|\n";
    for (const Item& item : bank) {
      const ItemModel& m = item.model;
      if ((m.number - 1) / 12 != set) continue;
      md += "| " + std::to_string(m.number) + " | " + FigureFileName(m.number) + " | " + m.title +
            " | " + Rules(m) + " | " + Fixed(m.difficulty.score, 2) + " (" + m.difficulty.reasons +
            ") | " + Fixed(m.looks, 2) + " | " + std::to_string(m.answer) + " | " + Options(m) +
            " |\n";
    }
  }
  return md;
}

}  // namespace peklar::itemgen
