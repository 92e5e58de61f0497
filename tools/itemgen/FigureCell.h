#pragma once

#include "tools/itemgen/Picture.h"
#include "tools/itemgen/Shapes.h"

// The figures of sets B, C and D: one to five copies of a figure in a row, of a size, turn,
// side and line style, with an optional figure inside each, placed in a cell.
namespace peklar::itemgen {

enum class ShapeKind {
  None,
  Circle,
  Square,
  Triangle,
  Diamond,
  Hexagon,
  Star,
  Plus,
  Arrow,
  Flag,
  Ell,
  Bolt,
  Semicircle,
  Heart,
  Bar,
};

Figure ShapeFigure(ShapeKind kind);

struct FigureGroup {
  ShapeKind shape = ShapeKind::Circle;
  double radius = 14;  // visual units
  int count = 1;
  double spacing = 0;   // between centres; 0: 2.4 radii
  double rotation = 0;  // degrees counter-clockwise
  bool mirror = false;
  LineStyle style = LineStyle::Solid;
  ShapeKind inner = ShapeKind::None;
  double innerRatio = 0.45;
  LineStyle innerStyle = LineStyle::Solid;
  bool doubled = false;    // a second outline just inside the first
  double du = 0, dw = 0;   // the group's centre from the cell's centre, visual units
  int perRow = 0;          // more copies than this go in two or more rows (0: one row)
  double rowSpacing = 20;  // between the rows' centres, visual units
};

Picture DrawFigures(const FigureGroup& group, int width, int height);

}  // namespace peklar::itemgen

namespace peklar::itemgen {

// Which attribute of an item's values drives which field of a figure group; -1 leaves the
// field as in `base`. Sizes are radii and offsets visual units; the line takes the codes of
// Codes.h. With `spacingPerRadius`, the copies' spacing follows the radius: that many radii
// plus `spacingExtra`, rounded to an even number of pixels so that every copy lands on the
// same pixel grid.
struct FigureFields {
  FigureGroup base;
  int shape = -1, radius = -1, count = -1, turn = -1, mirror = -1, line = -1, inner = -1;
  int du = -1, dw = -1;
  double spacingPerRadius = 0, spacingExtra = 0;
};

Picture DrawWith(const FigureFields& fields, const std::vector<int>& values, int width, int height);

}  // namespace peklar::itemgen
