/*
 * Checks the translation of SDL keys into the program's key texts by calling the functions of
 * SdlKeys.h directly, with hand-built key records and UTF-8 strings, so no window or SDL event
 * queue is involved. Key-down cases run from one table, once with text input off and once with it
 * on, because a character key must give its text in only one of the two modes. The remaining tests
 * cover held keys, the splitting of typed text into GB2312 bytes, and the Alt+Enter check. Nothing
 * is shared between the tests but constant key texts.
 */
#include "platform/sdl/SdlKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Keyboard.h"

namespace peklar {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The modifier bits must be passed even when the key is itself a modifier: the functions under
// test read Shift, Ctrl, Alt and the locks from `mod` alone.
SDL_Keysym Key(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Keysym key{};
  key.scancode = scancode;
  key.sym = sym;
  key.mod = mod;
  return key;
}

struct KeyCase {
  const char* what;
  SDL_Keysym key;
  // In both expectations nullopt means that no key is delivered, while an empty string is a press
  // with nothing to read; mixing them up would change what ends a Pause.
  std::optional<std::string> outsideLine;  // text input off
  std::optional<std::string> insideLine;   // text input on (ReadLine)
};

// The explicit length 2 keeps the leading zero byte: built from the literal alone, each string
// would stop there and equal the empty shift-state text. The second byte is the scan code written
// as a character, so H is 72 and P is 80.
const std::string kUp("\0H", 2), kLeft("\0K", 2), kRight("\0M", 2), kDown("\0P", 2);
const std::string kF1("\0;", 2), kDelete("\0S", 2), kHome("\0G", 2);
constexpr auto kNone = std::nullopt;

TEST(SdlKeys, KeyDownGivesTheKeyTextsOfAPcKeyboard) {
  // Some rows depend on the order of checks in KeyTextFromKeyDown. Keypad 8 with both Num Lock and
  // Shift has equal flags, so it is Up; with just one of them it is the character 8. Ctrl+C gives
  // 'c' - 'a' + 1 = 3 in both modes, because Ctrl is looked at before text input.
  const std::vector<KeyCase> cases = {
      {"letter", Key(SDL_SCANCODE_A, SDLK_a), "a", kNone},
      {"shifted letter", Key(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT), "A", kNone},
      {"caps lock", Key(SDL_SCANCODE_Q, SDLK_q, KMOD_CAPS), "Q", kNone},
      {"caps lock and shift", Key(SDL_SCANCODE_Q, SDLK_q, KMOD_CAPS | KMOD_RSHIFT), "q", kNone},
      // On an AZERTY layout the key in the US Q position types an a.
      {"layout letter", Key(SDL_SCANCODE_Q, SDLK_a), "a", kNone},
      // A layout without Latin letters there: the US letter.
      {"non-Latin layout", Key(SDL_SCANCODE_D, 0x432), "d", kNone},
      {"digit", Key(SDL_SCANCODE_7, SDLK_7), "7", kNone},
      {"shifted digit", Key(SDL_SCANCODE_1, SDLK_1, KMOD_LSHIFT), "!", kNone},
      {"punctuation", Key(SDL_SCANCODE_SLASH, SDLK_SLASH), "/", kNone},
      {"shifted punctuation", Key(SDL_SCANCODE_SLASH, SDLK_SLASH, KMOD_LSHIFT), "?", kNone},
      {"quote", Key(SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, KMOD_LSHIFT), "\"", kNone},
      {"space", Key(SDL_SCANCODE_SPACE, SDLK_SPACE), " ", kNone},
      {"keypad digit, Num Lock on", Key(SDL_SCANCODE_KP_3, SDLK_KP_3, KMOD_NUM), "3", kNone},
      {"keypad point, Num Lock on", Key(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM), ".",
       kNone},
      // Num Lock off: the cursor and editing keys, which type no text, also in a line.
      {"keypad 8, Num Lock off", Key(SDL_SCANCODE_KP_8, SDLK_KP_8), kUp, kUp},
      {"keypad 2, Num Lock off", Key(SDL_SCANCODE_KP_2, SDLK_KP_2), kDown, kDown},
      {"keypad 4, Num Lock off", Key(SDL_SCANCODE_KP_4, SDLK_KP_4), kLeft, kLeft},
      {"keypad 6, Num Lock off", Key(SDL_SCANCODE_KP_6, SDLK_KP_6), kRight, kRight},
      {"keypad 7, Num Lock off", Key(SDL_SCANCODE_KP_7, SDLK_KP_7), kHome, kHome},
      {"keypad point, Num Lock off", Key(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD), kDelete, kDelete},
      {"keypad 5, Num Lock off", Key(SDL_SCANCODE_KP_5, SDLK_KP_5), "", ""},
      // Shift turns Num Lock the other way for the moment.
      {"Shift keypad 8, Num Lock on", Key(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM | KMOD_LSHIFT),
       kUp, kUp},
      {"Shift keypad 8, Num Lock off", Key(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_LSHIFT), "8", kNone},
      {"keypad plus", Key(SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS), "+", kNone},
      {"keypad plus, Num Lock on", Key(SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NUM), "+", kNone},
      {"Enter", Key(SDL_SCANCODE_RETURN, SDLK_RETURN), "\r", "\r"},
      {"keypad Enter", Key(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), "\r", "\r"},
      {"Esc", Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), "\x1b", "\x1b"},
      {"Backspace", Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), "\b", "\b"},
      {"Tab", Key(SDL_SCANCODE_TAB, SDLK_TAB), "\t", "\t"},
      {"Up", Key(SDL_SCANCODE_UP, SDLK_UP), kUp, kUp},
      {"Left", Key(SDL_SCANCODE_LEFT, SDLK_LEFT), kLeft, kLeft},
      {"Right", Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT), kRight, kRight},
      {"Down", Key(SDL_SCANCODE_DOWN, SDLK_DOWN), kDown, kDown},
      {"F1", Key(SDL_SCANCODE_F1, SDLK_F1), kF1, kF1},
      {"Delete", Key(SDL_SCANCODE_DELETE, SDLK_DELETE), kDelete, kDelete},
      {"Shift", Key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), "", ""},
      {"Ctrl", Key(SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL), "", ""},
      {"Ctrl+C", Key(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL), "\x03", "\x03"},
      {"Alt+letter", Key(SDL_SCANCODE_X, SDLK_x, KMOD_LALT), kNone, kNone},
      {"Windows key", Key(SDL_SCANCODE_LGUI, SDLK_LGUI), kNone, kNone},
      {"Print Screen", Key(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN), kNone, kNone},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(KeyTextFromKeyDown(c.key, false, false), c.outsideLine) << c.what;
    EXPECT_EQ(KeyTextFromKeyDown(c.key, false, true), c.insideLine) << c.what << ", in a line";
  }
}

