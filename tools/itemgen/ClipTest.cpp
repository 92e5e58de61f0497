#include "tools/itemgen/Clip.h"

#include <gtest/gtest.h>

#include "tools/itemgen/Raster.h"

namespace peklar::itemgen {
namespace {

// Cutting a line at a region's edge and drawing the pieces on both sides gives back exactly the
// line, and each side's pieces stay on their side.
TEST(PiecesInside, BothSidesTogetherDrawTheOriginalLine) {
  const Rect hole{40, 20, 79, 39};
  const Region inside = [&](const Point& p) { return hole.Contains(p.x, p.y); };
  const Region outside = [&](const Point& p) { return !hole.Contains(p.x, p.y); };
  const std::vector<Stroke> cases = {
      {{0, 30}, {119, 30}},                      // level, through
      {{60, 0}, {60, 59}},                       // upright, through
      {{0, 0}, {119, 57}},                       // shallow slope, through a corner region
      {{5, 55}, {110, 3}},                       // rising
      {{30, 5}, {70, 58}},                       // steep
      {{0, 25}, {45, 27}, {90, 24}, {119, 38}},  // a polyline in and out
      {{41, 21}, {78, 38}},                      // wholly inside
      {{0, 0}, {30, 10}},                        // wholly outside
  };
  for (const Stroke& line : cases) {
    Picture whole;
    whole.Add(line);
    Picture in, out;
    for (const Stroke& s : PiecesInside({line}, inside)) in.Add(s);
    for (const Stroke& s : PiecesInside({line}, outside)) out.Add(s);
    const Bitmap a = Rasterize(in, 120, 60), b = Rasterize(out, 120, 60);
    Bitmap both = a;
    Draw(both, out);
    EXPECT_EQ(both, Rasterize(whole, 120, 60)) << line.front().x << "," << line.front().y;
    EXPECT_EQ(Crop(b, hole).Count(), 0);
    EXPECT_EQ(a.Count(), Crop(a, hole).Count());
  }
}

TEST(LinePixels, FollowsTheDisplaysRuleEitherWay) {
  // Halves round upward along the shorter axis, the ends put in order first.
  EXPECT_EQ(LinePixels({0, 0}, {4, 1}),
            (std::vector<Point>{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}));
  EXPECT_EQ(LinePixels({4, 1}, {0, 0}),
            (std::vector<Point>{{4, 1}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}));
  EXPECT_EQ(LinePixels({2, 2}, {2, 2}), (std::vector<Point>{{2, 2}}));
}

}  // namespace
}  // namespace peklar::itemgen
