#include "tools/itemgen/FigureCell.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace peklar::itemgen {

namespace {

constexpr double kDoubleGap =
    4.6;  // visual units between a doubled line's two outlines: 3 pixels and more either way

// The outline of a unit figure drawn `gap` visual units inside it, once the figure is scaled to
// `radius`: the figure shrunk about the centre of its corners so that every side moves in by
// the same distance (for the regular figures of the library).
Figure InnerOutline(const Figure& figure, double radius, double gap) {
  double cu = 0, cw = 0;
  int n = 0;
  for (const Outline& o : figure) {
    for (const VisualPoint& p : o.points) {
      cu += p.u;
      cw += p.w;
      ++n;
    }
  }
  if (n == 0) return figure;
  cu /= n;
  cw /= n;
  // The nearest side: the smallest distance from the centre to a side's line.
  double inradius = std::numeric_limits<double>::max();
  for (const Outline& o : figure) {
    const std::size_t m = o.points.size();
    for (std::size_t i = 0; i + 1 < m + (o.closed ? 1 : 0); ++i) {
      const VisualPoint& a = o.points[i];
      const VisualPoint& b = o.points[(i + 1) % m];
      const double length = std::hypot(b.u - a.u, b.w - a.w);
      if (length == 0) continue;
      inradius = std::min(inradius,
                          std::fabs((b.u - a.u) * (a.w - cw) - (b.w - a.w) * (a.u - cu)) / length);
    }
  }
  // A small figure gets a narrower gap, so that its inner outline does not shrink to a second,
  // smaller figure of its own.
  const double scale = 1 - std::min(gap, 0.45 * inradius * radius) / (inradius * radius);
  Figure inner = figure;
  for (Outline& o : inner) {
    for (VisualPoint& p : o.points) p = {cu + (p.u - cu) * scale, cw + (p.w - cw) * scale};
  }
  return inner;
}

}  // namespace

Figure ShapeFigure(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::None:
      return {};
    case ShapeKind::Circle:
      return Circle();
    case ShapeKind::Square:
      return Square();
    case ShapeKind::Triangle:
      return Triangle();
    case ShapeKind::Diamond:
      return Diamond();
    case ShapeKind::Hexagon:
      return Hexagon();
    case ShapeKind::Star:
      return Star();
    case ShapeKind::Plus:
      return Plus();
    case ShapeKind::Arrow:
      return Arrow();
    case ShapeKind::Flag:
      return Flag();
    case ShapeKind::Ell:
      return Ell();
    case ShapeKind::Bolt:
      return Bolt();
    case ShapeKind::Semicircle:
      return Semicircle();
    case ShapeKind::Heart:
      return Heart();
    case ShapeKind::Bar:
      return Segment(0);
  }
  return {};
}

Picture DrawFigures(const FigureGroup& group, int width, int height) {
  const double cx = (width - 1) / 2.0 + group.du;
  const double cy = (height - 1) / 2.0 - group.dw / kPixelAspect;
  const double spacing = group.spacing != 0 ? group.spacing : 2.4 * group.radius;
  Picture picture;
  // Where each copy goes: in one row, or in rows of at most perRow, the upper rows taking the
  // odd one.
  std::vector<std::pair<double, double>> places;
  if (group.perRow > 0 && group.count > group.perRow) {
    const int rows = (group.count + group.perRow - 1) / group.perRow;
    int left = group.count;
    for (int row = 0; row < rows; ++row) {
      const int here = (left + (rows - row) - 1) / (rows - row);
      for (int i = 0; i < here; ++i) {
        places.push_back({cx + (i - (here - 1) / 2.0) * spacing,
                          cy + (row - (rows - 1) / 2.0) * group.rowSpacing / kPixelAspect});
      }
      left -= here;
    }
  } else {
    for (int i = 0; i < group.count; ++i) {
      places.push_back({cx + (i - (group.count - 1) / 2.0) * spacing, cy});
    }
  }
  for (const auto& [x, y] : places) {
    const Figure outer =
        Transformed(ShapeFigure(group.shape), group.radius, group.rotation, group.mirror);
    picture.Add(Place(outer, x, y, group.style));
    if (group.doubled) {
      const Figure second =
          Transformed(InnerOutline(ShapeFigure(group.shape), group.radius, kDoubleGap),
                      group.radius, group.rotation, group.mirror);
      picture.Add(Place(second, x, y, group.style));
    }
    if (group.inner != ShapeKind::None) {
      const Figure inner = Transformed(ShapeFigure(group.inner), group.radius * group.innerRatio,
                                       group.rotation, group.mirror);
      picture.Add(Place(inner, x, y, group.innerStyle));
    }
  }
  return picture;
}

}  // namespace peklar::itemgen

#include <cmath>

namespace peklar::itemgen {

Picture DrawWith(const FigureFields& f, const std::vector<int>& v, int width, int height) {
  FigureGroup g = f.base;
  // The value of a field of f that is set (not -1).
  auto value = [&v](int field) { return v[static_cast<std::size_t>(field)]; };
  if (f.shape >= 0) g.shape = static_cast<ShapeKind>(value(f.shape));
  if (f.radius >= 0) g.radius = value(f.radius);
  if (f.count >= 0) g.count = value(f.count);
  if (f.turn >= 0) g.rotation = value(f.turn);
  if (f.mirror >= 0) g.mirror = value(f.mirror) != 0;
  if (f.line >= 0) {
    g.style = value(f.line) == 3 ? LineStyle::Solid : static_cast<LineStyle>(value(f.line));
    g.doubled = value(f.line) == 3;
  }
  if (f.inner >= 0) g.inner = static_cast<ShapeKind>(value(f.inner));
  if (f.du >= 0) g.du = value(f.du);
  if (f.dw >= 0) g.dw = value(f.dw);
  if (f.spacingPerRadius > 0) {
    const double s = f.spacingPerRadius * g.radius + f.spacingExtra;
    g.spacing = 2 * std::round(s / 2);
  }
  return DrawFigures(g, width, height);
}

}  // namespace peklar::itemgen
