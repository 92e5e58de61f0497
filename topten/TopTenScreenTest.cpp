#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "administration/AdministrationTestSupport.h"
#include "core/Failure.h"
#include "platform/Display.h"
#include "platform/Gb2312.h"
#include "platform/Keyboard.h"
#include "platform/TextOutput.h"
#include "platform/virtual/VirtualHost.h"
#include "text/PaintText.h"
#include "text/TextTestSupport.h"
#include "topten/TopTenScreen.h"
#include "topten/TopTenTable.h"

namespace peklar {
namespace {

using testing::CellText;
using testing::CopyProgramGlyphStore;
using testing::HoldWatchingHost;
using testing::InkColours;
using testing::InkMatch;
using testing::PaintAlone;
using testing::Region;
using testing::ScopedRunDirectory;

// Where a name is expected: table row r, its bytes as painted, its first column.
struct ShownName {
  int row;
  std::string gb;
  int column;
};

class TopTenScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyProgramGlyphStore(directory_);
    SetFailureMode(FailureMode::ErrorPage);
    OpenGraphicsMode();
    SetPixelCoordinates();
    // Ten default rows, as a missing file gives them.
    topTenTable = TopTenTable{};
    RankRows(RankDefaults::With);
    watching_ = std::make_unique<HoldWatchingHost>(host_.host());
  }
  void TearDown() override {
    SetFailureMode(FailureMode::AdapterPage);
    topTenTable = TopTenTable{};
  }

  DisplayState Show() {
    ShowTopTen();
    EXPECT_TRUE(watching_->held.has_value());
    return watching_->held.value_or(DisplayState{});
  }

  // The name column between the dividers (x 192-311) on text rows 12-21 holds exactly the names
  // painted at their columns, and nothing else.
  void ExpectNames(const DisplayState& shown, const std::vector<ShownName>& names) {
    ClearScreen();
    textAttr = 1511;
    for (const ShownName& n : names) {
      Locate(n.row + 11, n.column);
      PaintText(n.gb);
    }
    EXPECT_EQ(Region(shown, 192, 152, 311, 293), Region(CurrentDisplay(), 192, 152, 311, 293));
  }

  // Painting `gb` alone at (row, column) puts ink only where `shown` has the same colours.
  void ExpectPainted(const DisplayState& shown, int row, int column, int attr,
                     const std::string& gb) {
    const InkMatch painted = PaintAlone(shown, row, column, attr, gb);
    EXPECT_GT(painted.ink, 0);
    EXPECT_EQ(painted.same, painted.ink) << "row " << row << " column " << column;
  }

  ScopedRunDirectory directory_;
  ScopedVirtualHost host_;
  std::unique_ptr<HoldWatchingHost> watching_;
};

