/*
 * Follows a figure from item number to screen: the file name, the 3-byte records read and
 * unpacked, and the pixel a figure point lands on. The pure functions and tables are checked
 * against worked values, and the slot origins also against the boxes the layout geometry gives, so
 * the two cannot drift apart unnoticed. The reading tests share a fixture with a virtual host and
 * a run directory, write small files there and compare the records that come back.
 */
#include "administration/FigureFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "administration/AdministrationTestSupport.h"
#include "administration/TestScreen.h"
#include "platform/NumberedFiles.h"

namespace peklar {
namespace {

using testing::ReadBytes;
using testing::ScopedRunDirectory;
using testing::WriteBytes;

TEST(FigureFileNameTest, SetLetterNumberWithinSetAndExtension) {
  // The pairs sit on both sides of the set borders: item 12 gives 11 / 12, still letter A, and 11
  // mod 12 + 1 = 12, while item 13 gives 12 / 12 = 1, so letter B, and number 1.
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "A1.FIG"},  {12, "A12.FIG"}, {13, "B1.FIG"}, {24, "B12.FIG"},
      {25, "C1.FIG"}, {37, "D1.FIG"},  {49, "E1.FIG"}, {60, "E12.FIG"}};
  for (const auto& [item, name] : cases) EXPECT_EQ(FigureFileName(item), name) << item;
}

TEST(DecodeFigureRecordTest, HighPartsAreDecimalDigitsOfTheFirstByte) {
  struct Case {
    std::array<std::uint8_t, 3> bytes;
    FigureRecord expected;
  };
  // In the first row 123 splits into command 1, XH 2 and YH 3, so x = 2 x 256 + 45 = 557 and y = 3
  // x 256 + 67 = 835.
  const std::vector<Case> cases = {
      {{123, 45, 67}, {1, 557, 835}},     {{200, 0, 7}, {2, 0, 7}}, {{0, 0, 0}, {0, 0, 0}},
      {{99, 255, 255}, {0, 2559, 2559}},   // the largest coordinates
      {{255, 255, 255}, {2, 1535, 1535}},  // command 2 with high digits 5 and 5
      {{110, 1, 2}, {1, 257, 2}},          // XH 1: 256 + 1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeFigureRecord(c.bytes), c.expected)
        << int{c.bytes[0]} << " " << int{c.bytes[1]} << " " << int{c.bytes[2]};
  }
}

TEST(ScreenPointTest, FigurePointsInTheMatrixPanel) {
  const SlotOrigin matrix = kSixOptionSlots[7];
  EXPECT_EQ(ScreenPoint(0, 0, matrix), (Point{12, 220}));
  // Y grows upward in the figure and downward on the screen: 350 - 45.67 - 106 - 24 = 174.33 gives
  // 174, and 56.18 + 12 = 68.18 gives 68.
  EXPECT_EQ(ScreenPoint(100, 100, matrix), (Point{68, 174}));
  // 536 x 348 figure units span the 301 x 159 pixels of the panel.
  EXPECT_EQ(ScreenPoint(536, 348, matrix), (Point{313, 61}));
  EXPECT_EQ(ScreenPoint(0, 0, SlotOrigin{0, 0}), (Point{0, 326}));
}

TEST(ScreenPointTest, UsesTheSinglePrecisionFactors) {
  // 0.5618f is 0.56180000305..., so 2500 units give 1404.50000763 and round up; the decimal
  // factor would land on 1404.5 exactly and round to the even 1404.
  EXPECT_EQ(ScreenPoint(2500, 0, SlotOrigin{0, 0}).x, 1405);
  // The largest Y lands far above the screen: 326 - 1168.695.
  EXPECT_EQ(ScreenPoint(0, 2559, SlotOrigin{0, 0}).y, -843);
}

