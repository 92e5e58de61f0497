/*
 * Finds a key's code by comparing its whole text with the table's rows in turn, and builds the
 * blocking read on that lookup by polling until it succeeds.
 */
#include "core/KeyCommand.h"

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

int ReadKeyCommand(void (*whileWaiting)()) {
  for (;;) {
    if (std::optional<int> command = KeyCommandOf(ReadKeyWhileIdle())) return *command;
    if (whileWaiting != nullptr) whileWaiting();
  }
}

}  // namespace peklar