TEST(SdlKeys, HeldKeysRepeatButHeldShiftKeysDoNot) {
  EXPECT_EQ(KeyTextFromKeyDown(Key(SDL_SCANCODE_B, SDLK_b), true, false), "b");
  EXPECT_EQ(KeyTextFromKeyDown(Key(SDL_SCANCODE_DOWN, SDLK_DOWN), true, false), kDown);
  // A repeat must give nothing rather than the empty text, which would count as a fresh press.
  EXPECT_EQ(KeyTextFromKeyDown(Key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), true, false), kNone);
}

TEST(SdlKeys, TypedTextBecomesOneKeyPerGb2312Byte) {
  EXPECT_THAT(KeyTextsFromTextInput("a"), ElementsAre("a"));
  EXPECT_THAT(KeyTextsFromTextInput(" "), ElementsAre(" "));
  // 中 is D6 D0 in GB2312: the lead byte, then the trail byte.
  EXPECT_THAT(KeyTextsFromTextInput("中"), ElementsAre("\xD6", "\xD0"));
  // Five UTF-8 bytes become four keys: one for each ASCII character and two for the Chinese one.
  EXPECT_THAT(KeyTextsFromTextInput("A中1"), ElementsAre("A", "\xD6", "\xD0", "1"));
  // Characters GB2312 lacks (the euro sign, 喆, the traditional 張) each give the key the line
  // entry beeps at; the characters around them still arrive.
  EXPECT_THAT(KeyTextsFromTextInput("€"), ElementsAre(kUntypableKey));
  EXPECT_THAT(KeyTextsFromTextInput("€x"), ElementsAre(kUntypableKey, "x"));
  // An untypable character gives one key in all, not one per UTF-8 byte, so these nine bytes make
  // four keys.
  EXPECT_THAT(KeyTextsFromTextInput("王喆張"),
              ElementsAre("\xCD", "\xF5", kUntypableKey, kUntypableKey));
  // Control characters are dropped without even the untypable key, so they cause no beep.
  EXPECT_THAT(KeyTextsFromTextInput("\x01\x7F"), IsEmpty());
}

// KeyTextFromKeyDown ignores Alt for Enter and still returns "\r", so only this check tells the
// toggle from an ordinary Enter. Either Enter key with either Alt counts.
TEST(SdlKeys, AltEnterTogglesTheFullScreen) {
  EXPECT_TRUE(IsFullScreenToggle(Key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT)));
  EXPECT_TRUE(IsFullScreenToggle(Key(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT)));
  EXPECT_FALSE(IsFullScreenToggle(Key(SDL_SCANCODE_RETURN, SDLK_RETURN)));
  EXPECT_FALSE(IsFullScreenToggle(Key(SDL_SCANCODE_A, SDLK_a, KMOD_LALT)));
}

}  // namespace
}  // namespace peklar
