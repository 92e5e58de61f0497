#include "tools/itemgen/FigureCell.h"

namespace peklar::itemgen {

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
    case ShapeKind::Saltire:
      return Saltire();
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
    case ShapeKind::Pentagon:
      return RegularPolygon(5, 90);
    case ShapeKind::Bar:
      return Segment(0);
  }
  return {};
}

Picture DrawFigures(const FigureSpec& spec, int width, int height) {
  const double cx = (width - 1) / 2.0 + spec.du;
  const double cy = (height - 1) / 2.0 - spec.dw / kPixelAspect;
  const double spacing = spec.spacing != 0 ? spec.spacing : 2.4 * spec.radius;
  Picture picture;
  for (int i = 0; i < spec.count; ++i) {
    const double offset = (i - (spec.count - 1) / 2.0) * spacing;
    const double x = spec.vertical ? cx : cx + offset;
    const double y = spec.vertical ? cy + offset / kPixelAspect : cy;
    const Figure outer =
        Transformed(ShapeFigure(spec.shape), spec.radius, spec.rotation, spec.mirror);
    picture.Add(Place(outer, x, y, spec.style));
    if (spec.doubled) {
      const Figure second =
          Transformed(ShapeFigure(spec.shape), spec.radius - 3.2, spec.rotation, spec.mirror);
      picture.Add(Place(second, x, y, spec.style));
    }
    if (spec.inner != ShapeKind::None) {
      const Figure inner = Transformed(ShapeFigure(spec.inner), spec.radius * spec.innerRatio,
                                       spec.rotation, spec.mirror);
      picture.Add(Place(inner, x, y, spec.innerStyle));
    }
  }
  return picture;
}

}  // namespace peklar::itemgen
