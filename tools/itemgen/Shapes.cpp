#include "tools/itemgen/Shapes.h"

#include "tools/itemgen/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace peklar::itemgen {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

Point ToPixel(double cx, double cy, const VisualPoint& p) {
  return {static_cast<int>(std::lround(cx + p.u)),
          static_cast<int>(std::lround(cy - p.w / kPixelAspect))};
}

void AddPoint(Stroke& stroke, const Point& p) {
  if (stroke.empty() || stroke.back() != p) stroke.push_back(p);
}

double Distance(const VisualPoint& a, const VisualPoint& b) {
  return std::hypot(b.u - a.u, b.w - a.w);
}

VisualPoint Between(const VisualPoint& a, const VisualPoint& b, double t) {
  return {a.u + (b.u - a.u) * t, a.w + (b.w - a.w) * t};
}

// Broken lines: dashes of `on` units separated by `off` units, measured along the outline, so
// that the pattern runs on round corners. The period is stretched a little so that a whole
// number of dashes fits and a closed outline has no stub where it closes.
void PlaceBroken(Picture& picture, const Outline& outline, double cx, double cy, double on,
                 double off) {
  std::vector<VisualPoint> path = outline.points;
  if (outline.closed && !path.empty()) path.push_back(path.front());
  std::vector<double> at{0};  // arc length at each path point
  for (std::size_t i = 1; i < path.size(); ++i)
    at.push_back(at.back() + Distance(path[i - 1], path[i]));
  const double length = at.back();
  if (length == 0) return;
  // A closed outline holds n dash periods; an open line starts and ends with a dash.
  int dashes;
  double dash, period;
  if (outline.closed) {
    dashes = std::max(1, static_cast<int>(std::lround(length / (on + off))));
    period = length / dashes;
    dash = period * on / (on + off);
  } else {
    dashes = std::max(1, static_cast<int>(std::lround((length + off) / (on + off))));
    const double stretch = length / (dashes * on + (dashes - 1) * off);
    dash = on * stretch;
    period = (on + off) * stretch;
  }
  auto pointAt = [&](double s) {
    std::size_t i = 1;
    while (i + 1 < path.size() && at[i] < s) ++i;
    const double piece = at[i] - at[i - 1];
    return Between(path[i - 1], path[i], piece == 0 ? 0 : (s - at[i - 1]) / piece);
  };
  for (int k = 0; k < dashes; ++k) {
    const double s0 = k * period;
    const double s1 = std::min(s0 + dash, length);
    Stroke stroke;
    AddPoint(stroke, ToPixel(cx, cy, pointAt(s0)));
    for (std::size_t i = 0; i < path.size(); ++i) {
      if (at[i] > s0 && at[i] < s1) AddPoint(stroke, ToPixel(cx, cy, path[i]));
    }
    AddPoint(stroke, ToPixel(cx, cy, pointAt(s1)));
    picture.Add(stroke);
  }
}

// A curve as a chain of neighbouring pixels, each the pixel nearest to a point of the curve
// sampled finely, then as few lines as draw exactly that chain.
Stroke CurvePixels(const Outline& outline, double cx, double cy) {
  std::vector<VisualPoint> path = outline.points;
  if (outline.closed && !path.empty()) path.push_back(path.front());
  std::vector<Point> chain;
  for (std::size_t i = 1; i < path.size(); ++i) {
    const int steps = std::max(1, static_cast<int>(std::ceil(4 * Distance(path[i - 1], path[i]))));
    for (int k = 0; k < steps; ++k) {
      const Point p =
          ToPixel(cx, cy, Between(path[i - 1], path[i], static_cast<double>(k) / steps));
      if (chain.empty() || chain.back() != p) chain.push_back(p);
    }
  }
  if (!path.empty()) {
    const Point last = ToPixel(cx, cy, path.back());
    if (chain.empty() || chain.back() != last) chain.push_back(last);
  }
  // A pixel at the corner of a step, whose neighbours touch each other, only thickens the line.
  std::vector<Point> thin;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    if (!thin.empty() && i + 1 < chain.size() && std::abs(thin.back().x - chain[i + 1].x) <= 1 &&
        std::abs(thin.back().y - chain[i + 1].y) <= 1) {
      continue;
    }
    thin.push_back(chain[i]);
  }
  chain = thin;
  Stroke stroke;
  if (chain.empty()) return stroke;
  stroke.push_back(chain.front());
  std::size_t from = 0;
  while (from + 1 < chain.size()) {
    // The longest line from `from` that sets exactly the chain's pixels.
    std::size_t to = from + 1;
    while (to + 1 < chain.size()) {
      const std::vector<Point> line = LinePixels(chain[from], chain[to + 1]);
      if (!std::equal(line.begin(), line.end(), chain.begin() + static_cast<std::ptrdiff_t>(from),
                      chain.begin() + static_cast<std::ptrdiff_t>(to + 2))) {
        break;
      }
      ++to;
    }
    stroke.push_back(chain[to]);
    from = to;
  }
  return stroke;
}

}  // namespace