TEST_F(TopTenScreenTest, TenDefaultRowsInTheFramedTable) {
  const DisplayState shown = Show();
  EXPECT_EQ(shown.palette[0], 3);
  // The screen is cleared at the end.
  EXPECT_EQ(Region(CurrentDisplay(), 0, 0, 639, 349),
            std::vector<int>(kScreenWidth * kScreenHeight, 0));

  // The three frames, the heading line and the dividers in light cyan; beside them background.
  struct Point {
    int x, y, colour;
  };
  for (const Point& p :
       {Point{56, 59, 11},   Point{576, 303, 11}, Point{316, 59, 11},  Point{56, 200, 11},
        Point{55, 59, 0},    Point{57, 60, 0},    Point{62, 63, 11},   Point{570, 116, 11},
        Point{300, 116, 11}, Point{62, 119, 11},  Point{570, 299, 11}, Point{300, 299, 11},
        Point{62, 147, 11},  Point{570, 147, 11}, Point{250, 147, 11}, Point{250, 146, 0},
        Point{250, 148, 0},  Point{187, 119, 11}, Point{187, 299, 11}, Point{187, 250, 11},
        Point{186, 250, 0},  Point{188, 250, 0},  Point{315, 250, 11}, Point{443, 250, 11},
        Point{443, 100, 0},  Point{315, 300, 0}}) {
    EXPECT_EQ(shown.pixels[static_cast<std::size_t>(p.y * kScreenWidth + p.x)], p.colour)
        << p.x << "," << p.y;
  }

  ExpectPainted(shown, 7, 21, 1431, Gb("十  佳  排  行  榜"));
  ExpectPainted(shown, 10, 11, 1311, Gb("序       号"));
  ExpectPainted(shown, 10, 27, 1311, Gb("姓       名"));
  ExpectPainted(shown, 10, 43, 1311, Gb("答 对 题 数"));
  ExpectPainted(shown, 10, 59, 1311, Gb("测 试 日 期"));

  std::vector<ShownName> names;
  for (int r = 1; r <= 10; ++r) {
    SCOPED_TRACE(r);
    const int row = r + 11;
    // Places 1-9 leave column 15 blank; 10 fills columns 15 and 16.
    EXPECT_EQ(CellText(shown, row, 14, 3), r < 10 ? "  " + std::to_string(r) : " 10");
    EXPECT_EQ(CellText(shown, row, 47, 3), "  0");
    EXPECT_EQ(CellText(shown, row, 58, 12), " 1980-01-01 ");
    for (int column : {15, 48, 59}) {
      EXPECT_EQ(InkColours(shown, row, column, column == 59 ? 10 : 2), std::set<int>{15});
    }
    names.push_back({r, Gb("无名氏"), 29});
  }
  ExpectNames(shown, names);

  const std::filesystem::path dir = std::filesystem::path(PEKLAR_BINARY_DIR) / "shots";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(WriteScreenshot(shown, (dir / "topten-default.png").string()));
}

TEST_F(TopTenScreenTest, NamesAreCutToFifteenBytesAndCentredOnColumn32) {
  struct Case {
    std::string name;
    std::string shown;
    int column;
  };
  const std::string hanzi7 = Gb("一二三四五六七");  // 14 bytes
  const std::vector<Case> cases{
      {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO", 25},        // 15 bytes
      {"ABCDEFG", "ABCDEFG", 29},                        // 7
      {"ABCD", "ABCD", 30},                              // 4
      {"ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNO", 25},     // the first 15 bytes
      {"ABCDEFGHIJKLM   XYZ", "ABCDEFGHIJKLM", 26},      // blanks left by the cut do not count
      {"   ABC  ", "ABC", 31},                           // leading and trailing blanks go
      {"A" + hanzi7, "A" + hanzi7, 25},                  // 15 bytes, seven whole pairs
      {"AB" + hanzi7, "AB" + hanzi7.substr(0, 12), 25},  // the seventh pair would be cut: dropped
      {"XY\xB0", "XY", 31},                              // a lead byte without its second byte
      {"", "", 32},
  };
  std::vector<ShownName> expected;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const int r = static_cast<int>(k) + 1;
    topTenTable.Row(r).name = cases[k].name;
    expected.push_back({r, cases[k].shown, cases[k].column});
  }
  topTenTable.Row(10).count = 12;
  // No half character is painted, so no failure is raised (failures travel in this test).
  const DisplayState shown = Show();
  ExpectNames(shown, expected);
  EXPECT_EQ(CellText(shown, 15, 25, 15), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(CellText(shown, 16, 25, 15), " ABCDEFGHIJKLM ");
  EXPECT_EQ(CellText(shown, 21, 47, 3), " 12");

  const std::filesystem::path dir = std::filesystem::path(PEKLAR_BINARY_DIR) / "shots";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(WriteScreenshot(shown, (dir / "topten-names.png").string()));
}

TEST_F(TopTenScreenTest, KeysBeforeTheTableIsCompleteDoNotShortenTheHold) {
  PushKey("a");                        // typed ahead before the screen began
  watching_->keyAfterOperations = 40;  // and one while the table is drawn
  Show();
  EXPECT_FALSE(KeyPending());
  EXPECT_NEAR(watching_->holdEnd - watching_->holdStart, 10.0, 0.06);

  // A key pressed during the hold ends it at once.
  watching_.reset();
  watching_ = std::make_unique<HoldWatchingHost>(host_.host());
  host_.host().ScheduleKey("b");  // delivered when the screen next waits: in the hold
  Show();
  EXPECT_DOUBLE_EQ(watching_->holdEnd, watching_->holdStart);
}

}  // namespace
}  // namespace peklar
