#include "platform/Keyboard.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Display.h"
#include "platform/Drawing.h"
#include "platform/PairGlyphs.h"
#include "platform/TextOutput.h"
#include "platform/virtual/VirtualHost.h"

namespace peklar {
namespace {

const std::string kUp("\0H", 2);
const std::string kLeft("\0K", 2);

// Each byte is one key press; a GB2312 pair arrives as its two bytes.
void Type(VirtualHost& host, std::string_view bytes) {
  for (char c : bytes) host.ScheduleKey(std::string(1, c));
}

std::string TextRow(int row) {
  const TextScreen& text = CurrentDisplay().text;
  const auto* start = text.characters.data() + (row - 1) * kTextColumns;
  return std::string(start, start + text.writtenTo[static_cast<std::size_t>(row - 1)]);
}

// A virtual host that also notes the calls the keyboard makes on it.
class RecordingHost : public VirtualHost {
 public:
  void Present(const DisplayState& display, bool force) override {
    if (force) log.push_back("present");
    VirtualHost::Present(display, force);
  }
  void WaitForInput(double until, Wait reason) override {
    log.push_back(reason == Wait::Poll    ? "poll"
                  : reason == Wait::Idle  ? "idle"
                  : reason == Wait::Block ? (textInput ? "block, text input" : "block")
                                          : "pause");
    VirtualHost::WaitForInput(until, reason);
  }
  void WaitWhileIdle(double until, double quiet) override {
    idleUntil = until;
    quietUntil = quiet;
    VirtualHost::WaitWhileIdle(until, quiet);
  }
  void SetTextInput(bool on) override {
    textInput = on;
    log.push_back(on ? "text input on" : "text input off");
    VirtualHost::SetTextInput(on);
  }
  std::vector<std::string> log;
  bool textInput = false;
  double idleUntil = 0;
  double quietUntil = 0;
};

TEST(KeyboardReadLine, TakesTheLineAsOneItem) {
  struct Case {
    const char* typed;
    const char* item;
  };
  constexpr std::array<Case, 9> kCases = {{
      {"hello", "hello"},
      {"  padded  ", "padded"},
      {"two words", "two words"},
      {"\"a, b\"", "a, b"},
      {"  \"  keep  \"  ", "  keep  "},
      {"\"open, quote", "open, quote"},
      {"x\"y", "x\"y"},
      {"   ", ""},
      {"", ""},
  }};
  for (const Case& c : kCases) {
    ScopedVirtualHost scoped;
    Type(scoped.host(), c.typed);
    scoped.host().ScheduleKey("\r");
    EXPECT_EQ(ReadLine(), c.item) << c.typed;
    EXPECT_EQ(TextRow(1), std::string("? ") + c.typed) << c.typed;
    EXPECT_EQ(CursorRow(), 2);
    EXPECT_EQ(CursorColumn(), 1);
  }
}

TEST(KeyboardReadLine, RefusesASecondItemAndAsksAgainBelow) {
  ScopedVirtualHost scoped;
  Locate(5, 1);
  Type(scoped.host(), "one,two\r\"a\", b\rthree\r");
  EXPECT_EQ(ReadLine(), "three");
  const std::vector<std::string> kRows = {
      "? one,two", "", "Redo from start", "? \"a\", b", "", "Redo from start", "? three", "",
  };
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    EXPECT_EQ(TextRow(5 + static_cast<int>(i)), kRows[i]) << "row " << 5 + i;
  }
  EXPECT_EQ(CursorRow(), 12);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST(KeyboardReadLine, CollectsOnlyWhatFitsUpToColumn80) {
  struct Case {
    const char* typed;
    const char* item;
  };
  constexpr std::array<Case, 3> kCases = {{
      {"abcdefghijkl\r", "abcdefghi"},
      {"abcdefghiX\bz\r", "abcdefghz"},
      {"abcdefghi\b\b\r", "abcdefg"},
  }};
  for (const Case& c : kCases) {
    ScopedVirtualHost scoped;
    Locate(3, 70);  // the prompt takes columns 70 and 71; 9 bytes fit
    Type(scoped.host(), c.typed);
    EXPECT_EQ(ReadLine(), c.item) << c.typed;
    const std::string row = TextRow(3);
    EXPECT_EQ(row.substr(69, 2 + std::string(c.item).size()), std::string("? ") + c.item);
    EXPECT_EQ(TextRow(4), "") << "the echo wrapped";
    EXPECT_EQ(CursorRow(), 4);
    EXPECT_EQ(CursorColumn(), 1);
  }
}

// Tab, Esc, ^A, DEL and NUL are no letters; the cursor keys have no character at all.
TEST(KeyboardReadLine, IgnoresControlCharactersAndKeysWithoutACharacter) {
  ScopedVirtualHost scoped;
  VirtualHost& host = scoped.host();
  for (const std::string& key : {std::string("a"), std::string("\t"), std::string("\x1B"), kUp,
                                 std::string("\x01"), std::string("b"), std::string("\x7F"), kLeft,
                                 std::string(1, '\0'), std::string("c"), std::string("\r")}) {
    host.ScheduleKey(key);
  }
  EXPECT_EQ(ReadLine(), "abc");
  EXPECT_EQ(TextRow(1), "? abc");
}

// A character the input method typed that GB2312 lacks arrives as kUntypableKey: the entry
// sounds the bell for it, as the form does for a refused answer, and collects nothing; the
// other keys without a character are passed over without a sound.
TEST(KeyboardReadLine, AnUntypableCharacterBeepsAndIsNotCollected) {
  ScopedVirtualHost scoped;
  VirtualHost& host = scoped.host();
  for (const std::string& key : {std::string("\xCD"), std::string("\xF5"), kUntypableKey, kUp,
                                 std::string("a"), kUntypableKey, std::string("\r")}) {
    host.ScheduleKey(key);
  }
  EXPECT_EQ(ReadLine(),
            "\xCD\xF5"
            "a");
  EXPECT_EQ(TextRow(1),
            "? \xCD\xF5"
            "a");
  ASSERT_EQ(host.SoundLog().size(), 2u);
  for (const SoundLogEntry& sound : host.SoundLog()) EXPECT_TRUE(sound.bell);
  // By WaitKey it is a key without a character.
  host.ScheduleKey(kUntypableKey);
  EXPECT_EQ(WaitKey(), std::string(1, '\0'));
}

TEST(KeyboardReadLine, Gb2312PairsAreCollectedAndErasedWhole) {
  struct Case {
    int column;  // where the entry starts
    const char* typed;
    const char* item;
    const char* echo;  // the row from the prompt on
  };
  constexpr std::array<Case, 8> kCases = {{
      {1, "x\xB0\xA1\r", "x\xB0\xA1", "? x\xB0\xA1"},
      {1, "x\xB0\xA1\b\r", "x", "? x  "},  // both cells erased
      {1, "\xB0\xA1\xB0\xA2\by\r", "\xB0\xA1y", "? \xB0\xA1y "},
      {1, "\b\bq\r", "q", "? q"},                    // nothing to erase
      {77, "\xB0\xA1\r", "\xB0\xA1", "? \xB0\xA1"},  // fits exactly in columns 79 and 80
      {77, "a\xB0\xA1\r", "a", "? a"},               // one column left: the pair is dropped
      {1, "\xB0!\r", "!", "? !"},                    // a lead byte without its trail byte
      {1, "\xA0z\r", "z", "? z"},
  }};
  for (const Case& c : kCases) {
    ScopedVirtualHost scoped;
    Locate(1, c.column);
    Type(scoped.host(), c.typed);
    EXPECT_EQ(ReadLine(), c.item) << c.typed;
    EXPECT_EQ(TextRow(1).substr(static_cast<std::size_t>(c.column - 1)), c.echo) << c.typed;
  }
}

TEST(KeyboardReadLine, EchoesInTheForegroundOnTheGraphicsPage) {
  ScopedVirtualHost scoped;
  OpenGraphicsMode();
  SetForeground(14);
  Locate(10, 1);
  Type(scoped.host(), "A\r");
  EXPECT_EQ(ReadLine(), "A");
  int ink = 0;
  for (int y = 14 * 9; y < 14 * 10; ++y) {
    for (int x = 16; x < 24; ++x) {
      const int attribute = PixelAttribute(x, y);
      EXPECT_TRUE(attribute == 0 || attribute == 14) << x << "," << y;
      ink += attribute == 14;
    }
  }
  EXPECT_GT(ink, 10);
  EXPECT_EQ(CursorRow(), 11);
}

TEST(KeyboardReadLine, TextInputIsOnOnlyWhileTheLineIsRead) {
  ScopedVirtualHost scoped;
  RecordingHost recording;
  InstallHost(&recording);
  Type(recording, "ok\r");
  EXPECT_EQ(ReadLine(), "ok");
  const std::vector<std::string> kLog = {
      "text input on",     "present", "block, text input", "present",
      "block, text input", "present", "block, text input", "text input off",
  };
  EXPECT_EQ(recording.log, kLog);
}

// A glyph source for the tests: every pair gets the same pattern, a frame with a diagonal,
// reaching the glyph's top and bottom rows.
bool PatternGlyph(std::uint8_t, std::uint8_t, PairGlyph& glyph) {
  for (int row = 0; row < 16; ++row) {
    const std::uint16_t bits = row == 0 || row == 15 ? 0xFFFF : (0x8001 | (0x8000 >> row));
    glyph[static_cast<std::size_t>(2 * row)] = static_cast<std::uint8_t>(bits >> 8);
    glyph[static_cast<std::size_t>(2 * row + 1)] = static_cast<std::uint8_t>(bits & 0xFF);
  }
  return true;
}
bool PatternInk(int x, int y) {  // pixel (x, y) of the pattern
  return y == 0 || y == 15 || x == 0 || x == 15 || x == y;
}

class ScopedGlyphSource {
 public:
  explicit ScopedGlyphSource(PairGlyphSource source) { SetPairGlyphSource(source); }
  ~ScopedGlyphSource() { SetPairGlyphSource(nullptr); }
  ScopedGlyphSource(const ScopedGlyphSource&) = delete;
  ScopedGlyphSource& operator=(const ScopedGlyphSource&) = delete;
};

// A virtual host that keeps the page and the entry cell as they are at each wait for a key.
class WaitWatchingHost : public VirtualHost {
 public:
  void WaitForInput(double until, Wait reason) override {
    pages.push_back(CurrentDisplay().pixels);
    entries.push_back(TextEntry());
    VirtualHost::WaitForInput(until, reason);
  }
  std::vector<std::array<std::uint8_t, kScreenWidth * kScreenHeight>> pages;
  std::vector<std::optional<EntryCell>> entries;
};

int At(const std::array<std::uint8_t, kScreenWidth * kScreenHeight>& page, int x, int y) {
  return page[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)];
}

// On the graphics page a typed pair shows as its glyph while the line is typed: its two cells
// blank, the glyph put over them by exclusive-or in the foreground colour, two rows reaching into
// the row above as the text painter puts glyphs. Backspace and the end of the line take the glyph
// away again whole, the row above as it was.
TEST(KeyboardReadLine, APairShowsAsItsGlyphWhileTheLineIsTyped) {
  ScopedVirtualHost scoped;
  WaitWatchingHost watching;
  InstallHost(&watching);
  ScopedGlyphSource source(&PatternGlyph);
  OpenGraphicsMode();
  FillBox(0, 14 * 5, 639, 14 * 6 - 1, 3);  // row 6, above the entry: cyan
  const auto before = CurrentDisplay().pixels;
  SetForeground(14);
  Locate(7, 22);  // the prompt at columns 22-23, the echo from column 24 (x = 184)
  // 李 (C0 EE), 明 (C3 F7), Backspace, then Enter.
  Type(watching, "\xC0\xEE\xC3\xF7\b\r");
  EXPECT_EQ(ReadLine(), "\xC0\xEE");
  // The waits: before any key, after each pair (both bytes come in one delivery), after
  // Backspace.
  ASSERT_EQ(watching.pages.size(), 4u);
  const auto& typed = watching.pages[1];
  constexpr int kX = 184;
  constexpr int kY = 14 * 7 - 16;  // two rows into row 6
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const int behind = y < 2 ? 3 : 0;
      EXPECT_EQ(At(typed, kX + x, kY + y), PatternInk(x, y) ? (behind ^ 14) : behind)
          << x << ", " << y;
    }
  }
  // The second glyph beside it, then gone again with Backspace.
  EXPECT_EQ(At(watching.pages[2], kX + 16 + 5, kY + 5), 14);
  EXPECT_EQ(At(watching.pages[3], kX + 16 + 5, kY + 5), 0);
  // After Enter: nothing of either glyph; the row above as it was before the entry.
  const DisplayState& after = CurrentDisplay();
  for (int y = 14 * 5; y < 14 * 6; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      ASSERT_EQ(PixelAttribute(x, y), before[PixelIndex(x, y)]);
    }
  }
  for (int y = 14 * 6; y < 14 * 7; ++y) {
    for (int x = kX; x < kX + 32; ++x) ASSERT_EQ(PixelAttribute(x, y), 0) << x << ", " << y;
  }
  EXPECT_EQ(after.row, 8);
  EXPECT_EQ(after.column, 1);
}

