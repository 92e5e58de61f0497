#pragma once

#include "platform/DisplayState.h"

// The display's modes and colours: the graphics mode's page or the plain text mode, the
// foreground attribute and the background's colour. Every operation keeps the state
// (platform/DisplayState.h) itself and tells the host (platform/Host.h) when there is something
// to present. Drawing, blocks and text output have headers of their own.
namespace peklar {

const DisplayState& CurrentDisplay();
void ResetDisplay();  // back to the start-up state (text mode); for hosts and tests

void OpenGraphicsMode();
void OpenTextMode();
void SetPixelCoordinates();
void ClearScreen();
void SetForeground(int attribute);
void SetBackground(int colourValue);

// Attribute of one pixel of the page (for screenshots, tests and tools); -1 off the page.
int PixelAttribute(int x, int y);

}  // namespace peklar
