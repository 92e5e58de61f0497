/*
 * Looks key texts up in a command table and polls the keyboard until one of them matches.
 */
#include "test/KeyCommand.h"

#include <string>

#include "app/Failure.h"
#include "platform/Keyboard.h"
#include "test/ClockLine.h"
#include "test/TestState.h"

namespace peklar {

std::optional<int> KeyCommandOf(std::string_view keyText) {
  for (const KeyCommandRow& row : kKeyCommands) {
    if (keyText == row.keyText) return row.command;
  }
  return std::nullopt;
}

int ReadKeyCommand() {
  for (;;) {
    // An empty read has no row, so it loops on like an unlisted key, which is consumed and lost.
    if (std::optional<int> command = KeyCommandOf(ReadKeyNoWait())) return *command;
    if (clockRefresh == 1) Step([] { ClockLine(); });
  }
}

}  // namespace peklar
