// The question the SDL host puts to the operator before the title when the run directory
// cannot take everything the program writes there, or lines of the settings file are not used.
#include <SDL.h>

#include <iostream>
#include <string>

#include "platform/StartNotice.h"
#include "platform/sdl/SdlHost.h"

namespace peklar {

namespace {

constexpr int kQuit = 0;
constexpr int kGoOn = 1;

}  // namespace

bool SdlHost::GoOnAtStart(const StartNotice& notice) {
  const StartNoticeBox words = StartNoticeBoxOf(notice);
  // Quit is the choice of Enter and of Esc, so that no key sends a participant into a test
  // whose result will be lost, or that shows what the operator meant to keep from the screen.
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kQuit,
       words.quit.c_str()},
      {0, kGoOn, words.goOn.c_str()},
  };
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING,
                               nullptr,
                               words.title.c_str(),
                               words.text.c_str(),
                               SDL_arraysize(buttons),
                               buttons,
                               nullptr};
  int chosen = kQuit;
  if (SDL_ShowMessageBox(&box, &chosen) != 0) {
    const std::string why = SDL_GetError();
    for (const std::string& line : StartNoticeLines(notice))
      std::cerr << "peklar: " << line << "\n";
    std::cerr << "peklar: 无法显示消息框 / no message box: " << why << "\n";
    return true;
  }
  // A box closed without a button counts as Quit.
  return chosen == kGoOn;
}

}  // namespace peklar
