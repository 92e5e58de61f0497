/*
 * Runs the display operations against a virtual host and checks what they leave behind: pixels and
 * palette through CurrentDisplay() and PixelAttribute(), text through TextRow, failure numbers
 * through FailureOf (0 when nothing failed) and the time spent through the host's Elapsed(). The
 * operations share one program-wide display, so a test has its host and mode in place before it
 * draws. Tests on the DisplayTest fixture start in the graphics mode; the plain ones that need a
 * display make their own ScopedVirtualHost and open the graphics mode themselves if they want it.
 */
#include "platform/Blocks.h"
#include "platform/Display.h"
#include "platform/Drawing.h"
#include "platform/TextOutput.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/Cp437Font.h"
#include "platform/Failure.h"
#include "platform/FailureTestSupport.h"
#include "platform/Pacing.h"
#include "platform/virtual/VirtualHost.h"

namespace peklar {
namespace {

using testing::FailureOf;

// Rgb has no comparison of its own. This one sits in the unnamed namespace, where gtest's
// templates do not find it, so colours are compared with EXPECT_TRUE(a == b) rather than
// EXPECT_EQ.
bool operator==(const Rgb& a, const Rgb& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The colour a viewer would see: attribute, then palette entry, then RGB. The point must be on the
// page, because the -1 that PixelAttribute gives elsewhere would become a huge palette index.
Rgb Shown(int x, int y) {
  return ColourValueToRgb(CurrentDisplay().palette[static_cast<std::size_t>(PixelAttribute(x, y))]);
}

// Scans the whole page, so an expected count also proves that no stray pixel of that attribute was
// set elsewhere.
int CountAttribute(int attribute) {
  int count = 0;
  for (std::uint8_t pixel : CurrentDisplay().pixels) count += pixel == attribute;
  return count;
}

// The text screen's row as written (up to writtenTo).
std::string TextRow(int row) {
  // Rows count from 1 here, as in Locate, but from 0 in the arrays: row 3 starts at character 160.
  // A row not written since the last clear gives an empty string.
  const TextScreen& text = CurrentDisplay().text;
  const auto* start = text.characters.data() + (row - 1) * kTextColumns;
  return std::string(start, start + text.writtenTo[static_cast<std::size_t>(row - 1)]);
}

// The cell's shape as read back from the page: '#' for the attribute `ink`, '.' for 0, '?' for
// anything else.
std::vector<std::string> CellPicture(int row, int column, int ink) {
  std::vector<std::string> picture;
  for (int y = 0; y < kCellHeight; ++y) {
    std::string line;
    for (int x = 0; x < kCellWidth; ++x) {
      // Rows and columns count from 1, so the cell at row 2, column 3 has its top left pixel at
      // (16, 14).
      const int attribute = PixelAttribute(8 * (column - 1) + x, 14 * (row - 1) + y);
      line += attribute == ink ? '#' : attribute == 0 ? '.' : '?';
    }
    picture.push_back(line);
  }
  return picture;
}

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The mode has to be opened first: SetPixelCoordinates fails with 5 in text mode.
    OpenGraphicsMode();
    SetPixelCoordinates();
  }
  // As a member, the virtual host exists before SetUp draws on the display and lasts until the
  // test is over.
  ScopedVirtualHost scoped_;
};

TEST_F(DisplayTest, GraphicsModeOpensWithTheDefaultPaletteForegroundAndCursor) {
  const DisplayState& display = CurrentDisplay();
  EXPECT_EQ(display.mode, DisplayMode::Graphics);
  EXPECT_EQ(display.palette, kDefaultPalette);
  EXPECT_EQ(display.foreground, 15);
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorColumn(), 1);
  // Equal to the page's 224000 pixels, so not one is left over from an earlier test.
  EXPECT_EQ(CountAttribute(0), kScreenWidth * kScreenHeight);
}

