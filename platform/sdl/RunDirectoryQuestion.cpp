// The question the SDL host puts to the operator before the title when the run directory
// cannot take everything the program writes there.
#include <SDL.h>

#include <iostream>
#include <string>
#include <vector>

#include "platform/sdl/SdlHost.h"

namespace peklar {

namespace {

constexpr int kQuit = 0;
constexpr int kGoOn = 1;

}  // namespace

bool SdlHost::GoOnWithoutSaving(const std::string& directory,
                                const std::vector<std::string>& reasons) {
  std::string message =
      "PEKLAR cannot save everything it writes in its run directory\n\n    " + directory + "\n\n";
  for (const std::string& reason : reasons) message += "  - " + reason + "\n";
  message +=
      "\nWhat cannot be written will be lost: a participant's result may not reach the "
      "top-ten list or the results record.\nMend the directory and start again, or go on "
      "without saving that.";
  // Quit is the choice of Enter and of Esc, so that no key sends a participant into a test
  // whose result will be lost.
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kQuit,
       "Quit"},
      {0, kGoOn, "Go on without saving"},
  };
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING,
                               nullptr,
                               "PEKLAR: results cannot be saved",
                               message.c_str(),
                               SDL_arraysize(buttons),
                               buttons,
                               nullptr};
  int chosen = kQuit;
  if (SDL_ShowMessageBox(&box, &chosen) != 0) {
    std::cerr << "peklar: the run directory " << directory
              << " cannot take everything written there:";
    for (std::size_t i = 0; i < reasons.size(); ++i)
      std::cerr << (i > 0 ? ";" : "") << " " << reasons[i];
    std::cerr << "; going on without saving that (no message box: " << SDL_GetError() << ")\n";
    return true;
  }
  // A box closed without a button counts as Quit.
  return chosen == kGoOn;
}

}  // namespace peklar
