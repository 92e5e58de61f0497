#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/itemgen/ItemModel.h"

// The panel: reviewers who saw only the bank's screens (shuffled, under names that say
// nothing), answered each by eye first and then after close study, said how sure they were and
// rated its difficulty. Their answers are kept in a plain file, tools/itemgen/panel.csv, one
// line an answer, each panel after the digest of the bank it saw and a few lines of notes on it
// (who they were, what they found, what was done about it) for docs/ITEMS.md:
//   # bank DIGEST
//   #> a line of the notes ("#>" alone ends a paragraph)
//   reviewer,scale,item,key,by_eye,final,certainty,difficulty
// `key` is the slot the answer was drawn in on the screen the reviewer saw, `by_eye` and
// `final` the slots the reviewer chose (0: none), `certainty` and `difficulty` 1 to 5. The
// digest names the bank the panel saw; a panel of another bank is not shown as this bank's. A
// file may hold several panels, each from its own `# bank` line on: a pilot on an earlier bank
// is kept beside the panel of the current one.
namespace peklar::itemgen {

struct PanelAnswer {
  std::string reviewer;
  int scale = 1;  // the screens at 1x or 2x
  int item = 0;
  int key = 0, byEye = 0, final = 0;
  int certainty = 0, difficulty = 0;
};

struct Panel {
  std::string bank;                // the digest of the bank the panel saw
  std::vector<std::string> notes;  // lines of Markdown, "" between paragraphs
  std::vector<PanelAnswer> answers;
  std::vector<std::string> problems;  // lines that could not be read
};

// The panels of a file, in its order; answers or notes before the first `# bank` line make a
// panel of no digest.
std::vector<Panel> ReadPanels(const std::string& text);

// The digest of the bank's figure files, as the generator writes them (FNV-1a, 64 bits, over
// the 60 files in order).
std::string BankDigest(const std::vector<Item>& bank);

// The panel's tables, in Markdown: answers by eye and final and certainty, reviewer by
// reviewer and set by set; the mean difficulty rating by set and by position within the set;
// Spearman's rank correlation of the items' mean rating with their position within their set
// (pooled over the sets) and with their number.
std::string PanelTables(const Panel& panel);

// Spearman's rank correlation (ties take their mean rank).
double Spearman(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace peklar::itemgen
