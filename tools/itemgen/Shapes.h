#pragma once

#include <vector>

#include "tools/itemgen/Picture.h"

// Figures for the matrix cells and options, designed in "visual" units: u to the right and w
// upward, one unit the width of a pixel. A screen pixel is about 1.37 times taller than wide,
// so a visual height w takes w / 1.37 pixel rows; a circle drawn this way looks round.
namespace peklar::itemgen {

constexpr double kPixelAspect = 1.37;

struct VisualPoint {
  double u = 0, w = 0;
};

struct Outline {
  std::vector<VisualPoint> points;
  bool closed = false;
  // A curve given by many points: drawn as the pixels nearest to it, not as straight lines
  // between its points rounded to pixels (which would leave long flats and sharp corners).
  bool curve = false;
};

// A figure centred on (0, 0); the library's figures have a radius of about 1.
using Figure = std::vector<Outline>;

enum class LineStyle { Solid, Dashed, Dotted };

// Scale, then mirror left to right, then turn counter-clockwise (degrees, as seen).
Figure Transformed(const Figure& figure, double scale, double degrees = 0, bool mirror = false);
Figure Stretched(const Figure& figure, double su, double sw);
Figure Shifted(const Figure& figure, double du, double dw);
void Append(Figure& to, const Figure& figure);

// The pixels of a figure centred on the pixel position (cx, cy).
Picture Place(const Figure& figure, double cx, double cy, LineStyle style = LineStyle::Solid);

// The library, radius 1 unless said otherwise.
Figure RegularPolygon(int sides, double degrees = 90);  // a vertex at `degrees`
Figure Circle(int segments = 72);
Figure Square();    // sides parallel to the axes, half side 0.78
Figure Triangle();  // pointing up
Figure Diamond();
Figure Hexagon();
Figure Star();                   // five points
Figure Plus();                   // two bars
Figure Segment(double degrees);  // a bar through the centre, length 2
Figure Arrow();                  // pointing right
Figure Flag();                   // a pole with a pennant on its right, not symmetric
Figure Ell();                    // an L, not symmetric
Figure Bolt();                   // a zig-zag bar, turned by 180 degrees onto itself only
Figure Semicircle();             // the flat side down
Figure Heart();

}  // namespace peklar::itemgen
