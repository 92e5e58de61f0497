#pragma once

#include <vector>

// Line drawings in whole pixels, y growing downward. A stroke is a polyline: its first point is
// a pen move (one pixel set), each further point a line from the one before. A picture is kept
// in the frame of the place it is drawn in: box-local for an option or a matrix cell (0, 0 the
// top-left pixel), screen coordinates for a whole matrix.
namespace peklar::itemgen {

struct Point {
  int x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

using Stroke = std::vector<Point>;

struct Picture {
  std::vector<Stroke> strokes;

  void Add(Stroke stroke) { strokes.push_back(std::move(stroke)); }
  void Add(const Picture& other) {
    strokes.insert(strokes.end(), other.strokes.begin(), other.strokes.end());
  }
};

inline Picture Translated(const Picture& picture, int dx, int dy) {
  Picture moved = picture;
  for (Stroke& s : moved.strokes) {
    for (Point& p : s) {
      p.x += dx;
      p.y += dy;
    }
  }
  return moved;
}

}  // namespace peklar::itemgen
