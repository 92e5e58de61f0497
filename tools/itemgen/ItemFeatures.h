#pragma once

#include <vector>

#include "tools/itemgen/Audit.h"
#include "tools/itemgen/Features.h"
#include "tools/itemgen/ItemModel.h"
#include "tools/itemgen/ItemRender.h"

// The pictures the general audit measures, taken from an item's model (for the generator's
// choice of options) or from the screen the program's DrawItem drew (for the checker).
namespace peklar::itemgen {

// The item with its options in use, or with the options of another choice.
DrawnItem ModelDrawnItem(const Item& item);
DrawnItem ModelDrawnItem(const Item& item, const std::vector<Values>& options, int answer);

// Candidate options (cell-sized pictures) against the matrix as the audit sees it.
DrawnItem DrawnFromPixels(const ItemModel& model, const MatrixPixels& matrix,
                          std::vector<Bitmap> options, int key);

// The item as DrawItem drew it: the option boxes in the figure colour, in screen order, the key
// at the answer slot DrawItem returned, and the matrix's cells from the same screen.
DrawnItem RenderedDrawnItem(const ItemModel& model, const Rendering& rendering);

}  // namespace peklar::itemgen