TEST(DisplayColours, SixtyFourColourScheme) {
  struct Case {
    int value;
    Rgb rgb;
  };
  // The values mix primary bits (0-2) and secondary bits (3-5). For example 11 has bits 0, 1 and 3
  // set: blue gets both of its bits (0xFF), green its primary alone (0xAA) and red nothing.
  constexpr std::array<Case, 10> kCases = {{
      {0, {0, 0, 0}},
      {1, {0, 0, 0xAA}},
      {4, {0xAA, 0, 0}},
      {7, {0xAA, 0xAA, 0xAA}},
      {11, {0, 0xAA, 0xFF}},
      {20, {0xAA, 0x55, 0}},  // brown
      {32, {0x55, 0, 0}},
      {56, {0x55, 0x55, 0x55}},
      {59, {0x55, 0xFF, 0xFF}},  // light cyan
      {63, {0xFF, 0xFF, 0xFF}},
  }};
  for (const Case& c : kCases) {
    EXPECT_TRUE(ColourValueToRgb(c.value) == c.rgb) << "colour value " << c.value;
  }
}

// Attribute 11 and colour value 11 are different things here. The default palette shows attribute
// 11 as value 59, light cyan, while SetBackground(11) puts the value 11 itself into entry 0. The
// box must therefore keep its colour while the empty page around it changes.
TEST_F(DisplayTest, SetBackgroundWritesPaletteEntryZeroOnly) {
  FillBox(10, 10, 19, 19, 11);
  const auto pixels = CurrentDisplay().pixels;
  SetBackground(11);
  EXPECT_TRUE(Shown(0, 0) == (Rgb{0, 0xAA, 0xFF}));
  EXPECT_TRUE(Shown(15, 15) == (Rgb{0x55, 0xFF, 0xFF}));  // light cyan stays
  EXPECT_EQ(CurrentDisplay().pixels, pixels);             // no pixel rewritten
  SetBackground(0);
  EXPECT_TRUE(Shown(0, 0) == (Rgb{0, 0, 0}));
  EXPECT_TRUE(Shown(15, 15) == (Rgb{0x55, 0xFF, 0xFF}));
}

TEST_F(DisplayTest, BoxReachingPastTheEdgesShowsOnlyItsTopAndLeftEdges) {
  // 640 and 350 lie one past the last column and row, so the right and bottom sides are clipped
  // away without a failure.
  EXPECT_EQ(FailureOf([] { FrameBox(0, 0, 640, 350, 14); }), 0);
  for (int x = 0; x < kScreenWidth; ++x) EXPECT_EQ(PixelAttribute(x, 0), 14) << x;
  for (int y = 0; y < kScreenHeight; ++y) EXPECT_EQ(PixelAttribute(0, y), 14) << y;
  // 640 + 350 - 1 = 989: the top row and the left column share the corner pixel.
  EXPECT_EQ(CountAttribute(14), kScreenWidth + kScreenHeight - 1);
}

TEST_F(DisplayTest, FillBoxTakesCornersInEitherOrderAndClips) {
  // Put in order and clipped, the box covers x 630-639 and y 340-349, which is 10 x 10 pixels.
  FillBox(700, 400, 630, 340, 5);
  EXPECT_EQ(CountAttribute(5), 10 * 10);
  EXPECT_EQ(PixelAttribute(630, 340), 5);
  EXPECT_EQ(PixelAttribute(629, 340), 0);
  FillBox(-20, -20, -1, 100, 6);  // wholly off the page
  EXPECT_EQ(CountAttribute(6), 0);
}

