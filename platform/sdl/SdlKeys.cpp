#include "platform/sdl/SdlKeys.h"

#include <array>

#include "platform/Gb2312.h"
#include "platform/Keyboard.h"

namespace peklar {

namespace {

// A key that types a character, by its position on a US keyboard; letters are handled apart.
struct CharacterKey {
  SDL_Scancode scancode;
  char plain;
  char shifted;
};

constexpr std::array<CharacterKey, 22> kCharacterKeys = {{
    {SDL_SCANCODE_1, '1', '!'},           {SDL_SCANCODE_2, '2', '@'},
    {SDL_SCANCODE_3, '3', '#'},           {SDL_SCANCODE_4, '4', '$'},
    {SDL_SCANCODE_5, '5', '%'},           {SDL_SCANCODE_6, '6', '^'},
    {SDL_SCANCODE_7, '7', '&'},           {SDL_SCANCODE_8, '8', '*'},
    {SDL_SCANCODE_9, '9', '('},           {SDL_SCANCODE_0, '0', ')'},
    {SDL_SCANCODE_MINUS, '-', '_'},       {SDL_SCANCODE_EQUALS, '=', '+'},
    {SDL_SCANCODE_LEFTBRACKET, '[', '{'}, {SDL_SCANCODE_RIGHTBRACKET, ']', '}'},
    {SDL_SCANCODE_BACKSLASH, '\\', '|'},  {SDL_SCANCODE_NONUSHASH, '\\', '|'},
    {SDL_SCANCODE_SEMICOLON, ';', ':'},   {SDL_SCANCODE_APOSTROPHE, '\'', '"'},
    {SDL_SCANCODE_GRAVE, '`', '~'},       {SDL_SCANCODE_COMMA, ',', '<'},
    {SDL_SCANCODE_PERIOD, '.', '>'},      {SDL_SCANCODE_SLASH, '/', '?'},
}};

// Keypad keys as a PC keyboard gives them: the digit keys and the point type their character
// with Num Lock on and are the cursor and editing keys with it off (Shift turns the other way
// for the moment); 5 is then a press that gives nothing. The four operators type their
// character either way. `scan`: the key's PC scan code as a cursor or editing key; 0 for an
// operator, which has none; kNoScan for 5.
constexpr char kNoScan = -1;
struct KeypadKey {
  SDL_Scancode scancode;
  char character;
  char scan;
};

constexpr std::array<KeypadKey, 15> kKeypadKeys = {{
    {SDL_SCANCODE_KP_0, '0', 82},  // Insert
    {SDL_SCANCODE_KP_1, '1', 79},  // End
    {SDL_SCANCODE_KP_2, '2', static_cast<char>(kScanDown)},
    {SDL_SCANCODE_KP_3, '3', 81},  // Page Down
    {SDL_SCANCODE_KP_4, '4', static_cast<char>(kScanLeft)},
    {SDL_SCANCODE_KP_5, '5', kNoScan},
    {SDL_SCANCODE_KP_6, '6', static_cast<char>(kScanRight)},
    {SDL_SCANCODE_KP_7, '7', 71},  // Home
    {SDL_SCANCODE_KP_8, '8', static_cast<char>(kScanUp)},
    {SDL_SCANCODE_KP_9, '9', 73},       // Page Up
    {SDL_SCANCODE_KP_PERIOD, '.', 83},  // Delete
    {SDL_SCANCODE_KP_DIVIDE, '/', 0},
    {SDL_SCANCODE_KP_MULTIPLY, '*', 0},
    {SDL_SCANCODE_KP_MINUS, '-', 0},
    {SDL_SCANCODE_KP_PLUS, '+', 0},
}};

// Keys that give a control character, or code 0 and their PC scan code; never typed as text.
struct ControlKey {
  SDL_Scancode scancode;
  char first;
  char scan;  // 0: the key is the single control character `first`
};

constexpr std::array<ControlKey, 27> kControlKeys = {{
    {SDL_SCANCODE_RETURN, kEnter, 0},
    {SDL_SCANCODE_KP_ENTER, kEnter, 0},
    {SDL_SCANCODE_ESCAPE, kEscape, 0},
    {SDL_SCANCODE_BACKSPACE, kBackspace, 0},
    {SDL_SCANCODE_TAB, '\t', 0},
    {SDL_SCANCODE_UP, 0, kScanUp},
    {SDL_SCANCODE_LEFT, 0, kScanLeft},
    {SDL_SCANCODE_RIGHT, 0, kScanRight},
    {SDL_SCANCODE_DOWN, 0, kScanDown},
    {SDL_SCANCODE_HOME, 0, 71},
    {SDL_SCANCODE_PAGEUP, 0, 73},
    {SDL_SCANCODE_END, 0, 79},
    {SDL_SCANCODE_PAGEDOWN, 0, 81},
    {SDL_SCANCODE_INSERT, 0, 82},
    {SDL_SCANCODE_DELETE, 0, 83},
    {SDL_SCANCODE_F1, 0, 59},
    {SDL_SCANCODE_F2, 0, 60},
    {SDL_SCANCODE_F3, 0, 61},
    {SDL_SCANCODE_F4, 0, 62},
    {SDL_SCANCODE_F5, 0, 63},
    {SDL_SCANCODE_F6, 0, 64},
    {SDL_SCANCODE_F7, 0, 65},
    {SDL_SCANCODE_F8, 0, 66},
    {SDL_SCANCODE_F9, 0, 67},
    {SDL_SCANCODE_F10, 0, 68},
    {SDL_SCANCODE_F11, 0, static_cast<char>(133)},
    {SDL_SCANCODE_F12, 0, static_cast<char>(134)},
}};

// Keys that only change the shift state: a press ends a Pause and leaves nothing to read.
constexpr std::array<SDL_Scancode, 9> kShiftStateKeys = {
    SDL_SCANCODE_LSHIFT,   SDL_SCANCODE_RSHIFT,       SDL_SCANCODE_LCTRL,
    SDL_SCANCODE_RCTRL,    SDL_SCANCODE_LALT,         SDL_SCANCODE_RALT,
    SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_SCROLLLOCK,
};

template <class Row>
const Row* Find(const auto& table, SDL_Scancode scancode) {
  for (const Row& row : table) {
    if (row.scancode == scancode) return &row;
  }
  return nullptr;
}

// The letter of a letter key, lower case: the one the layout puts there, or, where the layout
// has no Latin letter on the key, the US one.
std::optional<char> Letter(const SDL_Keysym& key) {
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<char>(key.sym);
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
    return static_cast<char>('a' + (key.scancode - SDL_SCANCODE_A));
  }
  return std::nullopt;
}

std::string OneByte(char c) {
  return std::string(1, c);
}

}  // namespace

