/*
 * Holds the program-wide display state, created in text mode on first use, and the shared steps
 * for resetting it, presenting a change and refusing drawing outside the graphics mode.
 */
#include "platform/DisplayPage.h"

#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/Pacing.h"

namespace peklar {

namespace {
constexpr int kTextForeground = 7;  // light grey on black
constexpr int kGraphicsForeground = 15;
}  // namespace

DisplayState& Screen() {
  static DisplayState* const state = [] {
    static DisplayState display;
    SetStartUpState(display);
    return &display;
  }();
  return *state;
}

void ClearText(TextScreen& text) {
  text.characters.fill(kBlank);
  text.writtenTo.fill(0);
}

void SetModeState(DisplayState& display, DisplayMode mode) {
  display.mode = mode;
  display.pixels.fill(0);
  // The fill goes round PixelAt, so the rows are counted here; a host relying on the counts would
  // otherwise miss the clearing.
  TouchRows(display, 0, kScreenHeight - 1);
  display.palette = kDefaultPalette;
  display.foreground = mode == DisplayMode::Graphics ? kGraphicsForeground : kTextForeground;
  display.row = 1;
  display.column = 1;
  display.pixelCoordinates = false;
  ClearText(display.text);
}

void SetStartUpState(DisplayState& display) {
  SetModeState(display, DisplayMode::Text);
}

void Presented() {
  CurrentHost().Present(Screen(), false);
}

void Drawn(long pixels) {
  // The drawing's time is charged before the host gets to show it.
  ChargeDrawing(pixels);
  Presented();
}

void RequireGraphics() {
  if (Screen().mode != DisplayMode::Graphics) Raise(kIllegalFunctionCall);
}

}  // namespace peklar