// A line sets one pixel per step along its longer axis, both ends included: from (20, 30) to (5,
// 33) the longer distance is 15, hence 16 pixels. Drawing it backwards must give the identical
// page, which PlotLine achieves by ordering the end points before it rounds.
TEST_F(DisplayTest, LinesIncludeBothEndsAndDoNotDependOnDirection) {
  struct Case {
    int x1, y1, x2, y2;
    int pixels;
  };
  constexpr std::array<Case, 5> kCases = {{
      {10, 10, 10, 10, 1},
      {10, 10, 15, 10, 6},
      {10, 10, 14, 12, 5},
      {10, 10, 12, 19, 10},
      {20, 30, 5, 33, 16},
  }};
  for (const Case& c : kCases) {
    // Both the count and the page comparison need an empty page, so it is cleared before each
    // drawing.
    ClearScreen();
    DrawLine(c.x1, c.y1, c.x2, c.y2, 9);
    const auto forward = CurrentDisplay().pixels;
    EXPECT_EQ(CountAttribute(9), c.pixels);
    EXPECT_EQ(PixelAttribute(c.x1, c.y1), 9);
    EXPECT_EQ(PixelAttribute(c.x2, c.y2), 9);
    // Every pixel lies within half a pixel of the true line, across its longer axis.
    const bool steep = std::abs(c.y2 - c.y1) > std::abs(c.x2 - c.x1);
    // The cases stay below 40 in both coordinates, so this corner of the page holds the whole
    // line.
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        // Level and upright lines have no rounding to check, and the single-point case would
        // divide by zero below.
        if (PixelAttribute(x, y) != 9 || c.x1 == c.x2 || c.y1 == c.y2) continue;
        const double along = steep ? y - c.y1 : x - c.x1;
        const double slope = steep ? static_cast<double>(c.x2 - c.x1) / (c.y2 - c.y1)
                                   : static_cast<double>(c.y2 - c.y1) / (c.x2 - c.x1);
        const double across = steep ? x - c.x1 : y - c.y1;
        // Exactly 0.5 must pass because halves round upward: from (10, 10) to (14, 12) the true
        // line is at 10.5 for x = 11, and the pixel goes to y = 11.
        EXPECT_LE(std::abs(across - along * slope), 0.5) << x << "," << y;
      }
    }
    ClearScreen();
    DrawLine(c.x2, c.y2, c.x1, c.y1, 9);
    EXPECT_EQ(CurrentDisplay().pixels, forward) << c.x1 << "," << c.y1;
  }
}

// The long line passes exactly through (0, 0) with slope 1/2, so the part from there on must round
// just as a line starting there does. Clipping that moved the end points and recomputed the slope
// could shift pixels.
TEST_F(DisplayTest, ClippedLineSetsTheSamePixelsAsItsVisiblePart) {
  DrawLine(-100, -50, 300, 150, 2);
  const auto clipped = CurrentDisplay().pixels;
  ClearScreen();
  DrawLine(0, 0, 300, 150, 2);
  EXPECT_EQ(CurrentDisplay().pixels, clipped);
  // One pixel for each x from 0 to 300.
  EXPECT_EQ(CountAttribute(2), 301);
}

TEST_F(DisplayTest, ForegroundColourDrawsInTheCurrentForeground) {
  SetForeground(12);
  DrawLine(0, 5, 9, 5, kForegroundColour);
  FillBox(0, 7, 0, 7, kForegroundColour);
  // Ten pixels from the line and one from the box, which has both corners on the same point.
  EXPECT_EQ(CountAttribute(12), 11);
}

// A 16 x 16 block whose row y holds attribute (y + 1) % 16: row 0 is 1, row 2 is 3 and row 15 is
// 0. The pattern also stays on the page at the top left, so a caller that needs an empty page must
// clear it. Needs the graphics mode.
ImageBlock Pattern16() {
  for (int y = 0; y < 16; ++y) DrawLine(0, y, 15, y, (y + 1) % 16);
  return SaveBlock(0, 0, 15, 15);
}

TEST_F(DisplayTest, PutBlockMustLieWhollyOnTheScreen) {
  const ImageBlock block = Pattern16();
  // A 4-byte header, then 16 rows of 4 planes with 2 bytes each: 4 + 128 = 132.
  ASSERT_EQ(block.size(), 132u);
  const auto before = CurrentDisplay().pixels;
  // The block would end at x = 647; the next two cases end at y = 350 and start at x = -1. Unlike
  // lines and boxes, blocks are refused rather than clipped, and the page must stay as it was.
  EXPECT_EQ(FailureOf([&] { PutBlock(632, 100, block, PutMode::Replace); }), 5);
  EXPECT_EQ(FailureOf([&] { PutBlock(100, 335, block, PutMode::Xor); }), 5);
  EXPECT_EQ(FailureOf([&] { PutBlock(-1, 100, block, PutMode::Replace); }), 5);
  EXPECT_EQ(CurrentDisplay().pixels, before);
  // The furthest position that fits: the block ends exactly at (639, 349).
  EXPECT_EQ(FailureOf([&] { PutBlock(624, 334, block, PutMode::Replace); }), 0);
  EXPECT_EQ(PixelAttribute(639, 349), 0);  // the last row, y = 15, holds attribute 0
  EXPECT_EQ(PixelAttribute(624, 334), 1);
}

