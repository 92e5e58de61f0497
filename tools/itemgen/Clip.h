#pragma once

#include <functional>
#include <vector>

#include "tools/itemgen/Picture.h"

// Cutting strokes at a region's edge to the pixel. Each line is followed pixel by pixel as the
// display draws it; where it crosses the edge it is cut between two neighbouring pixels, and a
// piece whose redrawn line would not set the same pixels as the original is split again at a
// pixel of the original line. The pieces inside therefore draw exactly the original line's
// pixels inside the region, and the pieces on the two sides of an edge together draw the
// original line.
namespace peklar::itemgen {

using Region = std::function<bool(const Point&)>;

std::vector<Stroke> PiecesInside(const std::vector<Stroke>& strokes, const Region& inside);

}  // namespace peklar::itemgen
