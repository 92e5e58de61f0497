/*
 * Tests the two item checkers, one that reads an encoded file against its model and one that has
 * the program draw the file. Both follow one path: take an item from the bank, change its model,
 * its pictures or its bytes, encode it, run the checker on an ItemCheck and search the problems it
 * collected. Untouched items must give an empty list, and each damaged one must give a message
 * holding the expected words. The rendering tests also write the file to a scratch directory
 * first, since that checker is handed a directory and not bytes.
 */
#include "tools/itemgen/ItemChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "tools/itemgen/Rules.h"

#include "tools/itemgen/FigureUnits.h"
#include "tools/itemgen/Sets.h"
#include "tools/itemgen/TestFiles.h"

namespace peklar::itemgen {
namespace {

using testing::Encoded;
using testing::Write;

// One item of each layout and kind: a pattern, a 2 x 2 analogy, a 3 x 3 progression.
const std::vector<Item>& Samples() {
  // Built on first use and shared by the tests, so a test that alters an item works on its own
  // copy.
  static const std::vector<Item> samples = [] {
    const std::vector<Item> bank = Bank();
    return std::vector<Item>{bank[6], bank[17], bank[29]};
  }();
  return samples;
}

// Matches part of a message, so a test passes even when the damage sets off further problems
// besides the one it names.
bool Mentions(const ItemCheck& check, const std::string& words) {
  return std::any_of(check.problems.begin(), check.problems.end(),
                     [&](const std::string& p) { return p.find(words) != std::string::npos; });
}

// The record index (0-based) of the first command of a kind after the select of `slot`.
std::size_t RecordAfterSelect(const Item& item, const Bytes& bytes, int slot, int command) {
  const std::vector<FigureRecord> records = DecodeRecords(bytes);
  const int number = FileSubPicture(item.model.layout, slot);
  // Starts at 1 because record 0 names the answer. The search for `command` begins on the select
  // itself, so asking for command 2 returns the select. Neither loop tests for the end: the slot's
  // select and a later record of that kind must exist.
  std::size_t i = 1;
  while (!(records[i].command == 2 && records[i].y == number)) ++i;
  while (records[i].command != command) ++i;
  return i;
}

// Overwrites three bytes in place, so the file keeps its length and the records around it stay
// aligned.
void SetRecord(Bytes& bytes, std::size_t index, const FigureRecord& r) {
  const auto packed = EncodeRecord(r);
  std::copy(packed.begin(), packed.end(), bytes.begin() + 3 * static_cast<std::ptrdiff_t>(index));
}

TEST(CheckFileAndModel, PassesTheGeneratedFiles) {
  for (const Item& item : Samples()) {
    ItemCheck check;
    CheckFileAndModel(item, Encoded(item), check);
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(check.problems.empty()) << item.model.number << ": " << check.problems.front();
  }
}

// Runs every case on every sample, each time on a fresh encoding, so one case's damage can't reach
// the next.
TEST(CheckFileAndModel, CatchesBrokenFiles) {
  struct Case {
    const char* name;
    std::function<void(const Item&, Bytes&)> breakIt;
    const char* problem;
  };
  const Case cases[] = {
      {"no answer", [](const Item&, Bytes& b) { b[1] = 0; }, "record 1 names option 0"},
      {"answer past the options",
       [](const Item& item, Bytes& b) { b[1] = item.model.layout == Layout::Six ? 7 : 9; },
       "record 1 names option"},
      {"another option named",
       [](const Item& item, Bytes& b) {
         // Stays within 1 to 6, valid in both layouts, and never equals the answer: 3 gives 4, 6
         // gives 1, 8 gives 3.
         b[1] = static_cast<std::uint8_t>(item.model.answer % 6 + 1);
       },
       "does not name the model's answer"},
      {"a partial record", [](const Item&, Bytes& b) { b.pop_back(); }, "partial record"},
      {"a point far right in an option",
       [](const Item& item, Bytes& b) {
         // Command 1 is a line, so the move that starts it stays in the box and only its end goes
         // astray.
         const std::size_t i = RecordAfterSelect(item, b, 2, 1);
         FigureRecord r = DecodeRecords(b)[i];
         r.x += 200;  // some 112 pixels further right: past the box
         SetRecord(b, i, r);
       },
       "outside its box"},
      {"a matrix point in the answer cell",
       [](const Item& item, Bytes& b) {
         const std::size_t i = RecordAfterSelect(item, b, Shape(item.model.layout).matrixSlot, 0);
         const Rect cell = Shape(item.model.layout).answerCell;
         // The figure point that lands 20 pixels inside the answer cell's top-left corner.
         const Point corner =
             ScreenPoint(item.model.layout, Shape(item.model.layout).matrixSlot, 0, 0);
         // Turns a screen point back into figure units. The y difference is taken the other way
         // round because figure y grows upwards while screen y grows downwards. The results are
         // dereferenced unchecked, so this offset must be one that a figure unit lands on.
         SetRecord(
             b, i,
             {0, *FigureUnitX(cell.x1 + 20 - corner.x), *FigureUnitY(corner.y - cell.y1 - 20)});
       },
       "answer cell"},
      {"an option selected twice",
       [](const Item& item, Bytes& b) {
         const std::size_t i = RecordAfterSelect(item, b, 4, 2);  // option 4's select
         // Option 4's select now names option 3, which is therefore selected twice while option 4
         // is not selected at all.
         SetRecord(b, i, {2, 0, FileSubPicture(item.model.layout, 3)});
       },
       "selected 2 times"},
      {"a line before any move",
       [](const Item& item, Bytes& b) {
         // Command 0 is the move that opens option 1; as a line it would start from wherever the
         // pen was before the select.
         const std::size_t i = RecordAfterSelect(item, b, 1, 0);
         FigureRecord r = DecodeRecords(b)[i];
         r.command = 1;
         SetRecord(b, i, r);
       },
       "pen outside its sub-picture"},
  };
  for (const Item& item : Samples()) {
    for (const Case& c : cases) {
      Bytes bytes = Encoded(item);
      c.breakIt(item, bytes);
      ItemCheck check;
      CheckFileAndModel(item, bytes, check);
      EXPECT_TRUE(Mentions(check, c.problem)) << item.model.number << ", " << c.name;
    }
  }
}

TEST(CheckFileAndModel, CatchesAModelWithTwoRightOptions) {
  Item item = Samples()[2];
  // Option values that repeat the answer's: two options keep every rule.
  const auto other = static_cast<std::size_t>(item.model.answer % 8);
  // The answer counts from 1, so its index is answer - 1 and `other` is the next option, wrapping
  // from 8 to index 0. Only the values are copied; the pictures stay different.
  item.model.options[other] = item.model.options[static_cast<std::size_t>(item.model.answer - 1)];
  ItemCheck check;
  CheckFileAndModel(item, Encoded(item), check);
  EXPECT_TRUE(Mentions(check, "satisfying every rule"));
  EXPECT_TRUE(Mentions(check, "have the same values"));
}

TEST(CheckFileAndModel, CatchesOptionsTooAlike) {
  Item item = Samples()[1];
  // Neither index is the answer's: with answer 6, option index 0 takes the picture of index 1, and
  // the answer is index 5.
  const auto a = static_cast<std::size_t>(item.model.answer % 6);
  item.options[a] = item.options[(a + 1) % 6];
  // Both ends are inked, 40 - 20 + 1 = 21, provided the copied picture has no ink there already.
  item.options[a].Add({{20, 20}, {40, 20}});  // 21 pixels more than its neighbour
  ItemCheck check;
  CheckFileAndModel(item, Encoded(item), check);
  EXPECT_TRUE(Mentions(check, "differ in only 21 pixels"));
}

// The rules of the bank for wrong options, broken one at a time in items of the bank: the
// checks name each.
TEST(CheckFileAndModel, CatchesWrongOptionsThatBreakTheRulesOfTheBank) {
  const std::vector<Item> bank = Bank();
  // Returns a copy, so cases can alter it without touching the bank. Some item must match, as the
  // result of the search is dereferenced directly.
  auto itemWith = [&](auto wanted) {
    return *std::find_if(bank.begin(), bank.end(), [&](const Item& i) { return wanted(i.model); });
  };
  auto hasKinds = [](AttributeKind a, AttributeKind b) {
    return [=](const ItemModel& m) {
      return std::count(m.kinds.begin(), m.kinds.end(), a) &&
             std::count(m.kinds.begin(), m.kinds.end(), b);
    };
  };
  // Changes values and picture together, so the file still agrees with the model and only the
  // intended rule is broken.
  auto redraw = [](Item& item, std::size_t k, const Values& v) {
    item.model.options[k] = v;
    item.options[k] = item.drawOption(v);
  };
  // Returns a 0-based option index. The count moves on only at wrong options: with answer 2 and n
  // = 1, index 0 is counted, index 1 skipped and index 2 returned. n must be less than the number
  // of wrong options.
  auto wrong = [](const ItemModel& m, std::size_t n) {  // the n-th wrong option
    std::size_t k = 0;
    for (std::size_t seen = 0;; ++k) {
      if (static_cast<int>(k) + 1 != m.answer && seen++ == n) return k;
    }
  };
  struct Case {
    const char* name;
    std::function<Item()> make;
    const char* problem;
  };
  const Case cases[] = {
      {"a size the matrix never shows",
       [&] {
         Item item = itemWith([](const ItemModel& m) {
           return m.number >= 25 && m.kinds[1] == AttributeKind::Size;
         });
         Values v = item.model.options[wrong(item.model, 0)];
         // Values run in the order of `kinds`, so index 1 is the size that the search asked for.
         v[1] = 5;
         redraw(item, wrong(item.model, 0), v);
         return item;
       },
       "shows a value the matrix does not"},
      {"three copies of shown cells",
       [&] {
         Item item = bank[40];
         redraw(item, wrong(item.model, 0), item.model.cells[0]);
         redraw(item, wrong(item.model, 1), item.model.cells[4]);
         redraw(item, wrong(item.model, 2), item.model.cells[6]);
         return item;
       },
       "options copy a shown cell"},
      {"two strokes two pixels apart",
       [&] {
         Item item = bank[30];
         const std::size_t k = wrong(item.model, 2);
         // Added to the picture alone, on rows 10 and 12, leaving the option's values as they
         // were.
         item.options[k].Add({{20, 10}, {50, 10}});
         item.options[k].Add({{20, 12}, {50, 12}});
         return item;
       },
       "pixels apart"},
      {"the other reading of a turn and a mirror",
       [&] {
         Item item = itemWith(hasKinds(AttributeKind::Turn, AttributeKind::Mirror));
         // A quarter turn along the row instead of a half: the two readings part.
         for (std::size_t c : {1u, 3u}) item.model.cells[c][0] = 90;
         // Must follow the change of turn, since the readings are worked out from the cells. A
         // half turn and a mirror give the same result in either order; a quarter turn does not.
         const auto readings = AnalogyPoseReadings(item.model);
         redraw(item, wrong(item.model, 0), readings.at(0).downColumn);
         // The last cell takes one reading as the answer, while a wrong option already offers the
         // other.
         item.model.cells.back() = readings.at(0).alongRow;
         return item;
       },
       "another reading of the analogy"},
      {"a piece of a pattern nearly in step",
       [&] {
         // Upright lines 38 pixels apart: a piece 5 pixels to the left is 5 short of 9.5.
         Item item = itemWith([](const ItemModel& m) { return m.title == "upright lines"; });
         Values v = item.model.cells.front();
         // The last value but one is the piece's shift across; negative is to the left.
         v[v.size() - 2] = -5;
         redraw(item, wrong(item.model, 0), v);
         return item;
       },
       "is out of step by only 5 across"},
      {"a pattern's repeats misdescribed",
       [&] {
         Item item = itemWith([](const ItemModel& m) { return m.title == "upright lines"; });
         // The description now claims 76 pixels, yet the drawn lines still repeat every 38.
         item.model.repeats.front().period *= 2;
         return item;
       },
       "the pattern's repeats: the pattern is unchanged by a shift of (38, 0)"},
      {"a pattern's changed detail not offered",
       [&] {
         // The lattice of diamonds: its options with a line family or the spacing changed
         // made pieces of the pattern.
         Item item =
             itemWith([](const ItemModel& m) { return m.title == "a lattice of large diamonds"; });
         const Values& panel = item.model.cells.front();
         // Options that match the panel in their first two values are left alone; the others
         // become the panel's own pattern shifted 12 pixels left.
         for (std::size_t k = 0; k < item.model.options.size(); ++k) {
           if (item.model.options[k][0] != panel[0] || item.model.options[k][1] != panel[1]) {
             Values v = item.model.cells.front();
             v[v.size() - 2] = -12;
             redraw(item, k, v);
           }
         }
         return item;
       },
       "no option changes a detail of the pattern"},
  };
  // Each item is made here, from the unaltered bank, just before it is checked.
  for (const Case& c : cases) {
    const Item item = c.make();
    ItemCheck check;
    CheckFileAndModel(item, Encoded(item), check);
    EXPECT_TRUE(Mentions(check, c.problem)) << c.name;
  }
}

// GoogleTest constructs the fixture anew for each test, so each gets its own ScratchDirectory
// object.
class CheckRenderingTest : public ::testing::Test {
 protected:
  ScratchDirectory scratch_{std::filesystem::temp_directory_path()};
};

TEST_F(CheckRenderingTest, DrawsEachSampleThroughTheProgram) {
  for (const Item& item : Samples()) {
    Write(scratch_.path(), item.model.number, Encoded(item));
    ItemCheck check;
    CheckRendering(item, scratch_.path().string(), check);
    EXPECT_TRUE(check.problems.empty()) << item.model.number << ": " << check.problems.front();
    EXPECT_GE(check.minOptionDifference, kMinOptionDifference);
  }
}

TEST_F(CheckRenderingTest, SeesAWrongOptionCopiedIntoTheAnswerCell) {
  for (const Item& item : Samples()) {
    Bytes bytes = Encoded(item);
    // Wraps at the layout's own option count, so the file still names a real option and only the
    // copied picture is wrong.
    bytes[1] = static_cast<std::uint8_t>(item.model.answer % Shape(item.model.layout).options + 1);
    Write(scratch_.path(), item.model.number, bytes);
    ItemCheck check;
    CheckRendering(item, scratch_.path().string(), check);
    EXPECT_TRUE(Mentions(check, "unlike the model's matrix")) << item.model.number;
  }
}

TEST_F(CheckRenderingTest, SeesAMatrixDrawnInTheAnswerCell) {
  Item item = Samples()[1];
  const Rect cell = Shape(item.model.layout).answerCell;
  // Matrix strokes are in screen pixels, unlike option strokes, which are relative to their box.
  // The stroke goes in before encoding, so model and file agree on it and the checker has to look
  // at the cell itself.
  item.matrix.Add({{cell.x1 + 10, cell.y1 + 10}, {cell.x1 + 40, cell.y1 + 10}});
  Write(scratch_.path(), item.model.number, Encoded(item));
  ItemCheck check;
  CheckRendering(item, scratch_.path().string(), check);
  EXPECT_TRUE(Mentions(check, "draws in the answer cell, as drawn"));
}

}  // namespace
}  // namespace peklar::itemgen
