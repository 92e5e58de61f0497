#include "tools/itemgen/ItemRender.h"

#include <filesystem>
#include <stdexcept>

#include "administration/DrawItem.h"
#include "administration/TestScreen.h"
#include "administration/TestState.h"
#include "platform/Blocks.h"
#include "platform/Display.h"
#include "platform/Drawing.h"
#include "platform/Gb2312.h"
#include "platform/Numbers.h"
#include "platform/virtual/VirtualHost.h"
#include "text/PaintText.h"
#include "tools/itemgen/FigureFile.h"

namespace peklar::itemgen {

namespace {

class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& path) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~WorkingDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

// A fresh virtual host in graphics mode, working in `directory`, its random numbers seeded.
class Drawing {
 public:
  Drawing(const std::string& directory, double seed) : in_(directory), host_(Options()) {
    OpenGraphicsMode();
    SetPixelCoordinates();
    SeedRandom(seed);
  }

 private:
  static VirtualHost::Options Options() {
    VirtualHost::Options options;
    options.maxSeconds = 1e9;  // drawing costs virtual time; a render is never cut short
    return options;
  }
  WorkingDirectory in_;
  ScopedVirtualHost host_;
};

// The first colour other than white in the option boxes: the figure colour.
int FigureColour(const Screen& drawn, Layout layout) {
  for (int slot = 1; slot <= Shape(layout).options; ++slot) {
    const Rect box = OptionBox(layout, slot);
    for (int y = box.y1; y <= box.y2; ++y) {
      for (int x = box.x1; x <= box.x2; ++x) {
        if (At(drawn, x, y) != 15) return At(drawn, x, y);
      }
    }
  }
  return -1;
}

// The program's DrawItem on the screen as it is, and what it drew.
Rendering DrawnItem(int item, Layout layout) {
  Rendering r;
  r.answerSlot = DrawItem(item);
  const DisplayState& display = CurrentDisplay();
  r.drawn = display.pixels;
  r.palette = display.palette;
  r.colour = FigureColour(r.drawn, layout);
  return r;
}

}  // namespace

Rendering RenderScreen(const std::string& directory, int item, double seed) {
  const Drawing drawing(directory, seed);
  const Layout layout = LayoutOfItem(item);
  optionLayout = OptionLayout::Six;
  DrawTestScreen();
  // The background colour of the item, as the test loop draws it, then its option boxes; the
  // eight-option layout wipes the six boxes and numbers its own.
  SetBackground(RoundHalfEven(static_cast<double>(Random()) * 9 + 6));
  optionLayout = layout == Layout::Six ? OptionLayout::Six : OptionLayout::Eight;
  if (layout == Layout::Eight) FillBox(334, 56, 634, 306, 0);
  DrawOptionFrames();
  if (layout == Layout::Eight) {
    const LayoutGeometry& g = peklar::Layout(OptionLayout::Eight);
    for (std::size_t p = 1; p <= kNumberGlyphs.size(); ++p) {
      PaintAt(g.numberRow[(p - 1) / 2], g.numberColumn[(p - 1) % 2], kNumberGlyphAttr,
              Gb(kNumberGlyphs[p - 1]));
    }
  }
  Rendering r = DrawnItem(item, layout);
  r.completed = r.drawn;
  return r;
}

Rendering RenderItem(const std::string& directory, int item, double seed) {
  const Drawing drawing(directory, seed);
  const Layout layout = LayoutOfItem(item);
  optionLayout = layout == Layout::Six ? OptionLayout::Six : OptionLayout::Eight;
  DrawOptionFrames();

  Rendering r = DrawnItem(item, layout);
  // What the answer selection does on a choice: the chosen box, without its shadow, replaces
  // the answer cell.
  if (r.answerSlot >= 1 && r.answerSlot <= Shape(layout).options) {
    const Rect box = OptionBox(layout, r.answerSlot);
    const Rect cell = Shape(layout).answerCell;
    PutBlock(cell.x1, cell.y1, SaveBlock(box.x1, box.y1, box.x2, box.y2), PutMode::Replace);
  }
  r.completed = CurrentDisplay().pixels;
  return r;
}

}  // namespace peklar::itemgen
