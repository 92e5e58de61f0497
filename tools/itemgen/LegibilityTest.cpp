#include "tools/itemgen/Legibility.h"

#include <gtest/gtest.h>

#include "tools/itemgen/Codes.h"
#include "tools/itemgen/FigureCell.h"

namespace peklar::itemgen {
namespace {

constexpr int kW = 76, kH = 41;

ItemModel SizeAndLine() {
  ItemModel m;
  m.attributes = {"size", "line", "shape"};
  m.kinds = {AttributeKind::Size, AttributeKind::Line, AttributeKind::Shape};
  return m;
}

Bitmap Circle(double radius) {
  return Rasterize(DrawFigures({.shape = ShapeKind::Circle, .radius = radius}, kW, kH), kW, kH);
}

TEST(TooAlike, WantsSizesTellableApartAcrossAndDown) {
  const ItemModel m = SizeAndLine();
  // Radii 10 and 13 differ by 6 pixels across but only 4 or so down.
  EXPECT_NE(TooAlike(m, {10, 0, 1}, {13, 0, 1}, Circle(10), Circle(13)).find("only in size"),
            std::string::npos);
  EXPECT_EQ(TooAlike(m, {10, 0, 1}, {14, 0, 1}, Circle(10), Circle(14)), "");
  // Another difference besides the size: told apart by that.
  EXPECT_EQ(TooAlike(m, {10, 0, 1}, {13, 0, 2}, Circle(10), Circle(13)), "");
}

TEST(TooAlike, RefusesDashedAgainstDottedAlone) {
  const ItemModel m = SizeAndLine();
  const Bitmap b = Circle(12);
  EXPECT_NE(TooAlike(m, {12, code::kDashed, 1}, {12, code::kDotted, 1}, b, b), "");
  EXPECT_EQ(TooAlike(m, {12, code::kSolid, 1}, {12, code::kDashed, 1}, b, b), "");
  EXPECT_EQ(TooAlike(m, {12, code::kDashed, 1}, {12, code::kDotted, 2}, b, b), "");
}

TEST(CloseParallels, FindsTwoLinesCloserThanThreePixels) {
  struct Case {
    Picture picture;
    bool close;
  };
  auto lines = [](int gapX, int gapY) {
    Picture p;
    p.Add({{10, 10}, {40, 10 + 0}});
    p.Add({{10 + gapX, 10 + gapY}, {40 + gapX, 10 + gapY}});
    return p;
  };
  const Case cases[] = {
      {lines(0, 2), true},    // two pixels apart: one white row between
      {lines(0, 3), false},   // three: the floor
      {lines(0, 1), true},    // touching
      {lines(35, 1), false},  // side by side nowhere
  };
  for (const Case& c : cases) EXPECT_EQ(!CloseParallels(c.picture).empty(), c.close);
  // Two rings 2 visual units apart run closer than 3 pixels at top and bottom; a ring alone is
  // no pair of lines.
  Picture rings = DrawFigures({.shape = ShapeKind::Circle, .radius = 14}, kW, kH);
  EXPECT_TRUE(CloseParallels(rings).empty());
  rings.Add(DrawFigures({.shape = ShapeKind::Circle, .radius = 12}, kW, kH));
  EXPECT_FALSE(CloseParallels(rings).empty());
}

// A pattern of one parameter with the piece's place after it, as set A's items have.
ItemModel PatternModel(std::vector<Repeat> repeats) {
  ItemModel m;
  m.grid = 1;
  m.attributes = {"spacing", "mirrored", "shift x", "shift y"};
  m.kinds = {AttributeKind::Pattern, AttributeKind::Patch, AttributeKind::Patch,
             AttributeKind::Patch};
  m.cells = {{38, 0, 0, 0}};
  m.repeats = std::move(repeats);
  return m;
}

TEST(PieceInStep, WantsAQuarterPeriodAndSixPixelsInOneRepeat) {
  const Repeat across{Axis::Across, 38};
  const Repeat down{Axis::Down, 15};
  const Repeat rising{Axis::Across, 24, 1};          // lines x + y = c
  const Repeat staggered{Axis::Across, 32, -8, 11};  // each row 8 pixels on from the last
  const Repeat halfway{Axis::Across, 20, -10, 10};   // bricks: a course on is half a brick on
  struct Case {
    std::vector<Repeat> repeats;
    int dx, dy;
    bool inStep;
  };
  const Case cases[] = {
      {{across}, -9, 0, true},  // 9 of 38: short of a quarter, 9.5
      {{across}, -10, 0, false},
      {{across}, -28, 0, false},  // 28 is 10 short of the next line
      {{across}, -29, 0, true},
      {{across}, 0, -20, true},  // upright lines: a piece from further down is the same
      {{across, down}, -5, -5, true},
      {{across, down}, -1, -6, false},  // six down of 15
      {{across, down}, -1, -9, false},  // 9 down is 6 short of the next
      {{across, down}, -1, -10, true},
      {{rising}, -8, 0, false},
      {{rising}, -8, 4, true},        // the line meets the edges only 4 pixels off
      {{rising}, -4, -4, false},      // as far off as 8 across
      {{staggered}, -8, -11, true},   // a row up and a step across: the pattern itself
      {{staggered}, -8, -4, false},   // counted as the same row: 8 across
      {{staggered}, -16, -7, false},  // counted as the row above: 8 across
      {{staggered}, -12, -7, true},   // the row above: 4 across
      {{halfway}, 0, -5, true},       // half a course: the nearer reading, a course up, fits
      {{halfway}, -10, -5, true},     // ... and here the same course does
      {{halfway}, -5, -5, true},
      {{halfway}, -3, -4, true},
      {{halfway}, -14, -3, false},  // the same course: 6 across
      {{halfway}, -6, -5, true},    // 6 across in one reading, 4 in the other
  };
  for (const Case& c : cases) {
    const ItemModel m = PatternModel(c.repeats);
    EXPECT_EQ(!PieceInStep(m, {38, 0, c.dx, c.dy}).empty(), c.inStep) << c.dx << ", " << c.dy;
  }
}

TEST(PieceInStep, LeavesChangedDetailsAndMirroredPiecesToTheOtherChecks) {
  const ItemModel m = PatternModel({{Axis::Across, 38}});
  EXPECT_EQ(PieceInStep(m, {40, 0, 0, 0}), "");  // another spacing, in place
  EXPECT_EQ(PieceInStep(m, {38, 1, 0, 0}), "");  // mirrored
  EXPECT_NE(PieceInStep(m, {38, 0, -38, 0}), "");
  EXPECT_NE(PieceInStep(PatternModel({}), {38, 0, -19, 0}).find("declares none"),
            std::string::npos);
}

TEST(RepeatsUnlike, ConfirmsTheRepeatsOnThePicture) {
  constexpr int kWidth = 300, kHeight = 150;
  const Rect area{0, 0, kWidth - 1, kHeight - 1};
  const Rect hole{180, 80, 250, 120};
  auto lines = [&](int period, bool rising) {
    Picture p;
    for (int c = -kHeight; c < kWidth + kHeight; c += period) {
      if (rising) {
        p.Add({{c, 0}, {c - kHeight + 1, kHeight - 1}});
      } else {
        p.Add({{c, 0}, {c, kHeight - 1}});
      }
    }
    return Rasterize(p, kWidth, kHeight);
  };
  const Bitmap upright = lines(38, false), slanted = lines(24, true);
  struct Case {
    const Bitmap* picture;
    std::vector<Repeat> repeats;
    const char* problem;  // empty: the repeats are the picture's
  };
  const Case cases[] = {
      {&upright, {{Axis::Across, 38}}, ""},
      {&upright, {{Axis::Across, 76}}, "unchanged by a shift of (38, 0)"},
      {&upright, {{Axis::Across, 19}}, "(19, 0) that its repeats keep in step"},
      {&upright, {{Axis::Across, 38}, {Axis::Down, 20}}, "unchanged by a shift of"},
      {&slanted, {{Axis::Across, 24, 1}}, ""},
      {&slanted, {{Axis::Across, 24}}, "unchanged by a shift of"},  // the slant left out
  };
  for (const Case& c : cases) {
    const std::vector<std::string> found = RepeatsUnlike(c.repeats, *c.picture, area, hole, 60, 40);
    if (std::string(c.problem).empty()) {
      EXPECT_TRUE(found.empty()) << found.front();
    } else {
      ASSERT_FALSE(found.empty()) << c.problem;
      EXPECT_NE(found.front().find(c.problem), std::string::npos) << found.front();
    }
  }
}

}  // namespace
}  // namespace peklar::itemgen
