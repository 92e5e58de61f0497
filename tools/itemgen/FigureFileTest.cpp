/*
 * Tests the figure file's records, numbering, file names and drawings in two ways: against values
 * worked out by hand, and against the program's own functions in the outer peklar namespace, so
 * that what the generator writes means the same to the program that reads it. The later tests
 * build on the earlier ones, from single records and units up to a whole drawing that is encoded
 * and decoded again.
 */
#include "tools/itemgen/FigureFile.h"

#include <gtest/gtest.h>

#include <numeric>

#include "administration/DrawItem.h"
#include "administration/FigureFile.h"
#include "tools/itemgen/FigureUnits.h"

namespace peklar::itemgen {
namespace {

TEST(FigureRecord, PacksDecimalDigitsAndLowBytes) {
  struct Case {
    FigureRecord record;
    std::array<std::uint8_t, 3> bytes;
  };
  // The cases include the largest coordinates, 100 + 90 + 9 = 199 with both low bytes 255, and the
  // step from 255 to 256, where the low byte returns to 0 and the high digit becomes 1.
  const Case cases[] = {
      {{1, 557, 835}, {123, 45, 67}},     {{2, 0, 7}, {200, 0, 7}},      {{0, 0, 0}, {0, 0, 0}},
      {{1, 2559, 2559}, {199, 255, 255}}, {{0, 256, 255}, {10, 0, 255}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeRecord(c.record), c.bytes);
    EXPECT_EQ(DecodeRecord(c.bytes[0], c.bytes[1], c.bytes[2]), c.record);
    // The program's own decoder reads what the generator writes.
    const ::peklar::FigureRecord program = DecodeFigureRecord(c.bytes);
    EXPECT_EQ(program.command, c.record.command);
    EXPECT_EQ(program.x, c.record.x);
    EXPECT_EQ(program.y, c.record.y);
  }
  // 2560 / 256 is 10, which no longer fits in one decimal digit.
  EXPECT_THROW(EncodeRecord({1, 2560, 0}), std::out_of_range);
  EXPECT_THROW(EncodeRecord({3, 0, 0}), std::out_of_range);
  EXPECT_THROW(EncodeRecord({0, 0, -1}), std::out_of_range);
}

TEST(FigureRecord, AFinalShortRecordIsCompletedWithZeros) {
  const std::vector<FigureRecord> records = DecodeRecords({0, 3, 0, 123, 45});
  ASSERT_EQ(records.size(), 2u);
  // The bytes 123 and 45 are followed by an assumed 0, so Y keeps only its high part, 3 * 256.
  EXPECT_EQ(records[1], (FigureRecord{1, 512 + 45, 768}));
}

TEST(FigureUnits, EveryPixelOfEverySlotIsReachedExactly) {
  // The matrix area is the largest slot: 302 x 160 pixels from its lower-left corner.
  for (int dx = 0; dx < kMatrixArea.Width(); ++dx) {
    const auto x = FigureUnitX(dx);
    // ASSERT rather than EXPECT, since the next line reads the value.
    ASSERT_TRUE(x.has_value()) << dx;
    EXPECT_EQ(PixelOffsetX(*x), dx);
  }
  for (int dy = 0; dy < kMatrixArea.Height(); ++dy) {
    const auto y = FigureUnitY(dy);
    ASSERT_TRUE(y.has_value()) << dy;
    EXPECT_EQ(PixelOffsetY(*y), dy);
  }
}

TEST(FigureUnits, ScreenPointsAgreeWithTheProgram) {
  EXPECT_EQ(ScreenPoint(Layout::Six, 7, 0, 0), (Point{12, 220}));
  // 100 units come to 56 pixels across but 46 up: the two axes have different scales, and y falls
  // as the unit grows.
  EXPECT_EQ(ScreenPoint(Layout::Six, 7, 100, 100), (Point{68, 174}));
  for (Layout layout : {Layout::Six, Layout::Eight}) {
    const int slots = Shape(layout).matrixSlot;
    for (int slot = 1; slot <= slots; ++slot) {
      const SlotOrigin o = Origin(layout, slot);
      // Using a third of the unit for y gives the two axes different inputs, so a mix-up of x and
      // y would show.
      for (int unit : {0, 1, 89, 203, 535}) {
        const ::peklar::Point program = ::peklar::ScreenPoint(unit, unit / 3, {o.ox, o.oy});
        const Point ours = ScreenPoint(layout, slot, unit, unit / 3);
        EXPECT_EQ(ours.x, program.x);
        EXPECT_EQ(ours.y, program.y);
      }
      // An option's figure origin is its box's lower-left pixel.
      if (slot < slots) {
        // Only options have a box here; the last slot, the matrix, is left out by the condition
        // above.
        const Rect box = OptionBox(layout, slot);
        EXPECT_EQ(ScreenPoint(layout, slot, 0, 0), (Point{box.x1, box.y2}));
      }
    }
  }
}

TEST(SubPictureNumbers, TheProgramSelectsTheSlotTheGeneratorMeant) {
  SlotMap identity{};
  // Each slot maps to itself, so the program's shuffling of options has no effect and only the
  // renumbering is compared.
  std::iota(identity.begin(), identity.end(), 0);
  struct Case {
    Layout layout;
    int item;
  };
  // Items 10 and 30 stand for the two layouts, since the program's function takes an item number
  // and not a layout.
  for (const Case& c : {Case{Layout::Six, 10}, Case{Layout::Eight, 30}}) {
    for (int slot = 1; slot <= Shape(c.layout).matrixSlot; ++slot) {
      const int number = FileSubPicture(c.layout, slot);
      EXPECT_EQ(SlotForSubPicture(c.item, number, identity), slot) << slot;
      EXPECT_EQ(SlotOfSubPicture(c.layout, number), slot);
    }
  }
  // The eight-option matrix is written as 7, option 7 as 9.
  EXPECT_EQ(FileSubPicture(Layout::Eight, 9), 7);
  EXPECT_EQ(FileSubPicture(Layout::Eight, 7), 9);
  // 10 is accepted when reading although FileSubPicture writes option 8 as 8.
  EXPECT_EQ(SlotOfSubPicture(Layout::Eight, 10), 8);
  // Six options and the matrix make seven slots, so 8 names none.
  EXPECT_EQ(SlotOfSubPicture(Layout::Six, 8), 0);
}

TEST(FigureFileName, NamesTheSetAndTheNumberInIt) {
  EXPECT_EQ(FigureFileName(1), "A1.FIG");
  EXPECT_EQ(FigureFileName(12), "A12.FIG");
  EXPECT_EQ(FigureFileName(25), "C1.FIG");
  EXPECT_EQ(FigureFileName(60), "E12.FIG");
  for (int item = 1; item <= 60; ++item)
    EXPECT_EQ(FigureFileName(item), ::peklar::FigureFileName(item));
}

TEST(EncodeDrawing, RefusesPointsOutsideTheirSlot) {
  ItemDrawing d;
  d.layout = Layout::Six;
  d.answer = 1;
  d.options.assign(6, Picture{});
  // Option points are relative to the box, and this stroke reaches the last column that is still
  // inside it.
  d.options[2].Add({{0, 0}, {113, 60}});
  EXPECT_NO_THROW(EncodeDrawing(d));
  d.options[2].Add({{10, 10}, {114, 10}});  // one pixel past the box's right edge
  EXPECT_THROW(EncodeDrawing(d), std::runtime_error);
  // The bad stroke is taken out again, so the next throw can come only from the matrix.
  d.options[2].strokes.pop_back();
  d.matrix.Add({{11, 100}});  // left of the matrix area
  EXPECT_THROW(EncodeDrawing(d), std::runtime_error);
}

TEST(EncodeDrawing, WritesTheAnswerThenEachSubPictureOnce) {
  ItemDrawing d;
  d.layout = Layout::Eight;
  d.answer = 7;
  d.options.assign(8, Picture{});
  // The starting x differs from option to option, so a picture that ended up in the wrong slot
  // would be noticed.
  for (int k = 0; k < 8; ++k) d.options[static_cast<std::size_t>(k)].Add({{k, 1}, {k + 10, 20}});
  d.matrix.Add({{50, 100}, {60, 110}});
  const Bytes bytes = EncodeDrawing(d);
  const std::vector<FigureRecord> records = DecodeRecords(bytes);
  EXPECT_EQ(records.front(), (FigureRecord{0, 7, 0}));  // option numbering, not renumbered
  // Decoding undoes the renumbering, so option 7, written as sub-picture 9, is expected back in
  // slot 7.
  const DecodedFigure figure = DecodeDrawing(Layout::Eight, bytes);
  EXPECT_TRUE(figure.problems.empty());
  for (std::size_t slot = 1; slot <= 9; ++slot) EXPECT_EQ(figure.selectsPerSlot[slot], 1);
  const Rect box7 = OptionBox(Layout::Eight, 7);
  ASSERT_EQ(figure.slots[7].size(), 1u);
  // Option 7 was built with k = 6, from (6, 1) to (16, 20), and comes back shifted by its box's
  // upper-left corner.
  EXPECT_EQ(figure.slots[7][0], (Stroke{{box7.x1 + 6, box7.y1 + 1}, {box7.x1 + 16, box7.y1 + 20}}));
  // The matrix comes back unshifted, as it was given in screen coordinates.
  EXPECT_EQ(figure.slots[9][0], (Stroke{{50, 100}, {60, 110}}));
}

}  // namespace
}  // namespace peklar::itemgen