TEST_F(DisplayTest, ReplaceCopiesZeroPixelsAndXorTwiceRestores) {
  const ImageBlock block = Pattern16();
  FillBox(200, 100, 239, 139, 6);
  PutBlock(210, 110, block, PutMode::Replace);
  // Replace treats attribute 0 like the others: the block's last row wipes out the 6 beneath it.
  EXPECT_EQ(PixelAttribute(210, 110 + 15), 0);
  EXPECT_EQ(PixelAttribute(210, 110 + 2), 3);
  const auto before = CurrentDisplay().pixels;
  // Overlaps the block put before, so the second Xor has to bring back mixed contents, not just a
  // plain fill.
  PutBlock(205, 105, block, PutMode::Xor);
  // 6 ^ 3 is 5, still a valid attribute: Xor of two values in 0-15 stays in 0-15.
  EXPECT_EQ(PixelAttribute(205, 105 + 2), 6 ^ 3);
  PutBlock(205, 105, block, PutMode::Xor);
  EXPECT_EQ(CurrentDisplay().pixels, before);
}

// A 10 x 2 rectangle: strips of two bytes, pixels 8 and 9 in the second byte.
TEST_F(DisplayTest, ImageBlockByteLayout) {
  constexpr std::array<std::array<int, 10>, 2> kAttributes = {{
      {1, 2, 4, 8, 15, 0, 0, 0, 0, 3},
      {0, 0, 0, 0, 0, 0, 0, 0, 5, 10},
  }};
  auto attributeAt = [&](int x, int y) {
    return kAttributes[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  };
  FillBox(95, 95, 115, 105, 7);  // a frame of 7 around the rectangle, outside the block
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 10; ++x) FillBox(100 + x, 100 + y, 100 + x, 100 + y, attributeAt(x, y));
  }
  // Each row is stored as four strips, one per attribute bit, with the leftmost pixel in the
  // highest bit. In row 0 the lowest attribute bit is set at x = 0 and 4 (0x88) and at x = 9 (0x40
  // in the second byte). The 6 unused bits at the end of a strip are 0, although the pixels beyond
  // the rectangle are 7.
  const ImageBlock expected = {
      10,   0,    2,    0,                             // width, height
      0x88, 0x40, 0x48, 0x40, 0x28, 0x00, 0x18, 0x00,  // row 0: planes 1, 2, 4, 8
      0x00, 0x80, 0x00, 0x40, 0x00, 0x80, 0x00, 0x40,  // row 1
  };
  EXPECT_EQ(SaveBlock(109, 101, 100, 100), expected);  // corners in either order

  // Bits beyond the width are ignored when the block is put.
  ImageBlock padded = expected;
  // Index 5 is the second byte of the first strip, after the 4-byte header. 0x3F sets its six low
  // bits, the places of pixels 10-15, which the 10-pixel width leaves out.
  for (std::size_t strip = 5; strip < padded.size(); strip += 2) padded[strip] |= 0x3F;
  FillBox(300, 200, 320, 210, 7);
  PutBlock(300, 200, padded, PutMode::Replace);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 10; ++x) EXPECT_EQ(PixelAttribute(300 + x, 200 + y), attributeAt(x, y));
    // Pixel 10, just right of the block, keeps the 7 although its padding bits were set.
    EXPECT_EQ(PixelAttribute(310, 200 + y), 7);
  }
}

