#pragma once

#include <SDL_video.h>

// The window system under an SDL window, for waiting on it without asking SDL.
namespace peklar {

// The file descriptor of the X server connection behind `window`, or -1 when the window is not
// on X11. It becomes readable when the server sends events.
int WindowSystemConnection(SDL_Window* window);

}  // namespace peklar
