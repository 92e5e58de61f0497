#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/virtual/VirtualHost.h"

// The headless runner's script: one command a line.
//   wait S      let S virtual seconds pass (a decimal number such as 2, 0.5 or .25)
//   key K       one key press: a single printable ASCII character, or one of the names Enter,
//               Esc, Space, Backspace, Tab, Up, Down, Left, Right, Shift (any letter case)
//   press K     the key K (named as for `key`) goes into the key buffer at this virtual moment,
//               whether or not the program waits for input
//   type TEXT   one key press for each byte of TEXT in GB2312 (ASCII as it is, each Chinese
//               character as its two bytes); TEXT is the rest of the line after the single blank
//               that follows the word, up to a comment, taken as it stands (leading blanks and a
//               `#` inside a word included)
//   shot NAME   write the screen to NAME.png; NAME is letters, digits, '.', '_' and '-' and does
//               not begin with '.'
//   close       the window is closed (or SIGINT or SIGTERM arrives) at this virtual moment: the
//               run ends as an interrupted one (nothing may follow the word but a comment)
// A `#` that begins a line's content or follows a blank starts a comment to the end of the line
// (on a type line the blanks before it are not typed). `key #` presses the `#` key. Blank lines
// are allowed; a CR before the line end is ignored.
namespace peklar {

struct ScriptEvent {
  enum class Kind { Wait, Key, Shot, Press, Close };
  Kind kind;
  double seconds = 0;  // Wait
  std::string text;    // Key, Press: the key text (PushKey); Shot: the name
  friend bool operator==(const ScriptEvent&, const ScriptEvent&) = default;
};

// A script that cannot be read: the line (from 1) and what is wrong with it.
struct ScriptError {
  int line;
  std::string message;
};

// The key text of a key name or single character, as the keyboard receives it; nothing for a
// name that is not a key.
std::optional<std::string> KeyTextFromName(std::string_view name);

// A plain decimal number of seconds: digits with an optional fraction, or a fraction alone
// ("2", "0.5", ".25"). No sign, exponent or other form, so every accepted text is a finite
// time of zero or more.
std::optional<double> ParseDecimal(std::string_view text);

// Parses a whole script; throws ScriptError at the first line that is not a valid command.
std::vector<ScriptEvent> ParseScript(std::string_view script);

// Hands the events to the host, in order.
void ScheduleScript(VirtualHost& host, const std::vector<ScriptEvent>& events);

}  // namespace peklar
