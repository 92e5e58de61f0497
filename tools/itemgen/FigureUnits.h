#pragma once

#include <optional>

// Figure units and screen pixels. A figure point (X, Y) of a slot with origin (OX, OY) lands on
// x = rounded(X * 0.5618 + OX), y = rounded(326 - Y * 0.4567 - OY), the factors taken in single
// precision. Since OX and OY are whole, only the offsets from the slot's lower-left corner
// matter: dx = rounded(X * 0.5618), dy = rounded(Y * 0.4567), dy counted upward.
namespace peklar::itemgen {

constexpr float kScaleX = 0.5618f;
constexpr float kScaleY = 0.4567f;
constexpr int kMaxFigureUnit = 2559;  // 256 x 9 + 255: what a record can hold

int PixelOffsetX(int figureX);
int PixelOffsetY(int figureY);

// The figure unit that lands exactly on the wanted offset, the one nearest the pixel's centre;
// none when no unit 0-2559 does.
std::optional<int> FigureUnitX(int offset);
std::optional<int> FigureUnitY(int offset);

}  // namespace peklar::itemgen