Figure Transformed(const Figure& figure, double scale, double degrees, bool mirror) {
  const double c = std::cos(degrees * kDegree), s = std::sin(degrees * kDegree);
  Figure out = figure;
  for (Outline& o : out) {
    for (VisualPoint& p : o.points) {
      const double u = (mirror ? -p.u : p.u) * scale, w = p.w * scale;
      p = {u * c - w * s, u * s + w * c};
    }
  }
  return out;
}

Figure Stretched(const Figure& figure, double su, double sw) {
  Figure out = figure;
  for (Outline& o : out) {
    for (VisualPoint& p : o.points) p = {p.u * su, p.w * sw};
  }
  return out;
}

Figure Shifted(const Figure& figure, double du, double dw) {
  Figure out = figure;
  for (Outline& o : out) {
    for (VisualPoint& p : o.points) p = {p.u + du, p.w + dw};
  }
  return out;
}

void Append(Figure& to, const Figure& figure) {
  to.insert(to.end(), figure.begin(), figure.end());
}

Picture Place(const Figure& figure, double cx, double cy, LineStyle style) {
  Picture picture;
  for (const Outline& o : figure) {
    if (style == LineStyle::Dashed) {
      PlaceBroken(picture, o, cx, cy, 5, 5.5);
      continue;
    }
    if (style == LineStyle::Dotted) {
      PlaceBroken(picture, o, cx, cy, 0.8, 3.4);
      continue;
    }
    if (o.curve) {
      picture.Add(CurvePixels(o, cx, cy));
      continue;
    }
    Stroke stroke;
    for (const VisualPoint& p : o.points) AddPoint(stroke, ToPixel(cx, cy, p));
    if (o.closed && !o.points.empty()) AddPoint(stroke, ToPixel(cx, cy, o.points.front()));
    if (!stroke.empty()) picture.Add(stroke);
  }
  return picture;
}

Figure RegularPolygon(int sides, double degrees) {
  Outline o{{}, true};
  for (int k = 0; k < sides; ++k) {
    const double a = (degrees + 360.0 * k / sides) * kDegree;
    o.points.push_back({std::cos(a), std::sin(a)});
  }
  return {o};
}

// Half a segment round from the axes, so that the top, bottom and sides are short flat runs of
// pixels rather than single pixels standing out.
Figure Circle(int segments) {
  Figure circle = RegularPolygon(segments, 180.0 / segments);
  circle.front().curve = true;
  return circle;
}

Figure Square() {
  constexpr double h = 0.78;
  return {{{{-h, -h}, {h, -h}, {h, h}, {-h, h}}, true}};
}

Figure Triangle() {
  // Lowered a little so that it looks centred: its area's centre, not its circle's.
  return Shifted(RegularPolygon(3, 90), 0, -0.12);
}

Figure Diamond() {
  return Stretched(RegularPolygon(4, 90), 0.8, 1.0);
}

Figure Hexagon() {
  return RegularPolygon(6, 0);
}

Figure Star() {
  Outline o{{}, true};
  for (int k = 0; k < 10; ++k) {
    const double r = k % 2 == 0 ? 1.0 : 0.42;
    const double a = (90 + 36.0 * k) * kDegree;
    o.points.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return {o};
}

Figure Plus() {
  return {{{{-1, 0}, {1, 0}}, false}, {{{0, -1}, {0, 1}}, false}};
}

Figure Segment(double degrees) {
  return Transformed({{{{-1, 0}, {1, 0}}, false}}, 1, degrees);
}

Figure Arrow() {
  return {{{{-1, 0}, {1, 0}}, false}, {{{0.45, 0.45}, {1, 0}, {0.45, -0.45}}, false}};
}

Figure Flag() {
  return {{{{-0.5, -1}, {-0.5, 1}, {0.7, 0.6}, {-0.5, 0.2}}, false}};
}

Figure Ell() {
  return {{{{-0.5, 1}, {-0.5, -1}, {0.6, -1}}, false}};
}

Figure Bolt() {
  return {{{{-0.6, 1}, {0.2, 0.1}, {-0.2, -0.1}, {0.6, -1}}, false}};
}

Figure Semicircle() {
  Outline o{{}, true};
  for (int k = 0; k <= 14; ++k) {
    const double a = 180.0 * k / 14 * kDegree;
    o.points.push_back({std::cos(a), std::sin(a) - 0.4});
  }
  return {o};
}

Figure Heart() {
  Outline o{{}, true};
  for (int k = 0; k < 32; ++k) {
    const double t = 2 * std::numbers::pi * k / 32;
    const double u = 16 * std::pow(std::sin(t), 3);
    const double w = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    o.points.push_back({u / 17, (w + 2) / 17});
  }
  return {o};
}

}  // namespace peklar::itemgen
