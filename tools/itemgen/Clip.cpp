#include "tools/itemgen/Clip.h"

#include <algorithm>

#include "tools/itemgen/Raster.h"

namespace peklar::itemgen {

namespace {

// Appends the part of a line given by its pixels [first, last] (all inside), split at pixels
// of the line until each part, redrawn between its ends, sets exactly the line's own pixels.
void AppendRun(Stroke& piece, const std::vector<Point>& pixels, std::size_t first,
               std::size_t last) {
  const std::vector<Point> redrawn = LinePixels(pixels[first], pixels[last]);
  const bool same = std::equal(redrawn.begin(), redrawn.end(),
                               pixels.begin() + static_cast<std::ptrdiff_t>(first));
  if (same || last - first <= 1) {
    if (piece.empty() || piece.back() != pixels[first]) piece.push_back(pixels[first]);
    if (last != first) piece.push_back(pixels[last]);
    return;
  }
  const std::size_t middle = (first + last) / 2;
  AppendRun(piece, pixels, first, middle);
  AppendRun(piece, pixels, middle, last);
}

}  // namespace

std::vector<Stroke> PiecesInside(const std::vector<Stroke>& strokes, const Region& inside) {
  std::vector<Stroke> pieces;
  for (const Stroke& stroke : strokes) {
    if (stroke.size() == 1) {
      if (inside(stroke.front())) pieces.push_back(stroke);
      continue;
    }
    Stroke piece;
    for (std::size_t i = 1; i < stroke.size(); ++i) {
      const std::vector<Point> pixels = LinePixels(stroke[i - 1], stroke[i]);
      std::size_t k = 0;
      while (k < pixels.size()) {
        if (!inside(pixels[k])) {
          if (!piece.empty()) {
            pieces.push_back(piece);
            piece.clear();
          }
          ++k;
          continue;
        }
        std::size_t end = k;
        while (end + 1 < pixels.size() && inside(pixels[end + 1])) ++end;
        // A run that starts at the segment's first pixel continues the piece of the segment
        // before; one that starts later begins a new piece.
        if (k != 0 && !piece.empty()) {
          pieces.push_back(piece);
          piece.clear();
        }
        if (k == 0 && end + 1 == pixels.size()) {
          // The whole line is inside: it stays as it is.
          if (piece.empty() || piece.back() != pixels.front()) piece.push_back(pixels.front());
          piece.push_back(pixels.back());
        } else {
          AppendRun(piece, pixels, k, end);
        }
        k = end + 1;
        if (end + 1 < pixels.size()) {
          pieces.push_back(piece);
          piece.clear();
        }
      }
    }
    if (!piece.empty()) pieces.push_back(piece);
  }
  return pieces;
}

}  // namespace peklar::itemgen
