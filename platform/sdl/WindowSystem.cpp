#include "platform/sdl/WindowSystem.h"

// Kept apart: SDL_syswm.h brings in Xlib, whose macros (None, Bool, Status) clash with
// ordinary names elsewhere.
#include <SDL_syswm.h>

namespace peklar {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
bool X11Of(SDL_Window* window, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}
#endif

}  // namespace

int WindowSystemConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  if (X11Of(window, info)) return ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
  return -1;
}

bool PaintBackgroundBlack(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(PEKLAR_HAVE_X11)
  SDL_SysWMinfo info;
  if (!X11Of(window, info)) return false;
  Display* display = info.info.x11.display;
  // One request, sent with the next ones (the map); no answer is waited for.
  XSetWindowBackground(display, info.info.x11.window, BlackPixel(display, DefaultScreen(display)));
  return true;
#else
  (void)window;
  return false;
#endif
}

void PaintNoBackground(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(PEKLAR_HAVE_X11)
  SDL_SysWMinfo info;
  if (X11Of(window, info))
    XSetWindowBackgroundPixmap(info.info.x11.display, info.info.x11.window, None);
#else
  (void)window;
#endif
}

}  // namespace peklar
