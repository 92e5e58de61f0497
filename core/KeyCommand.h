#pragma once

#include <array>
#include <optional>
#include <string_view>

// The key command reader: keys of the test turned into small codes. The answer selection reads
// with the clock line kept current; the registration form reads without drawing anything.
namespace peklar {

// Esc 0, digits 1-8, Up 11, Left 12, Down 13, Right 14, Space 15, Enter 16.
enum KeyCommand : int {
  kCommandEsc = 0,
  kCommandUp = 11,
  kCommandLeft = 12,
  kCommandDown = 13,
  kCommandRight = 14,
  kCommandSpace = 15,
  kCommandEnter = 16,
};

struct KeyCommandRow {
  std::string_view keyText;  // as ReadKeyNoWait gives it
  int command;
};

// The table in the order in which a key is compared with it.
constexpr std::array<KeyCommandRow, 15> kKeyCommands = {{
    {"1", 1},
    {"2", 2},
    {"3", 3},
    {"4", 4},
    {"5", 5},
    {"6", 6},
    {"7", 7},
    {"8", 8},
    {" ", kCommandSpace},
    {"\x1b", kCommandEsc},
    {"\r", kCommandEnter},
    {std::string_view("\0\x48", 2), kCommandUp},
    {std::string_view("\0\x50", 2), kCommandDown},
    {std::string_view("\0\x4b", 2), kCommandLeft},
    {std::string_view("\0\x4d", 2), kCommandRight},
}};

// The yes answer of the program's questions: Y in either case; every other key is no.
bool IsYesKey(std::string_view keyText);

// The code of a key text, or nothing for a key outside the table.
std::optional<int> KeyCommandOf(std::string_view keyText);

// Waits for a key of the table and returns its code; other keys are swallowed. `whileWaiting`,
// when given, runs after every poll that brings no usable key (the answer selection redraws the
// clock line with it); without it the wait draws nothing. `quietFor`, when given, says how many
// seconds from now what `whileWaiting` draws stays the same, so that the host may let a poll
// last that long (a key still ends it at once); without a `whileWaiting` nothing is drawn and a
// poll may last until a key.
int ReadKeyCommand(void (*whileWaiting)() = nullptr, double (*quietFor)() = nullptr);

}  // namespace peklar