// Without glyphs (no source, or text mode) a pair is echoed as its two bytes, as before.
TEST(KeyboardReadLine, APairWithoutAGlyphIsEchoedAsItsBytes) {
  ScopedVirtualHost scoped;
  ScopedGlyphSource source(&PatternGlyph);
  Locate(1, 1);  // text mode
  Type(scoped.host(), "\xC0\xEE\r");
  EXPECT_EQ(ReadLine(), "\xC0\xEE");
  EXPECT_EQ(TextRow(1), "? \xC0\xEE");
}

// The host is told where the next character goes and how many columns are left, as the line
// grows and shrinks, and nothing once the line is read.
TEST(KeyboardReadLine, TheHostKnowsTheEntryCell) {
  ScopedVirtualHost scoped;
  WaitWatchingHost watching;
  InstallHost(&watching);
  Locate(9, 22);
  Type(watching, "ab\bc\r");
  EXPECT_EQ(ReadLine(5), "ac");
  using Cell = VirtualHost::EntryCell;
  const std::vector<std::optional<Cell>> expected = {Cell{9, 24, 5}, Cell{9, 25, 4}, Cell{9, 26, 3},
                                                     Cell{9, 25, 4}, Cell{9, 26, 3}};
  EXPECT_EQ(watching.entries, expected);
  EXPECT_FALSE(watching.TextEntry());
}