std::optional<std::string> KeyTextFromKeyDown(const SDL_Keysym& key, bool repeat, bool textInput) {
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool alt = (key.mod & KMOD_ALT) != 0;

  for (SDL_Scancode s : kShiftStateKeys) {
    // A held shift key repeats in SDL; only the press itself counts.
    if (s == key.scancode) return repeat ? std::nullopt : std::optional<std::string>("");
  }
  if (const auto* control = Find<ControlKey>(kControlKeys, key.scancode)) {
    if (control->scan == 0) return OneByte(control->first);
    return std::string{'\0', control->scan};
  }

  if (std::optional<char> letter = Letter(key)) {
    // Ctrl with a letter is its control character (Ctrl+A is 1); SDL types no text for it.
    if (ctrl && !alt) return OneByte(static_cast<char>(*letter - 'a' + 1));
    if (textInput || alt) return std::nullopt;
    const bool capsLock = (key.mod & KMOD_CAPS) != 0;
    return OneByte(shift != capsLock ? static_cast<char>(*letter - 'a' + 'A') : *letter);
  }
  if (const auto* keypad = Find<KeypadKey>(kKeypadKeys, key.scancode)) {
    const bool numLock = (key.mod & KMOD_NUM) != 0;
    if (keypad->scan != 0 && numLock == shift) {
      // A cursor or editing key: it types no text, also while a line is read.
      if (keypad->scan == kNoScan) return std::string();
      return std::string{'\0', keypad->scan};
    }
    // A character, which arrives as text while a line is read.
    if (textInput) return std::nullopt;
    return OneByte(keypad->character);
  }
  if (textInput || ctrl || alt) return std::nullopt;
  if (key.scancode == SDL_SCANCODE_SPACE) return OneByte(' ');
  if (const auto* character = Find<CharacterKey>(kCharacterKeys, key.scancode)) {
    return OneByte(shift ? character->shifted : character->plain);
  }
  return std::nullopt;
}

std::vector<std::string> KeyTextsFromTextInput(std::string_view utf8) {
  std::vector<std::string> keys;
  std::size_t i = 0;
  while (i < utf8.size()) {
    // One character: its lead byte and the continuation bytes after it.
    std::size_t end = i + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
    const std::string_view character = utf8.substr(i, end - i);
    i = end;
    const auto lead = static_cast<unsigned char>(character.front());
    if (lead < 0x80) {
      // Control characters never come as text; a stray one is not a key here either.
      if (lead >= 0x20 && lead != 0x7F) keys.push_back(OneByte(character.front()));
      continue;
    }
    const std::string gb = Gb(character);
    if (gb.size() != 2) {
      keys.push_back(kUntypableKey);
      continue;
    }
    keys.push_back(OneByte(gb[0]));
    keys.push_back(OneByte(gb[1]));
  }
  return keys;
}

bool IsFullScreenToggle(const SDL_Keysym& key) {
  return (key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER) &&
         (key.mod & KMOD_ALT) != 0;
}

}  // namespace peklar
