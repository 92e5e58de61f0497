#include "text/PaintText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/Display.h"
#include "platform/Drawing.h"
#include "platform/NumberedFiles.h"
#include "platform/TextOutput.h"
#include "text/TextTestSupport.h"

namespace peklar {
namespace {

using testing::IndexEntry;
using testing::SizeOf;
using testing::WriteStore;

// GB2312 codes with glyphs in the test store (record numbers 1411, 1412, 1413) and the
// code 0xB0 0x41 (a lead byte before an ASCII byte, record 1315).
const std::string kFirst = "\xB0\xA1";
const std::string kSecond = "\xB0\xA2";
const std::string kUnknown = "\xB0\xA3";
const std::string kLeadAscii = "\xB0\x41";  // "\xB0" then "A"

// Row 0 full, then rows with a few pixels on either half, the rest blank.
GlyphBitmap SampleGlyph() {
  GlyphBitmap glyph{};
  glyph[0] = 0xFF;
  glyph[1] = 0xFF;
  glyph[2 * 3] = 0x81;
  glyph[2 * 3 + 1] = 0x42;
  glyph[2 * 15] = 0x10;
  glyph[2 * 15 + 1] = 0x01;
  return glyph;
}

GlyphBitmap SecondGlyph() {
  GlyphBitmap glyph{};
  for (std::size_t r = 0; r < 16; ++r)
    glyph[2 * r + r / 8] = static_cast<std::uint8_t>(0x80 >> (r % 8));
  return glyph;
}

bool Ink(const GlyphBitmap& glyph, int r, int c) {
  return (glyph[static_cast<std::size_t>(2 * r + c / 8)] & (0x80 >> (c % 8))) != 0;
}

class PaintTextTest : public testing::TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    WriteStore({{1411, 1}, {1412, 2}, {1315, 1}}, {SampleGlyph(), SecondGlyph()});
  }

  static std::vector<std::uint8_t> Pixels() {
    const auto& p = CurrentDisplay().pixels;
    return {p.begin(), p.end()};
  }

  static void FillScreen(int colour) { FillBox(0, 0, 639, 349, colour); }

