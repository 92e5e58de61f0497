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

TEST(PieceInStep, WantsHalfAPeriodInOneRepeat) {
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
  const Case cases[] =
      {
          {{across}, -18, 0, true},  // 18 of 38: short of half, 19
          {{across}, -19, 0, false},
          {{across}, -10, 0, true},  // a quarter is not enough
          {{across}, -20, 0, true},  // 20 is 18 short of the next line
          {{across}, -57, 0, false},
          {{across}, 0, -20, true},  // upright lines: a piece from further down is the same
          {{across, down}, -5, -5, true},
          {{across, down}, -1, -7, false},  // seven down of 15: half, in whole pixels
          {{across, down}, -1, -6, true},
          {{across, down}, -19, -15, false},
          {{rising}, -12, 0, false},
          {{rising}, -8, 0, true},
          {{rising}, -6, -6, false},       // as far off as 12 across
          {{rising}, -12, 4, true},        // the line meets the edges only 8 pixels off
          {{staggered}, -8, -11, true},    // a row up and a step across: the pattern itself
          {{staggered}, -16, -4, false},   // counted as the same row: 16 across
          {{staggered}, -24, -11, false},  // the row above: 16 across
          {{staggered}, -12, -7, true},    // the row above: 4 across
          {{halfway}, -10, 0, false},      // half a brick in the same course
          {{halfway}, 0, -10, false},      // a course up is half a brick on
          {{halfway}, -10, -10, true},     // ... and back in step
          {{halfway}, -5, -5, true},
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
