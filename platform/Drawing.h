#pragma once

// Lines and boxes on the graphics mode's page. Points outside the screen are clipped; drawing
// outside the graphics mode fails with 5.
namespace peklar {

// Colour -1 is the current foreground.
constexpr int kForegroundColour = -1;
void DrawLine(int x1, int y1, int x2, int y2, int colour);
void FrameBox(int x1, int y1, int x2, int y2, int colour);
void FillBox(int x1, int y1, int x2, int y2, int colour);

}  // namespace peklar