TEST(KeyboardKeys, TheKeyCommandReadersPollIsAnIdlePoll) {
  ScopedVirtualHost scoped;
  RecordingHost recording;
  InstallHost(&recording);
  const double now = recording.Now();
  EXPECT_EQ(ReadKeyWhileIdle(0.4), "");
  // A plain poll's length, and how long the host may let it last instead (readings of the clock
  // since 1970: exact to a microsecond).
  EXPECT_NEAR(recording.idleUntil - now, 0.002, 1e-6);
  EXPECT_NEAR(recording.quietUntil - now, 0.4, 1e-6);
  PushKey("q");
  EXPECT_EQ(ReadKeyWhileIdle(0.4), "q");  // a pending key is taken without a wait
  const std::vector<std::string> kLog = {"present", "idle"};
  EXPECT_EQ(recording.log, kLog);
}

TEST(KeyboardKeys, WaitKeyOnACursorKeyReturnsCodeZeroAlone) {
  ScopedVirtualHost scoped;
  scoped.host().ScheduleKey(kUp);
  EXPECT_EQ(WaitKey(), std::string(1, '\0'));
  EXPECT_FALSE(KeyPending());
}

TEST(KeyboardKeys, ReadKeyNoWaitReturnsBothBytesOfACursorKey) {
  ScopedVirtualHost scoped;
  PushKey(kUp);
  EXPECT_EQ(ReadKeyNoWait(), kUp);
  EXPECT_EQ(ReadKeyNoWait(), "");
  // A scripted key arrives while the program polls.
  scoped.host().ScheduleKey(kLeft);
  std::string key;
  for (int poll = 0; poll < 1000 && key.empty(); ++poll) key = ReadKeyNoWait();
  EXPECT_EQ(key, kLeft);
}