  // Every pixel of the screen is `background` except the glyph drawn from (x0, y0) at the given
  // scale, whose ink pixels are `ink`.
  static void ExpectGlyphAt(const GlyphBitmap& glyph, int x0, int y0, int xs, int ys, int ink,
                            int background) {
    int wrong = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const int gx = x - x0;
        const int gy = y - y0;
        const bool inGlyph = gx >= 0 && gy >= 0 && gx < 16 * xs && gy < 16 * ys;
        const int expected = inGlyph && Ink(glyph, gy / ys, gx / xs) ? ink : background;
        if (PixelAttribute(x, y) != expected && ++wrong <= 5) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << PixelAttribute(x, y)
                        << ", expected " << expected;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
};

TEST(DecodeTextAttr, SplitsColourAndScales) {
  struct Case {
    int code, colour, xScale, yScale;
  };
  constexpr Case kCases[] = {{1421, 14, 2, 1},    {211, 2, 1, 1},   {1264, 12, 6, 4},
                             {1532, 15, 3, 2},    {1445, 14, 4, 5}, {0, 0, 0, 0},
                             {-1421, -14, -2, -1}};
  for (const Case& c : kCases) {
    const TextAttrParts parts = DecodeTextAttr(c.code);
    EXPECT_EQ(parts.colour, c.colour) << c.code;
    EXPECT_EQ(parts.xScale, c.xScale) << c.code;
    EXPECT_EQ(parts.yScale, c.yScale) << c.code;
  }
}

TEST_F(PaintTextTest, EmptyTextSetsColourAndBracketsTheStore) {
  std::remove(kGlyphIndexFile);
  std::remove(kGlyphBitmapFile);
  const std::vector<std::uint8_t> before = Pixels();
  PaintAt(7, 33, 1231, "");
  EXPECT_EQ(CurrentDisplay().foreground, 12);
  EXPECT_EQ(SizeOf(kGlyphIndexFile), 16494);  // initialised by the open
  EXPECT_EQ(FreeFile(), 1);                   // and closed again
  EXPECT_EQ(Pixels(), before);
  EXPECT_EQ(CursorRow(), 7);
  EXPECT_EQ(CursorColumn(), 33);
}

TEST_F(PaintTextTest, CursorMovesAsTheTextIsWalked) {
  struct Case {
    int row, column, attr;
    std::string text;
    int endRow, endColumn;
  };
  const Case kCases[] = {
      {5, 10, 1511, kFirst, 5, 12},
      {1, 10, 1511, kFirst, 2, 12},  // a pair on row 1 is painted as on row 2
      {1, 5, 1511, "AB", 1, 7},      // ASCII stays on row 1
      {5, 77, 1511, kFirst, 5, 79},
      {5, 78, 1511, kFirst, 7, 1},            // past column 79: column 1, two rows down
      {1, 78, 1511, kFirst, 4, 1},            // from the raised row
      {5, 10, 1521, kFirst + kFirst, 5, 18},  // x-scale 2: 4 columns a pair
      {5, 10, 1541, kFirst, 5, 18},           // x-scale 4: 8 columns
      {5, 10, 1264, kFirst, 5, 22},           // the y-scale leaves the cursor's row alone
      {5, 72, 1541, kFirst, 7, 1},
      {5, 10, 1511, "a b", 5, 13},
      {5, 10, 1511, kFirst + " " + kSecond, 5, 15},
      {5, 10, 1511, kLeadAscii, 5, 12},  // a lead byte and an ASCII byte are one pair
      {5, 79, 1511, "xy", 6, 1},         // PrintText wraps by itself
      {5, 10, 1521, "\x80\x9F", 5, 12},  // bytes below 160 are single characters
      {5, 10, 1521, "\xA0\xFF", 5, 14},  // 160 starts a pair (record 1)
  };
  for (const Case& c : kCases) {
    PaintAt(c.row, c.column, c.attr, c.text);
    EXPECT_EQ(CursorRow(), c.endRow) << c.attr << " \"" << c.text << "\" from " << c.column;
    EXPECT_EQ(CursorColumn(), c.endColumn) << c.attr << " \"" << c.text << "\" from " << c.column;
  }
}

// Where a glyph lands and how large: (8 x (column - 1), 14 x row - 16) at its scale, a pair on
// row 1 as on row 2, and a lead byte before an ASCII byte as one pair from its own record.
TEST_F(PaintTextTest, GlyphLandsAtItsOriginInItsScale) {
  struct Case {
    const char* what;
    int row, column, attr;
    std::string text;
    int x0, y0, xs, ys;
  };
  const Case cases[] = {
      {"1 x 1", 5, 10, 1511, kFirst, 72, 54, 1, 1},
      {"on row 1", 1, 1, 1311, kFirst, 0, 12, 1, 1},
      {"2 x 2", 6, 20, 1422, kFirst, 152, 68, 2, 2},
      {"6 x 4", 6, 20, 1264, kFirst, 152, 68, 6, 4},
      {"3 x 1", 6, 20, 1531, kFirst, 152, 68, 3, 1},
      {"lead byte and ASCII byte", 5, 10, 1511, kLeadAscii, 72, 54, 1, 1},  // record 1315
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearScreen();
    PaintAt(c.row, c.column, c.attr, c.text);
    ExpectGlyphAt(SampleGlyph(), c.x0, c.y0, c.xs, c.ys, c.attr / 100, 0);
  }
}

TEST_F(PaintTextTest, SmallTextTwiceRestoresTheScreenMagnifiedStaysPainted) {
  FillBox(100, 40, 300, 120, 9);
  const std::vector<std::uint8_t> background = Pixels();
  PaintAt(5, 15, 1511, kFirst + " " + kSecond);
  EXPECT_NE(Pixels(), background);
  PaintAt(5, 15, 1511, kFirst + " " + kSecond);
  EXPECT_EQ(Pixels(), background);

  PaintAt(5, 15, 1522, kFirst + kSecond);
  const std::vector<std::uint8_t> once = Pixels();
  EXPECT_NE(once, background);
  PaintAt(5, 15, 1522, kFirst + kSecond);
  EXPECT_EQ(Pixels(), once);
}

TEST_F(PaintTextTest, SmallInkIsXorMagnifiedInkIsTheColour) {
  struct Case {
    int background, attr, ink;
  };
  constexpr Case kCases[] = {{1, 1411, 15}, {1, 1422, 14}, {0, 1411, 14},
                             {0, 1422, 14}, {12, 1211, 0}, {7, 211, 5}};
  for (const Case& c : kCases) {
    FillScreen(c.background);
    PaintAt(5, 10, c.attr, kFirst);
    const int scale = c.attr % 10;
    ExpectGlyphAt(SampleGlyph(), 72, 54, scale, scale, c.ink, c.background);
  }
}

TEST_F(PaintTextTest, BlankLeavesThePixelsUnderItAlone) {
  FillScreen(9);
  PaintAt(5, 10, 1511, kFirst + " " + kSecond);
  // The blank's cell (row 5, column 12) and the 2 rows above it, where no glyph reaches.
  for (int y = 54; y < 70; ++y) {
    for (int x = 88; x < 96; ++x) ASSERT_EQ(PixelAttribute(x, y), 9) << x << ", " << y;
  }
  // The pair after the blank starts at column 13.
  EXPECT_EQ(PixelAttribute(96, 54 + 0), 9 ^ 15);
}

TEST_F(PaintTextTest, AsciiGoesThroughPrintTextAtNormalSizeInTheColour) {
  PaintAt(5, 10, 1445, "H");
  bool inked = false;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool inCell = x >= 72 && x < 80 && y >= 56 && y < 70;
      const int p = PixelAttribute(x, y);
      if (!inCell) {
        ASSERT_EQ(p, 0) << x << ", " << y;
      }
      ASSERT_TRUE(p == 0 || p == 14) << x << ", " << y;
      inked = inked || p == 14;
    }
  }
  EXPECT_TRUE(inked);
  EXPECT_EQ(CurrentDisplay().foreground, 14);
}