// Figure point (0, 0) of every slot is the lower-left corner of its frame on the screen.
TEST(SlotTablesTest, OriginsAreTheLowerLeftCornersOfTheFrames) {
  for (OptionLayout layout : {OptionLayout::Six, OptionLayout::Eight}) {
    const LayoutGeometry& g = Layout(layout);
    // Slots count row by row, two to a row, so slot 4 is column 1, row 1. Moving a frame means
    // changing its slot origin as well.
    for (int slot = 1; slot <= 2 * g.rows; ++slot) {
      const auto at = static_cast<std::size_t>(slot);
      const SlotOrigin o =
          layout == OptionLayout::Six ? kSixOptionSlots[at] : kEightOptionSlots[at];
      const Box box = OptionBox(g, (slot - 1) % 2, (slot - 1) / 2);
      EXPECT_EQ(ScreenPoint(0, 0, o), (Point{box.x1, box.y2})) << layout << " " << slot;
    }
  }
  EXPECT_EQ(ScreenPoint(0, 0, kEightOptionSlots[9]), (Point{kMatrixArea.x1, kMatrixArea.y2}));
}

TEST(FigureColoursTest, EightColoursNoneOfThemExcluded) {
  for (std::size_t i = 1; i <= 8; ++i) {
    // Of the colours 0-15 these exclusions leave just 1, 4, 5, 6, 8, 9, 12 and 13.
    for (int excluded : {0, 2, 3, 7, 10, 11, 14, 15}) EXPECT_NE(kFigureColours[i], excluded);
  }
}

TEST(RenumberSubPictureTest, SevenAndNineTradePlacesTenIsEight) {
  const std::vector<std::pair<int, int>> cases = {{7, 9}, {9, 7}, {10, 8}, {8, 8},
                                                  {1, 1}, {0, 0}, {11, 11}};
  for (const auto& [k, expected] : cases) EXPECT_EQ(RenumberSubPicture(k), expected) << k;
}

class ReadFigureFileTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse, so the host outlives the run
  // directory.
  ScopedVirtualHost host_;
  ScopedRunDirectory directory_;
};

TEST_F(ReadFigureFileTest, MissingFileGivesNoRecordsAndIsNotCreated) {
  EXPECT_TRUE(ReadFigureFile("A1.FIG").empty());
  EXPECT_FALSE(std::filesystem::exists("A1.FIG"));
  // Looking at the whole directory also catches a file created under another spelling of the name.
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

TEST_F(ReadFigureFileTest, EmptyFileGivesNoRecords) {
  WriteBytes("A1.FIG", {});
  EXPECT_TRUE(ReadFigureFile("A1.FIG").empty());
}

TEST_F(ReadFigureFileTest, ShortFinalRecordIsCompletedWithZeros) {
  // Eight bytes make (8 + 2) / 3 = 3 records, the last with two bytes of its own.
  WriteBytes("B3.FIG", {5, 0, 0, 123, 45, 67, 200, 9});
  using R = std::array<std::uint8_t, 3>;
  EXPECT_EQ(ReadFigureFile("B3.FIG"), (std::vector<R>{{5, 0, 0}, {123, 45, 67}, {200, 9, 0}}));
  // A single byte is a record too.
  WriteBytes("B4.FIG", {7});
  EXPECT_EQ(ReadFigureFile("B4.FIG"), (std::vector<R>{{7, 0, 0}}));
}

TEST_F(ReadFigureFileTest, NameIsFoundWhateverItsLetterCase) {
  WriteBytes("c12.fig", {3, 0, 0});
  ASSERT_EQ(ReadFigureFile("C12.FIG").size(), 1u);
  EXPECT_EQ(ReadFigureFile("C12.FIG")[0][0], 3);
}

TEST_F(ReadFigureFileTest, AHugeFileIsReadOnlyUpToTheCap) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kMaxFigureRecords + 500) * 3, 1);
  WriteBytes("E12.FIG", bytes);
  EXPECT_EQ(ReadFigureFile("E12.FIG").size(), static_cast<std::size_t>(kMaxFigureRecords));
}

TEST_F(ReadFigureFileTest, LeavesNoFileOpenAndTheFileUnchanged) {
  WriteBytes("A2.FIG", {1, 0, 0, 10, 20, 30});
  ReadFigureFile("A2.FIG");
  // A file number still held by the reader would make FreeFile answer something other than 1.
  EXPECT_EQ(FreeFile(), 1);
  EXPECT_EQ(ReadBytes("A2.FIG"), (std::vector<std::uint8_t>{1, 0, 0, 10, 20, 30}));
}

}  // namespace
}  // namespace peklar
