#include "core/KeyCommand.h"

#include <limits>
#include <string>

#include "platform/Keyboard.h"

namespace peklar {

bool IsYesKey(std::string_view keyText) {
  return keyText == "Y" || keyText == "y";
}

std::optional<int> KeyCommandOf(std::string_view keyText) {
  for (const KeyCommandRow& row : kKeyCommands) {
    if (keyText == row.keyText) return row.command;
  }
  return std::nullopt;
}

int ReadKeyCommand(void (*whileWaiting)(), double (*quietFor)()) {
  for (;;) {
    // What the loop draws between polls, and so how long a poll may last: nothing (until a
    // key), what `quietFor` says, or, not knowing, a plain poll.
    const double quiet = whileWaiting == nullptr ? std::numeric_limits<double>::infinity()
                         : quietFor != nullptr   ? quietFor()
                                                 : 0;
    if (std::optional<int> command = KeyCommandOf(ReadKeyWhileIdle(quiet))) return *command;
    if (whileWaiting != nullptr) whileWaiting();
  }
}

}  // namespace peklar
