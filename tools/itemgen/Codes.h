#pragma once

#include "tools/itemgen/FigureCell.h"

// Attribute values as the item models hold them.
namespace peklar::itemgen::code {

constexpr int Of(ShapeKind k) {
  return static_cast<int>(k);
}
constexpr int kNone = Of(ShapeKind::None);
constexpr int kCircle = Of(ShapeKind::Circle);
constexpr int kSquare = Of(ShapeKind::Square);
constexpr int kTriangle = Of(ShapeKind::Triangle);
constexpr int kDiamond = Of(ShapeKind::Diamond);
constexpr int kHexagon = Of(ShapeKind::Hexagon);
constexpr int kStar = Of(ShapeKind::Star);
constexpr int kPlus = Of(ShapeKind::Plus);
constexpr int kArrow = Of(ShapeKind::Arrow);
constexpr int kFlag = Of(ShapeKind::Flag);
constexpr int kEll = Of(ShapeKind::Ell);
constexpr int kBolt = Of(ShapeKind::Bolt);
constexpr int kSemicircle = Of(ShapeKind::Semicircle);
constexpr int kHeart = Of(ShapeKind::Heart);
constexpr int kBar = Of(ShapeKind::Bar);

constexpr int kSolid = 0, kDashed = 1, kDotted = 2;
constexpr int kDoubled = 3;  // solid, with a second outline just inside

inline ShapeKind Kind(int v) {
  return static_cast<ShapeKind>(v);
}
inline LineStyle Style(int v) {
  return v == kDoubled ? LineStyle::Solid : static_cast<LineStyle>(v);
}

// The group drawn with the line of code `line`.
inline FigureGroup Lined(FigureGroup group, int line) {
  group.style = Style(line);
  group.doubled = line == kDoubled;
  return group;
}

}  // namespace peklar::itemgen::code
