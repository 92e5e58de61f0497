#include "platform/Display.h"

#include <cstdint>

#include "platform/DisplayPage.h"
#include "platform/Failure.h"
#include "platform/Host.h"

namespace peklar {

const DisplayState& CurrentDisplay() {
  return Screen();
}

void ResetDisplay() {
  SetStartUpState(Screen());
}

void OpenGraphicsMode() {
  if (!CurrentHost().HasGraphics()) Raise(kIllegalFunctionCall);
  SetModeState(Screen(), DisplayMode::Graphics);
  Presented();
}

void OpenTextMode() {
  SetStartUpState(Screen());
  Presented();
}

// Drawing already uses one unit per pixel from (0, 0) at the top left; the call only records
// that the program asked for it.
void SetPixelCoordinates() {
  RequireGraphics();
  Screen().pixelCoordinates = true;
}

// A period adapter cleared the page quickly, so this costs one operation and no pixels.
void ClearScreen() {
  DisplayState& display = Screen();
  if (display.mode == DisplayMode::Graphics) {
    display.pixels.fill(0);
    TouchRows(display, 0, kScreenHeight - 1);
  } else {
    ClearText(display.text);
  }
  display.row = 1;
  display.column = 1;
  Drawn(0);
}

void SetForeground(int attribute) {
  if (attribute < 0 || attribute > kMaxAttribute) Raise(kIllegalFunctionCall);
  Screen().foreground = attribute;
}

// One palette write: every attribute-0 pixel shows the new colour when next presented.
void SetBackground(int colourValue) {
  if (colourValue < 0 || colourValue > kMaxColourValue) Raise(kIllegalFunctionCall);
  Screen().palette[0] = static_cast<std::uint8_t>(colourValue);
  Presented();
}

int PixelAttribute(int x, int y) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return -1;
  return PixelOf(Screen(), x, y);
}

}  // namespace peklar