TEST_F(PaintTextTest, CodeWithoutBitmapPaintsBlankAndIsAppendedOnce) {
  const std::vector<std::uint8_t> before = Pixels();
  PaintAt(5, 10, 1511, kUnknown + kUnknown);
  PaintAt(5, 10, 1522, kUnknown);
  EXPECT_EQ(Pixels(), before);
  EXPECT_EQ(IndexEntry(1413), 3);
  EXPECT_EQ(SizeOf(kGlyphBitmapFile), 96);
}

// Records the order in which a magnified glyph's boxes appear: every drawing operation is
// presented, and each present shows one more box.
class RecordingHost : public VirtualHost {
 public:
  void Present(const DisplayState& display, bool force) override {
    VirtualHost::Present(display, force);
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
      const auto at = static_cast<std::size_t>(i);
      if (display.pixels[at] != last_[at]) {
        boxes_.emplace_back(i % kScreenWidth, i / kScreenWidth);
        break;
      }
    }
    std::copy(display.pixels.begin(), display.pixels.end(), last_.begin());
  }
  const std::vector<std::pair<int, int>>& boxes() const { return boxes_; }

 private:
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> last_{};
  std::vector<std::pair<int, int>> boxes_;
};

TEST_F(PaintTextTest, MagnifiedBoxesGoRowByRowEachHalfFromItsRightmostPixel) {
  RecordingHost recorder;
  InstallHost(&recorder);
  PaintAt(6, 20, 1422, kFirst);
  InstallHost(&host_.host());
  // x0 = 152, y0 = 68, 2 x 2 boxes.
  std::vector<std::pair<int, int>> expected;
  for (const int c : {7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8}) {
    expected.emplace_back(152 + 2 * c, 68);  // row 0 is full
  }
  for (const int c : {7, 0, 14, 9}) expected.emplace_back(152 + 2 * c, 68 + 2 * 3);
  for (const int c : {3, 15}) expected.emplace_back(152 + 2 * c, 68 + 2 * 15);
  EXPECT_EQ(recorder.boxes(), expected);
}

