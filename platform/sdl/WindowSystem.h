#pragma once

#include <SDL_video.h>

// The window system under an SDL window: waiting on it without asking SDL, and the background
// it paints the window with.
namespace peklar {

// The file descriptor of the X server connection behind `window`, or -1 when the window is not
// on X11. It becomes readable when the server sends events.
int WindowSystemConnection(SDL_Window* window);

// Has the window system paint `window` black wherever nothing has been drawn in it (when it is
// mapped, uncovered or enlarged), so that a window just opened is black without the program
// sending it a black picture; false where it cannot (not on X11). SDL opens its X11 windows
// without a background, which keeps what an uncovered part showed until the program redraws it.
bool PaintBackgroundBlack(SDL_Window* window);
// Back to SDL's way: no background.
void PaintNoBackground(SDL_Window* window);

}  // namespace peklar
