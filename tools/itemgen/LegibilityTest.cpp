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
      {lines(0, 2), true},   // two pixels apart: one white row between
      {lines(0, 3), false},  // three: the floor
      {lines(0, 1), true},   // touching
      {lines(35, 1), false}, // side by side nowhere
  };
  for (const Case& c : cases) EXPECT_EQ(!CloseParallels(c.picture).empty(), c.close);
  // Two rings 2 visual units apart run closer than 3 pixels at top and bottom; a ring alone is
  // no pair of lines.
  Picture rings = DrawFigures({.shape = ShapeKind::Circle, .radius = 14}, kW, kH);
  EXPECT_TRUE(CloseParallels(rings).empty());
  rings.Add(DrawFigures({.shape = ShapeKind::Circle, .radius = 12}, kW, kH));
  EXPECT_FALSE(CloseParallels(rings).empty());
}

}  // namespace
}  // namespace peklar::itemgen