TEST_F(DisplayTest, MalformedBlocksFailWithoutDrawing) {
  const ImageBlock good = Pattern16();
  // Pattern16 has drawn on the page; only from an empty page does the count after the loop show
  // that nothing was put.
  ClearScreen();
  // Covers a missing header, a cut-off header, too little data, zero sizes and a size far beyond
  // the data present. They are put at (0, 0), so the position is not what gets most of them
  // refused.
  const std::vector<ImageBlock> kMalformed = {
      {},
      {16, 0, 16},
      ImageBlock(good.begin(), good.end() - 1),  // one byte short of its header's size
      {0, 0, 1, 0},                              // no width
      {1, 0, 0, 0},                              // no height
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF},            // says 65535 x 65535
  };
  for (const ImageBlock& block : kMalformed) {
    EXPECT_EQ(FailureOf([&] { PutBlock(0, 0, block, PutMode::Replace); }), 5) << block.size();
  }
  EXPECT_EQ(CountAttribute(0), kScreenWidth * kScreenHeight);
  // A block longer than its header says is fine: only the announced bytes are used.
  ImageBlock longer = good;
  // The added bytes are 0xFF, so reading past the announced 132 would leave visible pixels rather
  // than zeros.
  longer.resize(200, 0xFF);
  PutBlock(0, 0, longer, PutMode::Replace);
  EXPECT_EQ(PixelAttribute(3, 2), 3);
}

TEST(DisplayFailures, IllegalCallsRaiseFailureFive) {
  // A well-formed 1 x 1 block of attribute 1, so PutBlock in text mode can be refused for the mode
  // and not for the block.
  const ImageBlock block = {1, 0, 1, 0, 0x80, 0, 0, 0};
  struct Case {
    const char* name;
    std::function<void()> action;
    int failure;
  };
  // These run before the graphics mode is opened. Drawing and blocks need that mode; moving the
  // cursor and printing work without it.
  const std::vector<Case> kTextMode = {
      {"SetPixelCoordinates", [] { SetPixelCoordinates(); }, 5},
      {"DrawLine", [] { DrawLine(0, 0, 1, 1, 1); }, 5},
      {"FrameBox", [] { FrameBox(0, 0, 1, 1, 1); }, 5},
      {"FillBox", [] { FillBox(0, 0, 1, 1, 1); }, 5},
      {"SaveBlock", [] { SaveBlock(0, 0, 1, 1); }, 5},
      {"PutBlock", [&] { PutBlock(0, 0, block, PutMode::Replace); }, 5},
      {"Locate 1, 1", [] { Locate(1, 1); }, 0},
      {"PrintText", [] { PrintText("text mode", LineEnd::Yes); }, 0},
  };
  // Limits are tried from both sides where it matters: row 25 and column 80 pass while 26 and 81
  // fail, and background 63 passes while 64 fails. The fill uses -2 because -1 means the
  // foreground. 40000 does not fit a 16-bit coordinate, so that line is an overflow (6) instead of
  // being clipped.
  const std::vector<Case> kGraphicsMode = {
      {"Locate 0, 1", [] { Locate(0, 1); }, 5},
      {"Locate 26, 1", [] { Locate(26, 1); }, 5},
      {"Locate 1, 0", [] { Locate(1, 0); }, 5},
      {"Locate 1, 81", [] { Locate(1, 81); }, 5},
      {"Locate 26", [] { Locate(26); }, 5},
      {"Locate 25, 80", [] { Locate(25, 80); }, 0},
      {"SetForeground 16", [] { SetForeground(16); }, 5},
      {"SetForeground -1", [] { SetForeground(-1); }, 5},
      {"SetBackground 64", [] { SetBackground(64); }, 5},
      {"SetBackground -1", [] { SetBackground(-1); }, 5},
      {"SetBackground 63", [] { SetBackground(63); }, 0},
      {"SaveBlock off the right", [] { SaveBlock(630, 0, 640, 10); }, 5},
      {"SaveBlock off the top", [] { SaveBlock(0, -1, 10, 10); }, 5},
      {"SaveBlock whole page", [] { SaveBlock(0, 0, 639, 349); }, 0},
      {"DrawLine colour 16", [] { DrawLine(0, 0, 5, 5, 16); }, 5},
      {"FillBox colour -2", [] { FillBox(0, 0, 5, 5, -2); }, 5},
      {"DrawLine beyond 16 bits", [] { DrawLine(0, 0, 40000, 5, 1); }, 6},
      {"PrintUsing picture #.#", [] { PrintUsing("#.#", 1, LineEnd::No); }, 5},
  };
  ScopedVirtualHost scoped;
  for (const Case& c : kTextMode) EXPECT_EQ(FailureOf(c.action), c.failure) << c.name;
  OpenGraphicsMode();
  for (const Case& c : kGraphicsMode) EXPECT_EQ(FailureOf(c.action), c.failure) << c.name;
  // The refused SetForeground calls must not have changed the foreground that came with the mode.
  EXPECT_EQ(CurrentDisplay().foreground, 15);
  // The overflowing line used attribute 1; its coordinates are checked before the first pixel is
  // set.
  EXPECT_EQ(CountAttribute(1), 0);
}

