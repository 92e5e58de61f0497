/*
 * Turns an item into the DrawnItem the general audit measures, from any of three sources: the
 * model's pictures, candidate bitmaps beside ready matrix pixels, or the screen DrawItem drew. All
 * of them take their cell places from PlacesOf, so the left and above indices mean the same cells
 * whichever source was used. The key is counted from 0 and must match the order in which the
 * options are pushed.
 */
#include "tools/itemgen/ItemFeatures.h"

#include "platform/Display.h"
#include "tools/itemgen/Raster.h"

namespace peklar::itemgen {

namespace {

// The rectangles of the shown cells, and which lie left of and above the answer cell. For a
// pattern, the pieces of the panel left of the answer cell, above it and above to the left.
struct CellPlaces {
  std::vector<Rect> cells;
  int left = 0, above = 0;
};

CellPlaces PlacesOf(const ItemModel& m) {
  CellPlaces p;
  if (m.grid == 1) {
    const Rect h = Shape(m.layout).answerCell;
    const int w = h.Width(), t = h.Height();
    // The three pieces are the size of the answer cell and touch it without sharing a pixel; their
    // order fixes the indices below.
    p.cells = {{h.x1 - w, h.y1, h.x1 - 1, h.y2},
               {h.x1, h.y1 - t, h.x2, h.y1 - 1},
               {h.x1 - w, h.y1 - t, h.x1 - 1, h.y1 - 1}};
    p.left = 0;
    p.above = 1;
    return p;
  }
  const int g = m.grid;
  for (int r = 0; r < g; ++r) {
    for (int c = 0; c < g; ++c) {
      if (r == g - 1 && c == g - 1) continue;
      p.cells.push_back(MatrixCell(m.layout, r, c));
    }
  }
  // Row-by-row indices, unshifted by the skipped cell because it is the last. For g = 3, left is 2
  // * 3 + 1 = 7 and above is 1 * 3 + 2 = 5; for g = 2 they are 2 and 1.
  p.left = (g - 1) * g + (g - 2);
  p.above = (g - 2) * g + (g - 1);
  return p;
}

}  // namespace

DrawnItem ModelDrawnItem(const Item& item, const std::vector<Values>& options, int answer) {
  const ItemModel& m = item.model;
  const LayoutShape& shape = Shape(m.layout);
  DrawnItem d;
  d.number = m.number;
  d.framed = m.grid > 1;
  d.key = answer - 1;
  for (const Values& v : options) {
    d.options.push_back(Rasterize(item.drawOption(v), shape.cellWidth, shape.cellHeight));
  }
  const Bitmap screen = Rasterize(item.matrix, kScreenWidth, kScreenHeight);
  const CellPlaces places = PlacesOf(m);
  for (const Rect& r : places.cells) d.cells.push_back(Crop(screen, r));
  d.left = places.left;
  d.above = places.above;
  return d;
}

DrawnItem ModelDrawnItem(const Item& item) {
  const ItemModel& m = item.model;
  const LayoutShape& shape = Shape(m.layout);
  // The empty list leaves only the cells, places and key filled in; the item's own pictures then
  // follow in file order, which m.answer counts in.
  DrawnItem d = ModelDrawnItem(item, {}, m.answer);
  for (const Picture& p : item.options) {
    d.options.push_back(Rasterize(p, shape.cellWidth, shape.cellHeight));
  }
  return d;
}

DrawnItem DrawnFromPixels(const ItemModel& m, const MatrixPixels& matrix,
                          std::vector<Bitmap> options, int key) {
  DrawnItem d;
  d.number = m.number;
  d.framed = m.grid > 1;
  // Taken as it is, so the caller passes an index from 0, not a sub-picture number.
  d.key = key;
  d.options = std::move(options);
  const CellPlaces places = PlacesOf(m);
  if (m.grid == 1) {
    for (const Rect& r : places.cells) d.cells.push_back(Crop(matrix.screen, r));
  } else {
    // These must be in PlacesOf's order, row by row without the answer cell, since left and above
    // index them.
    d.cells = matrix.cells;
  }
  d.left = places.left;
  d.above = places.above;
  return d;
}

DrawnItem RenderedDrawnItem(const ItemModel& m, const Rendering& r) {
  const LayoutShape& shape = Shape(m.layout);
  auto crop = [&](const Rect& rect) {
    Bitmap b(rect.Width(), rect.Height());
    for (int y = 0; y < rect.Height(); ++y) {
      for (int x = 0; x < rect.Width(); ++x) {
        // Only the figure colour counts as ink. When no colour was found it is -1, which no pixel
        // equals, so every crop stays blank.
        if (At(r.drawn, rect.x1 + x, rect.y1 + y) == r.colour) b.Set(x, y);
      }
    }
    return b;
  };
  DrawnItem d;
  d.number = m.number;
  d.framed = m.grid > 1;
  d.key = r.answerSlot - 1;
  for (int slot = 1; slot <= shape.options; ++slot)
    d.options.push_back(crop(OptionBox(m.layout, slot)));
  const CellPlaces places = PlacesOf(m);
  for (const Rect& rect : places.cells) d.cells.push_back(crop(rect));
  d.left = places.left;
  d.above = places.above;
  return d;
}

}  // namespace peklar::itemgen
