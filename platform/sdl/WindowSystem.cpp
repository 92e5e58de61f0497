#include "platform/sdl/WindowSystem.h"

// Kept apart: SDL_syswm.h brings in Xlib, whose macros (None, Bool, Status) clash with
// ordinary names elsewhere.
#include <SDL_syswm.h>

namespace peklar {

int WindowSystemConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    return ConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
  return -1;
}

}  // namespace peklar