TEST(DisplayModes, GraphicsModeRefusedWhereTheDisplayLacksIt) {
  VirtualHost::Options options;
  options.graphics = false;
  ScopedVirtualHost scoped(options);
  EXPECT_EQ(FailureOf([] { OpenGraphicsMode(); }), 5);
  // A refused mode change must leave the display in text mode, not half switched.
  EXPECT_EQ(CurrentDisplay().mode, DisplayMode::Text);
}

TEST(DisplayText, NumbersInFreeFormatAndPictures) {
  struct Case {
    const char* picture;  // nullptr: PrintNumber
    int value;
    const char* shown;
  };
  // Free format puts a space or a minus in front and a space behind. A picture right-aligns the
  // number in as many places as it has # signs, with the minus taking one of them: -3 fits "##"
  // exactly. A number that does not fit is shown in full after a %, so -10 in "##" becomes "%-10".
  constexpr std::array<Case, 15> kCases = {{
      {nullptr, 0, " 0 "},
      {nullptr, 7, " 7 "},
      {nullptr, -3, "-3 "},
      {nullptr, 32767, " 32767 "},
      {nullptr, -32768, "-32768 "},
      {"##", 5, " 5"},
      {"##", 0, " 0"},
      {"##", 42, "42"},
      {"##", 100, "%100"},
      {"##", -3, "-3"},
      {"##", -10, "%-10"},
      {"###", 7, "  7"},
      {"###", 100, "100"},
      {"###", -10, "-10"},
      {"###", -100, "%-100"},
  }};
  ScopedVirtualHost scoped;
  for (const Case& c : kCases) {
    // Clearing also brings the cursor back to row 1, column 1, which both checks below rely on.
    ClearScreen();
    if (c.picture == nullptr) {
      PrintNumber(c.value, LineEnd::No);
    } else {
      PrintUsing(c.picture, c.value, LineEnd::No);
    }
    EXPECT_EQ(TextRow(1), c.shown) << (c.picture ? c.picture : "free") << " " << c.value;
    EXPECT_EQ(CursorColumn(), 1 + static_cast<int>(std::string(c.shown).size()));
  }
}

// Follows one cursor through the wrap at column 80, a line end and the scroll on row 25. The steps
// build on each other: "cd" ends up on row 4 and is found again on row 3 after the scroll.
TEST(DisplayText, TextModeCursorWrapsEndsLinesAndScrollsAtTheBottom) {
  ScopedVirtualHost scoped;
  Locate(3, 79);
  PrintText("abc", LineEnd::No);
  // Index 78 is column 79: "a" and "b" fill the last two columns and "c" wraps to the next row.
  EXPECT_EQ(TextRow(3).substr(78), "ab");
  EXPECT_EQ(TextRow(4), "c");
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(CursorColumn(), 2);
  PrintText("d", LineEnd::Yes);
  EXPECT_EQ(CursorRow(), 5);
  EXPECT_EQ(CursorColumn(), 1);
  Locate(6);  // the column stays
  EXPECT_EQ(CursorColumn(), 1);
  Locate(25, 1);
  PrintText("bottom", LineEnd::Yes);
  // The line end on row 25 scrolls the text instead of moving the cursor, so "bottom" moves up to
  // row 24 and row 25 is empty.
  EXPECT_EQ(CursorRow(), 25);
  EXPECT_EQ(TextRow(24), "bottom");
  EXPECT_EQ(TextRow(25), "");
  EXPECT_EQ(TextRow(3), "cd");  // every row moved up one
  ClearScreen();
  EXPECT_EQ(TextRow(24), "");
  EXPECT_EQ(CursorRow(), 1);
}

