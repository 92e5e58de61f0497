#pragma once

#include <string>
#include <vector>

#include "platform/OperatorText.h"

// What the operator is told before the title, when the run would not go as the operator set it
// up: what the run directory cannot take of what the program writes there, and the lines of the
// operator's settings file that are not used. The hosts show it (a message box, lines on
// standard error) in the wording made here, Chinese first, then English.
namespace peklar {

struct StartNotice {
  std::string directory;               // the run directory's absolute path
  std::vector<OperatorText> unsaved;   // each thing that cannot be written, and why
  std::string settingsFile;            // the settings file's name as found in the directory
  std::vector<OperatorText> settings;  // each line of it that is not used, and why

  bool Empty() const { return unsaved.empty() && settings.empty(); }
};

// The message box's title, its text (the Chinese section, a rule, the English section) and its
// two buttons: quit (the safe choice, which Enter and Esc make) and go on.
struct StartNoticeBox {
  std::string title;
  std::string text;
  std::string quit;
  std::string goOn;
};
StartNoticeBox StartNoticeBoxOf(const StartNotice& notice);

// The same as lines for standard error, each without a line end and with no prefix: for each
// part of the notice (the run directory, the settings), a Chinese line and then an English one,
// ending in what happens next (the run goes on).
std::vector<std::string> StartNoticeLines(const StartNotice& notice);

}  // namespace peklar