TEST_F(PaintTextTest, LeadByteAtTheEndIsFailure5AndPaintsNothing) {
  const long bitmaps = SizeOf(kGlyphBitmapFile);
  try {
    PaintAt(5, 10, 1511, "A\xB0");
    ADD_FAILURE() << "no failure for a lead byte at the end";
  } catch (const RuntimeFailure& failure) {
    EXPECT_EQ(failure.number, kIllegalFunctionCall);
  }
  EXPECT_EQ(FreeFile(), 1);  // the store is not left open

  SetFailureMode(FailureMode::SkipFailures);
  ClearScreen();
  PaintAt(5, 10, 1511, "\xB0");
  PaintAt(5, 10, 1511, kFirst + "\xB0");
  ExpectGlyphAt(SampleGlyph(), 72, 54, 1, 1, 15, 0);
  EXPECT_EQ(CursorColumn(), 12);
  EXPECT_EQ(SizeOf(kGlyphBitmapFile), bitmaps);
}

// Failing steps travel until failures are skipped; then each is abandoned and the painting goes
// on with the next step.
TEST_F(PaintTextTest, FailingStepsFollowTheFailureRule) {
  struct Case {
    int row, column;
    std::string text;
    int endRow, endColumn;  // under SkipFailures
  };
  const Case kCases[] = {
      {5, 80, kFirst, 7, 1},     // the block would reach past the screen's right edge
      {5, 80, " A", 6, 1},       // the blank cannot move on; "A" wraps to the next row
      {24, 78, kFirst, 24, 78},  // the wrap to row 26 fails: the cursor stays
  };
  for (const Case& c : kCases) {
    SetFailureMode(FailureMode::ErrorPage);
    try {
      PaintAt(c.row, c.column, 1511, c.text);
      ADD_FAILURE() << "no failure for \"" << c.text << "\" at " << c.row << ", " << c.column;
    } catch (const RuntimeFailure& failure) {
      EXPECT_EQ(failure.number, kIllegalFunctionCall);
    }
    EXPECT_EQ(FreeFile(), 1);

    SetFailureMode(FailureMode::SkipFailures);
    PaintAt(c.row, c.column, 1511, c.text);
    EXPECT_EQ(FreeFile(), 1);
    EXPECT_EQ(CursorRow(), c.endRow) << c.text;
    EXPECT_EQ(CursorColumn(), c.endColumn) << c.text;
  }
}

TEST_F(PaintTextTest, SmallPairAtColumnEightyDrawsNothing) {
  SetFailureMode(FailureMode::SkipFailures);
  const std::vector<std::uint8_t> before = Pixels();
  PaintAt(5, 80, 1511, kFirst);
  EXPECT_EQ(Pixels(), before);
}

TEST_F(PaintTextTest, MagnifiedGlyphIsClippedAtTheEdgesWithoutFailure) {
  PaintAt(23, 75, 1445, kFirst);  // 64 x 80 pixels from (592, 306)
  EXPECT_EQ(PixelAttribute(636, 306), 14);
  EXPECT_EQ(PixelAttribute(639, 310), 14);
  EXPECT_EQ(CursorRow(), 25);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(PaintTextTest, InTextModeOnlyTheAsciiIsWritten) {
  SetFailureMode(FailureMode::SkipFailures);
  OpenTextMode();
  PaintAt(3, 1, 1511, "OK" + kFirst + "!");
  EXPECT_EQ(CursorColumn(), 6);
  EXPECT_EQ(CurrentDisplay().text.characters[2 * kTextColumns + 0], 'O');
  EXPECT_EQ(CurrentDisplay().text.characters[2 * kTextColumns + 4], '!');
}

}  // namespace
}  // namespace peklar