TEST_F(DisplayTest, CharactersPaintTheirWholeCell) {
  // The box lies under both cells, so a character that set just its ink would leave 3s, which
  // CellPicture shows as '?'.
  FillBox(0, 0, 100, 50, 3);
  SetForeground(14);
  Locate(2, 3);
  PrintText("A\x9B", LineEnd::No);
  const std::vector<std::string> kA = {
      "........", "........", "........", "...#....", "..###...", ".##.##..", "##...##.",
      "##...##.", "#######.", "##...##.", "##...##.", "##...##.", "........", "........",
  };
  EXPECT_EQ(CellPicture(2, 3, 14), kA);
  const std::vector<std::string> kCent = {
      "........", "........", "...##...", "...##...", ".#####..", "##...##.", "##......",
      "##......", "##...##.", ".#####..", "...##...", "...##...", "........", "........",
  };
  EXPECT_EQ(CellPicture(2, 4, 14), kCent);
  // The two cells cover x 16-31 and y 14-27, so these two pixels touch them from outside and must
  // keep the fill.
  EXPECT_EQ(PixelAttribute(15, 14), 3);  // left of the cells
  EXPECT_EQ(PixelAttribute(32, 27), 3);  // right of them
  EXPECT_EQ(CursorColumn(), 5);
}

// Code page 865 differs from 437 in three cells; the table holds the 437 shapes there.
TEST(DisplayFont, CodePage437ShapesWhere865Differs) {
  // The font is one run of kFontRows bytes per character, so a character's shape starts at its
  // code times kFontRows.
  const auto rows = [](int character) {
    const auto& font = Cp437Font();
    return std::vector<std::uint8_t>(font.begin() + character * kFontRows,
                                     font.begin() + (character + 1) * kFontRows);
  };
  using Rows = std::vector<std::uint8_t>;
  EXPECT_EQ(rows(0x9D), (Rows{0, 0, 0, 0x66, 0x66, 0x3C, 0x18, 0x7E, 0x18, 0x7E, 0x18, 0x18, 0,
                              0}));  // yen sign
  EXPECT_EQ(rows(0xAF),
            (Rows{0, 0, 0, 0, 0, 0xD8, 0x6C, 0x36, 0x6C, 0xD8, 0, 0, 0, 0}));  // right guillemet
  // The round brackets matter: Rows(n, v) is n copies of v, while braces would make a list of two
  // bytes.
  EXPECT_EQ(rows(0x20), Rows(kFontRows, 0));
  EXPECT_EQ(rows(0xDB), Rows(kFontRows, 0xFF));  // full block
}

