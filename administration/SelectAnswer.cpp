#include "administration/SelectAnswer.h"

#include "administration/ClockLine.h"
#include "administration/TestScreen.h"
#include "administration/TestState.h"
#include "core/Failure.h"
#include "core/KeyCommand.h"
#include "platform/Blocks.h"
#include "platform/Keyboard.h"
#include "platform/Sound.h"
#include "text/PaintText.h"

namespace peklar {

namespace {

constexpr double kMoveToneHz = 1500;

// Keeps the clock line current while the key command reader waits.
void RedrawClockLine() {
  Step([] { ClockLine(); });
}

// Painting the marker where it is removes it, where it is not puts it there.
void ToggleMarker(const LayoutGeometry& g, OptionPosition p) {
  const Cell cell = MarkerCell(g, p.c, p.r);
  Step([&] { PaintAt(cell.row, cell.column, kMarkerAttr, kMarkerGlyph); });
}

// The chosen box, without its shadow, replaces the answer cell and its frame.
void CopyIntoAnswerCell(const LayoutGeometry& g, OptionPosition p) {
  const Box box = OptionBox(g, p.c, p.r);
  Step([&] {
    const ImageBlock block = SaveBlock(box.x1, box.y1, box.x2, box.y2);
    PutBlock(g.answerCell.x1, g.answerCell.y1, block, PutMode::Replace);
  });
}

}  // namespace

OptionPosition MoveMarker(OptionPosition from, int command, int rows) {
  OptionPosition p = from;
  switch (command) {
    case kCommandUp:
      --p.r;
      break;
    case kCommandLeft:
      --p.c;
      break;
    case kCommandDown:
      ++p.r;
      break;
    case kCommandRight:
      ++p.c;
      break;
    default:
      // Digit d names position d: column (d - 1) mod 2, row (d - 1) div 2.
      if (command >= 1 && command <= 2 * rows) {
        p = {(command - 1) % 2, (command - 1) / 2};
      }
      break;
  }
  // The wrap rules, in this order: off the right edge to the next row, off the left edge to the
  // row above, then past the bottom to the top and past the top to the bottom.
  const int lastRow = rows - 1;
  if (p.c > 1) {
    p.c = 0;
    ++p.r;
  }
  if (p.c < 0) {
    p.c = 1;
    --p.r;
  }
  if (p.r > lastRow) p.r = 0;
  if (p.r < 0) p.r = lastRow;
  return p;
}

int SelectAnswer() {
  const LayoutGeometry& g = CurrentLayout();
  ClearMarkers();
  OptionPosition current{0, 0};
  OptionPosition previous{0, 0};
  FlushKeys();
  ToggleMarker(g, current);
  for (;;) {
    Step([] { ClockLine(); });
    const int command = ReadKeyCommand(RedrawClockLine, SecondsUntilClockLineChanges);
    if (command == kCommandSpace || command == kCommandEnter) break;
    if (command == kCommandEsc) {
      ToggleMarker(g, current);
      return -1;
    }
    current = MoveMarker(current, command, g.rows);
    if (current == previous) continue;
    Step([] { Tone(kMoveToneHz, 1); });
    ToggleMarker(g, previous);
    ToggleMarker(g, current);
    previous = current;
  }
  ToggleMarker(g, current);
  CopyIntoAnswerCell(g, current);
  return 2 * current.r + current.c + 1;
}

}  // namespace peklar
