#include "platform/Keyboard.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Display.h"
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
  return std::string(start, start + text.writtenTo[row - 1]);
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
                  : reason == Wait::Block ? (textInput ? "block, text input" : "block")
                                          : "pause");
    VirtualHost::WaitForInput(until, reason);
  }
  void SetTextInput(bool on) override {
    textInput = on;
    log.push_back(on ? "text input on" : "text input off");
    VirtualHost::SetTextInput(on);
  }
  std::vector<std::string> log;
  bool textInput = false;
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
  for (int i = 0; i < static_cast<int>(kRows.size()); ++i) {
    EXPECT_EQ(TextRow(5 + i), kRows[i]) << "row " << 5 + i;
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
  for (const std::string& key :
       {std::string("a"), std::string("\t"), std::string("\x1B"), kUp, std::string("\x01"),
        std::string("b"), std::string("\x7F"), kLeft, std::string(1, '\0'), std::string("c"),
        std::string("\r")}) {
    host.ScheduleKey(key);
  }
  EXPECT_EQ(ReadLine(), "abc");
  EXPECT_EQ(TextRow(1), "? abc");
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
    EXPECT_EQ(TextRow(1).substr(c.column - 1), c.echo) << c.typed;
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
