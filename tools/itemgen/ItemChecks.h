#pragma once

#include <string>
#include <vector>

#include "tools/itemgen/Audit.h"
#include "tools/itemgen/Distractors.h"
#include "tools/itemgen/Features.h"
#include "tools/itemgen/FigureFile.h"
#include "tools/itemgen/ItemModel.h"

// The checks an item and its figure file must pass. The generator refuses an item that fails
// any of them; the checker tool and the tests run them over the committed files.
namespace peklar::itemgen {

constexpr int kOutlineClearance = 3;  // pixels from a cell's edge to its content
constexpr int kMaxCutPixels = 0;      // set A: see ItemCheck::cutPixels

struct ItemCheck {
  int item = 0;
  std::vector<std::string> problems;  // empty: the item passes
  int records = 0;
  int minOptionDifference = 0;     // the smallest, over all pairs of options, as drawn
  int cutPixels = 0;               // set A: pixels where the completed panel is not the pattern
  Shares shares{};                 // the audit's strategies on the file's pictures
  std::vector<Shares> placements;  // the same with the answer at each option in turn
  int minTolerantDifference = 0;  // the same, not counting pixels within a pixel of the other's ink
  DrawnItem drawn;                // the item as DrawItem drew it, for the general audit
};

// Everything that needs only the bytes and the model: the file decodes, record 1 names a
// valid answer, every sub-picture is there once, every point lies in its box or cell and the
// matrix draws nothing in the answer cell, the file draws exactly the model's pictures, the
// rule model admits exactly one option, the answer, the options keep to the rules of the bank
// (their values are the matrix's, at most one copies a shown cell unless the answer does, at
// least three are left once copies and options with a new value are dropped; a 2 x 2 analogy
// offers no answer of another reading), and every picture keeps to the legibility floor. The
// audit's shares are worked out from the file's pictures.
void CheckFileAndModel(const Item& item, const Bytes& bytes, ItemCheck& check);

// Draws the item through the program's DrawItem from the file in `directory` (a copy: the
// program opens figure files for writing too): every two options differ in at least
// kMinOptionDifference pixels, nothing lands outside the matrix area and the option boxes, and
// the answer's box copied into the answer cell gives the model's completed matrix.
void CheckRendering(const Item& item, const std::string& directory, ItemCheck& check);

ItemCheck CheckItem(const Item& item, const Bytes& bytes, const std::string& directory);

}  // namespace peklar::itemgen
