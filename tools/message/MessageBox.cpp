// peklar-message: shows one message in a message box, for the launcher, whose messages would
// otherwise reach only a terminal that someone who started it from a menu does not have. It uses
// the SDL library the program already needs, so it works wherever the program's window would.
//
//   peklar-message TEXT
//
// Exit status 0 when the box was shown and closed, 1 when no box could be shown (no display).

#include <SDL.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "PEKLAR", argv[1], nullptr) == 0 ? 0 : 1;
}