TEST(KeyboardKeys, EveryWaitFirstShowsTheScreen) {
  ScopedVirtualHost scoped;
  RecordingHost recording;
  InstallHost(&recording);
  recording.ScheduleKey("k");
  EXPECT_EQ(ReadKeyNoWait(), "");
  EXPECT_EQ(WaitKey(), "k");
  const std::vector<std::string> kLog = {"present", "poll", "present", "block"};
  EXPECT_EQ(recording.log, kLog);
}

TEST(KeyboardKeys, BufferCountsPressesAndDropsKeysWhenFull) {
  ScopedVirtualHost scoped;
  for (int i = 0; i < 70; ++i) PushKey(std::string(1, static_cast<char>('0' + i % 10)));
  PushKey("");  // a shift key: a press, nothing to read
  EXPECT_EQ(KeyPressCount(), 71);
  int read = 0;
  while (KeyPending()) {
    EXPECT_EQ(ReadKeyNoWait(), std::string(1, static_cast<char>('0' + read % 10)));
    ++read;
  }
  EXPECT_EQ(read, 64);
  PushKey("");
  EXPECT_FALSE(KeyPending());
  PushKey("a");
  PushKey("b");
  FlushKeys();
  EXPECT_FALSE(KeyPending());
  ResetKeyboard();
  EXPECT_EQ(KeyPressCount(), 0);
}

}  // namespace
}  // namespace peklar
