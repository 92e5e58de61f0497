#pragma once

#include <cstdint>
#include <vector>

#include "tools/itemgen/Geometry.h"
#include "tools/itemgen/Picture.h"

// A one-colour bitmap and the line rule of the display: one pixel for every step along the
// longer axis, the other coordinate rounded with halves upward, the end points first ordered
// along the longer axis (so a line sets the same pixels drawn either way).
namespace peklar::itemgen {

class Bitmap {
 public:
  Bitmap(int width, int height)
      : width_(width), height_(height), bits_(static_cast<std::size_t>(width * height), 0) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool At(int x, int y) const { return Inside(x, y) && bits_[Index(x, y)] != 0; }
  void Set(int x, int y) {
    if (Inside(x, y)) bits_[Index(x, y)] = 1;
  }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  int Count() const;
  friend bool operator==(const Bitmap&, const Bitmap&) = default;

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * width_ + x); }
  int width_, height_;
  std::vector<std::uint8_t> bits_;
};

// The pixels of the line from a to b, in order from a to b.
std::vector<Point> LinePixels(Point a, Point b);

// Draws a picture into the bitmap, shifted by (dx, dy); points off the bitmap are clipped.
void Draw(Bitmap& bitmap, const Picture& picture, int dx = 0, int dy = 0);
Bitmap Rasterize(const Picture& picture, int width, int height, int dx = 0, int dy = 0);

// Pixels set in one bitmap and not the other (the bitmaps have one size).
int Difference(const Bitmap& a, const Bitmap& b);

// Separate pieces of ink inside a rectangle of the bitmap: pixels at most `reach` pixels apart
// across and down belong to one piece (1: touching at a side or a corner; more joins the
// dashes of a line, or a figure and what it holds close inside it).
int Pieces(const Bitmap& bitmap, const Rect& rect, int reach = 1);

// The part of a bitmap inside a rectangle of it, as a bitmap of the rectangle's size.
Bitmap Crop(const Bitmap& bitmap, const Rect& rect);

}  // namespace peklar::itemgen
