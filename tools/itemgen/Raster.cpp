/*
 * Turns polylines into pixels and measures the bitmaps that result. Draw takes a stroke's segments
 * through LinePixels and sets the points it returns, Rasterize does so on a fresh bitmap, and the
 * remaining functions read finished bitmaps. Clipping is left to Bitmap, whose Set ignores a point
 * outside it and whose At reads such a point as unset.
 */
#include "tools/itemgen/Raster.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace peklar::itemgen {

namespace {

// C++ division truncates toward zero, so an inexact negative quotient is lowered by one: -3 / 2
// gives -1 and becomes -2.
long FloorDivide(long numerator, long denominator) {  // denominator > 0
  long quotient = numerator / denominator;
  if (numerator % denominator != 0 && numerator < 0) --quotient;
  return quotient;
}

}  // namespace

// Counts the bytes equal to 1, so it relies on Set writing exactly that value.
int Bitmap::Count() const {
  return static_cast<int>(std::count(bits_.begin(), bits_.end(), std::uint8_t{1}));
}

std::vector<Point> LinePixels(Point a, Point b) {
  long x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
  const bool steep = std::labs(y2 - y1) > std::labs(x2 - x1);
  if (steep) {
    std::swap(x1, y1);
    std::swap(x2, y2);
  }
  const bool reversed = x1 > x2;
  if (reversed) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const long run = x2 - x1;
  const long rise = y2 - y1;
  std::vector<Point> pixels;
  pixels.reserve(static_cast<std::size_t>(run + 1));
  for (long major = x1; major <= x2; ++major) {
    // Adding run before dividing by 2 * run rounds to the nearest pixel: with run 4 and rise 2,
    // step 1 gives (4 + 4) / 8 = 1; with rise -2 it gives (-4 + 4) / 8 = 0. After the steep swap a
    // run of 0 means that both ends are one point, and the test keeps that case from dividing by
    // zero.
    const long minor = run == 0 ? y1 : y1 + FloorDivide(2 * (major - x1) * rise + run, 2 * run);
    const long x = steep ? minor : major;
    const long y = steep ? major : minor;
    pixels.push_back({static_cast<int>(x), static_cast<int>(y)});
  }
  if (reversed) std::reverse(pixels.begin(), pixels.end());
  return pixels;
}

void Draw(Bitmap& bitmap, const Picture& picture, int dx, int dy) {
  for (const Stroke& stroke : picture.strokes) {
    if (stroke.empty()) continue;
    // Gives a stroke of one point its pixel; in a longer stroke the first segment sets it again,
    // which changes nothing.
    bitmap.Set(stroke.front().x + dx, stroke.front().y + dy);
    for (std::size_t i = 1; i < stroke.size(); ++i) {
      for (const Point& p : LinePixels(stroke[i - 1], stroke[i])) bitmap.Set(p.x + dx, p.y + dy);
    }
  }
}

Bitmap Rasterize(const Picture& picture, int width, int height, int dx, int dy) {
  Bitmap bitmap(width, height);
  Draw(bitmap, picture, dx, dy);
  return bitmap;
}

int Difference(const Bitmap& a, const Bitmap& b) {
  int differing = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) differing += a.At(x, y) != b.At(x, y);
  }
  return differing;
}

// A flood fill: each set pixel not yet seen starts a new piece, and the stack then gathers all
// that can be reached from it. With reach 2, pixels with one blank pixel between them still join.
int Pieces(const Bitmap& bitmap, const Rect& rect, int reach) {
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(rect.Width() * rect.Height()), 0);
  auto index = [&](int x, int y) {
    return static_cast<std::size_t>((y - rect.y1) * rect.Width() + (x - rect.x1));
  };
  int pieces = 0;
  std::vector<Point> stack;
  for (int y = rect.y1; y <= rect.y2; ++y) {
    for (int x = rect.x1; x <= rect.x2; ++x) {
      if (!bitmap.At(x, y) || seen[index(x, y)]) continue;
      ++pieces;
      seen[index(x, y)] = 1;
      stack.push_back({x, y});
      while (!stack.empty()) {
        const Point p = stack.back();
        stack.pop_back();
        for (int dy = -reach; dy <= reach; ++dy) {
          for (int dx = -reach; dx <= reach; ++dx) {
            const int nx = p.x + dx, ny = p.y + dy;
            // The rectangle test must come first, because index is meaningful only inside the
            // rectangle.
            if (!rect.Contains(nx, ny) || !bitmap.At(nx, ny) || seen[index(nx, ny)]) continue;
            // Marked when pushed rather than when popped, so that no pixel enters the stack twice.
            seen[index(nx, ny)] = 1;
            stack.push_back({nx, ny});
          }
        }
      }
    }
  }
  return pieces;
}

Bitmap Crop(const Bitmap& bitmap, const Rect& rect) {
  Bitmap part(rect.Width(), rect.Height());
  for (int y = 0; y < rect.Height(); ++y) {
    for (int x = 0; x < rect.Width(); ++x) {
      if (bitmap.At(rect.x1 + x, rect.y1 + y)) part.Set(x, y);
    }
  }
  return part;
}

}  // namespace peklar::itemgen