// Unlike text mode, the graphics mode does not scroll: text running past column 80 of row 25 goes
// on at column 1 of the same row.
TEST_F(DisplayTest, GraphicsCursorStaysOnTheLastRow) {
  Locate(25, 79);
  PrintText("xyz", LineEnd::No);
  EXPECT_EQ(CursorRow(), 25);
  EXPECT_EQ(CursorColumn(), 2);
  const auto hasInk = [](const std::vector<std::string>& cell) {
    for (const std::string& line : cell) {
      if (line.find('#') != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(hasInk(CellPicture(25, 80, 15)));  // 'y'
  EXPECT_TRUE(hasInk(CellPicture(25, 1, 15)));   // 'z', written on row 25 again
  // Even with nothing to print, the line end moves the cursor to column 1, here without leaving
  // row 25.
  PrintText("", LineEnd::Yes);
  EXPECT_EQ(CursorRow(), 25);
  EXPECT_EQ(CursorColumn(), 1);
}

// Virtual time advances by the drawing cost of the pixels each operation touched.
TEST(DisplayPacing, EachOperationIsChargedForThePixelsItTouched) {
  struct Case {
    const char* name;
    std::function<void()> action;
    // The cost depends on two figures: how many operations were charged and how many pixels they
    // touched together.
    long operations;
    long pixels;
  };
  // Xor with zeros changes no pixel, yet the put is charged for all 256 it covers.
  ImageBlock block(132, 0x00);  // 16 x 16, all zero
  block[0] = 16;
  block[2] = 16;
  // Pixels outside the page are not charged: the line from x = -10 to 9 costs 10. A frame's
  // corners count once: 10 x 5 gives two rows of 10 and two sides of 3, 26 in total. Printing
  // charges one operation per character at 8 x 14 = 112 pixels, and nothing for the line end.
  const std::vector<Case> kCases = {
      {"short line", [] { DrawLine(10, 10, 15, 10, 1); }, 1, 6},
      {"full-height line", [] { DrawLine(5, 8, 5, 341, 1); }, 1, 334},
      {"clipped line", [] { DrawLine(-10, 3, 9, 3, 1); }, 1, 10},
      {"box past the edges", [] { FrameBox(0, 0, 640, 350, 1); }, 1, 989},
      {"frame", [] { FrameBox(10, 10, 19, 14, 1); }, 1, 26},
      {"flat frame", [] { FrameBox(10, 10, 19, 10, 1); }, 1, 10},
      {"thin frame", [] { FrameBox(10, 10, 10, 14, 1); }, 1, 5},
      {"filled box", [] { FillBox(0, 0, 5, 3, 1); }, 1, 24},
      {"block put", [&] { PutBlock(0, 0, block, PutMode::Xor); }, 1, 256},
      {"block saved", [] { SaveBlock(0, 0, 15, 15); }, 1, 256},
      {"printed line", [] { PrintText("twenty characters...", LineEnd::Yes); }, 20, 20 * 112},
      {"clear screen", [] { ClearScreen(); }, 1, 0},
      {"background", [] { SetBackground(9); }, 0, 0},
      {"foreground", [] { SetForeground(9); }, 0, 0},
  };
  for (const Case& c : kCases) {
    // A fresh host and page for each case, so no cursor position, foreground or palette carries
    // over from the one before.
    ScopedVirtualHost scoped;
    OpenGraphicsMode();
    // Read after the mode is opened, so any time spent on that stays out of the measurement.
    const double before = scoped.host().Elapsed();
    c.action();
    EXPECT_NEAR(scoped.host().Elapsed() - before, DrawingCostSeconds(c.operations, c.pixels), 1e-9)
        << c.name;
  }
}

TEST(DisplayPacing, TextModePrintingCostsNothing) {
  ScopedVirtualHost scoped;
  PrintText("a line of text", LineEnd::Yes);
  // Exact equality with 0 holds because no cost at all may be added, not even a rounding error.
  EXPECT_EQ(scoped.host().Elapsed(), 0);
}

// The two animations the model is calibrated on, drawn as the screens draw them.
TEST(DisplayPacing, DashAndCurtainRunAtThePaceOfAPeriodPc) {
  ScopedVirtualHost scoped;
  OpenGraphicsMode();
  // 1248 short lines of 6 pixels, 7488 pixels in all. They take longer than the curtain's far
  // larger area, so here the cost per operation dominates.
  for (int i = 0; i < 624; ++i) {
    DrawLine(i, 100, i + 5, 100, 10);
    DrawLine(i, 110, i + 5, 110, 10);
  }
  EXPECT_NEAR(scoped.host().Elapsed(), 1.5, 1e-6);
  const double dashEnd = scoped.host().Elapsed();
  // 626 upright lines of 334 pixels, 209084 in all, closing in from both sides up to x = 312 and x
  // = 327. With so many pixels per line, this half of the test is sensitive to the cost per pixel.
  for (int i = 0; i < 313; ++i) {
    DrawLine(i, 8, i, 341, 12);
    DrawLine(639 - i, 8, 639 - i, 341, 12);
  }
  EXPECT_NEAR(scoped.host().Elapsed() - dashEnd, 1.0, 1e-6);
}

}  // namespace
}  // namespace peklar
