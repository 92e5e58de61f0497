#include "tools/itemgen/ItemRender.h"

#include <filesystem>
#include <stdexcept>

#include "platform/Numbers.h"
#include "platform/virtual/VirtualHost.h"
#include "administration/DrawItem.h"
#include "administration/TestScreen.h"
#include "administration/TestState.h"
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

}  // namespace

Rendering RenderItem(const std::string& directory, int item, double seed) {
  const WorkingDirectory in(directory);
  VirtualHost::Options options;
  options.maxSeconds = 1e9;  // drawing costs virtual time; a render is never cut short
  ScopedVirtualHost host(options);
  OpenGraphicsMode();
  SetPixelCoordinates();
  SeedRandom(seed);
  const Layout layout = LayoutOfItem(item);
  optionLayout = layout == Layout::Six ? 1 : 2;
  DrawOptionFrames();

  Rendering r;
  r.answerSlot = DrawItem(item);
  const DisplayState& display = CurrentDisplay();
  r.drawn = display.pixels;
  for (int slot = 1; slot <= Shape(layout).options && r.colour < 0; ++slot) {
    const Rect box = OptionBox(layout, slot);
    for (int y = box.y1; y <= box.y2 && r.colour < 0; ++y) {
      for (int x = box.x1; x <= box.x2; ++x) {
        if (At(r.drawn, x, y) != 15) {
          r.colour = At(r.drawn, x, y);
          break;
        }
      }
    }
  }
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
