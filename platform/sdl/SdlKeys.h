#pragma once

#include <SDL_keyboard.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The keys of an SDL keyboard as the program expects them (platform/Keyboard.h): a key with a
// character is that one byte, a key without one is byte 0 followed by its PC scan code, and a
// shift-state key (Shift, Ctrl, Alt, Caps Lock, Num Lock) is the empty key text.
namespace peklar {

// The key text of a key-down event, or nothing when the key gives nothing here: a key the
// program has no use for, or, while text input is on, a key whose character arrives as text.
// `textInput`: SDL is collecting typed text (ReadLine reads).
std::optional<std::string> KeyTextFromKeyDown(const SDL_Keysym& key, bool repeat, bool textInput);

// The keys of one text-input event (UTF-8): one key per GB2312 byte, so a Chinese character
// becomes its two bytes in order; a character GB2312 lacks gives kUntypableKey, at which the line
// entry beeps.
std::vector<std::string> KeyTextsFromTextInput(std::string_view utf8);

// Alt+Enter switches between the window and the full screen; it is not a key for the program.
bool IsFullScreenToggle(const SDL_Keysym& key);

}  // namespace peklar
