#pragma once

#include <string>
#include <vector>

#include "tools/itemgen/Geometry.h"
#include "tools/itemgen/ItemModel.h"
#include "tools/itemgen/Raster.h"

// The legibility floor of a 640 x 350 screen whose pixels are 1.37 times taller than wide, on
// which the figure may come in any of the program's figure colours, the lightest among them.
namespace peklar::itemgen {

constexpr int kMinSizeStep = 5;        // pixels, across and down, between sizes told apart
constexpr double kMinParallelGap = 3;  // pixels between two parallel strokes

// Why two pictures of an item may not stand side by side as different options (or as an
// option and a cell), or empty: they differ only in size and by less than kMinSizeStep in
// width or height, or only in dashed against dotted line. `a` and `b` are the pictures as
// drawn in a cell, outline included.
std::string TooAlike(const ItemModel& model, const Values& va, const Values& vb, const Bitmap& a,
                     const Bitmap& b);

// Pairs of parallel strokes of a picture closer than kMinParallelGap, each described.
std::vector<std::string> CloseParallels(const Picture& picture);

// Strokes of a picture that run along a side of a frame closer than `gap` pixels, on it
// included. Round the answer cell the program draws a frame, with which a line closer than
// kMinParallelGap merges (`outside`: the strokes outside the frame's inside count); an option
// box has no frame, but a line on its very edge looks like one (gap 1: only the strokes inside
// the box, on its edge, count).
std::vector<std::string> AlongFrame(const Picture& picture, const Rect& frame, bool outside,
                                    double gap);

}  // namespace peklar::itemgen
