#pragma once

#include <string>
#include <vector>

#include "tools/itemgen/FigureFile.h"
#include "tools/itemgen/ItemModel.h"

// The checks an item and its figure file must pass. The generator refuses an item that fails
// any of them; the checker tool and the tests run them over the committed files.
namespace peklar::itemgen {

constexpr int kMinOptionDifference = 30;  // pixels between any two options, as drawn
constexpr int kOutlineClearance = 3;      // pixels from a cell's edge to its content
constexpr int kMaxCutPixels = 0;          // set A: see ItemCheck::cutPixels

struct ItemCheck {
  int item = 0;
  std::vector<std::string> problems;  // empty: the item passes
  int records = 0;
  int minOptionDifference = 0;  // the smallest, over all pairs of options, as drawn
  int cutPixels = 0;            // set A: pixels where the completed panel is not the pattern
};

// Everything that needs only the bytes and the model: the file decodes, record 1 names a
// valid answer, every sub-picture is there once, every point lies in its box or cell and the
// matrix draws nothing in the answer cell, the file draws exactly the model's pictures, and
// the rule model admits exactly one option, the answer.
void CheckFileAndModel(const Item& item, const Bytes& bytes, ItemCheck& check);

// Draws the item through the program's DrawItem from the file in `directory` (a copy: the
// program opens figure files for writing too): every two options differ in at least
// kMinOptionDifference pixels, nothing lands outside the matrix area and the option boxes, and
// the answer's box copied into the answer cell gives the model's completed matrix.
void CheckRendering(const Item& item, const std::string& directory, ItemCheck& check);

ItemCheck CheckItem(const Item& item, const Bytes& bytes, const std::string& directory);

// The options-only audit: in each item the option whose features (its values) agree most
// with the other options' is picked, ties shared out evenly; the rate at which that picks the
// answer, against the rate of guessing.
struct Audit {
  double rate = 0;              // over the bank
  double chance = 0;            // 1/6 for six options, 1/8 for eight, averaged over the bank
  std::vector<double> perItem;  // the share of the pick that falls on the answer
  double pixelRate = 0;         // the same with the options' pixels as their features
};
constexpr double kAuditMargin = 0.05;

Audit OptionsOnlyAudit(const std::vector<Item>& bank);

}  // namespace peklar::itemgen
