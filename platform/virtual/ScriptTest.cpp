/*
 * Checks the script parser on its own and then together with a virtual host. Small builders make
 * the expected events, and tables of lines are run through ParseScript, or through ErrorOf where a
 * refusal is expected. The last test schedules a parsed script and follows virtual time and the
 * count of key presses, so it also depends on how VirtualHost delivers keys.
 */
#include "platform/virtual/Script.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Keyboard.h"

namespace peklar {
namespace {

using Kind = ScriptEvent::Kind;

}  // namespace

// GoogleTest finds this by argument-dependent lookup, so it must stand in the namespace of
// ScriptEvent and not in the unnamed one. That is why the unnamed namespace is closed before it
// and opened again after it.
void PrintTo(const ScriptEvent& e, std::ostream* out) {
  // Indexed by the value of the kind, so the order must be that of ScriptEvent::Kind.
  constexpr const char* kKinds[] = {"wait", "key", "shot", "press", "close"};
  *out << kKinds[static_cast<int>(e.kind)] << " " << e.seconds << " \"";
  // Key texts can hold zero bytes and single GB2312 bytes, so each byte is shown in hex. The cast
  // to unsigned char keeps 0xCD from printing as a negative number's long hex form.
  for (const char c : e.text)
    *out << "\\x" << std::hex << int{static_cast<unsigned char>(c)} << std::dec;
  *out << "\"";
}

namespace {

// The builders set the fields they do not need to 0 or empty, because comparing two events
// compares kind, seconds and text alike.
ScriptEvent Wait(double s) {
  return {Kind::Wait, s, {}};
}
ScriptEvent Key(std::string text) {
  return {Kind::Key, 0, std::move(text)};
}
ScriptEvent Shot(std::string name) {
  return {Kind::Shot, 0, std::move(name)};
}
ScriptEvent Press(std::string text) {
  return {Kind::Press, 0, std::move(text)};
}

// The line and message of the error a script raises, or line 0 when it parses.
ScriptError ErrorOf(std::string_view script) {
  try {
    ParseScript(script);
  } catch (const ScriptError& e) {
    return e;
  }
  return {0, ""};
}

TEST(Script, EachCommandGivesItsEvent) {
  struct Case {
    std::string_view line;
    ScriptEvent event;
  };
  const Case cases[] = {
      {"wait 2", Wait(2)},
      {"wait 0.5", Wait(0.5)},
      {"wait .25", Wait(0.25)},
      {"wait 3.", Wait(3)},
      {"key a", Key("a")},
      {"key A", Key("A")},
      {"key #", Key("#")},
      {"key 7", Key("7")},
      {"key Enter", Key("\r")},
      {"key enter", Key("\r")},
      {"key Esc", Key("\x1b")},
      {"key Space", Key(" ")},
      {"key Backspace", Key("\b")},
      {"key Tab", Key("\t")},
      {"key Up", Key(std::string("\0\x48", 2))},
      {"key Down", Key(std::string("\0\x50", 2))},
      {"key Left", Key(std::string("\0\x4B", 2))},
      {"key Right", Key(std::string("\0\x4D", 2))},
      {"key Shift", Key("")},
      {"press x", Press("x")},
      {"press Space", Press(" ")},
      {"press down", Press(std::string("\0\x50", 2))},
      {"press Shift", Press("")},
      {"shot title-1_a.b", Shot("title-1_a.b")},
      {"  wait   4   # a comment", Wait(4)},
      {"key Esc # leave", Key("\x1b")},
      {"close", ScriptEvent{Kind::Close, 0, {}}},
      {"close   # the window", ScriptEvent{Kind::Close, 0, {}}},
  };
  for (const Case& c : cases) {
    std::vector<ScriptEvent> events = ParseScript(c.line);
    // ASSERT and not EXPECT: with an empty list, events[0] below would read past the end.
    ASSERT_EQ(events.size(), 1u) << c.line;
    EXPECT_EQ(events[0], c.event) << c.line;
  }
}

TEST(Script, CommentsBlankLinesAndLineEndsAreSkipped) {
  // The last line has no newline, and two lines end in CR LF; neither may change the events.
  std::vector<ScriptEvent> events =
      ParseScript("# a script\n\n   \t\n  # indented comment\r\nwait 1\r\nkey x\n\nshot s");
  EXPECT_EQ(events, (std::vector<ScriptEvent>{Wait(1), Key("x"), Shot("s")}));
  EXPECT_TRUE(ParseScript("").empty());
}

TEST(Script, TypePressesOneKeyPerByteWithChineseAsGb2312) {
  // 王 is CD F5 and 测验 B2 E2 D1 E9 in GB2312; the blanks before the comment are not typed.
  std::vector<ScriptEvent> events = ParseScript("type 王a 测验   # a comment\nkey Enter");
  std::vector<ScriptEvent> expected;
  // Nine keys: two bytes for 王, the letter, the blank inside the text, four bytes for 测验, and
  // Enter from the second line.
  for (const char* b : {"\xCD", "\xF5", "a", " ", "\xB2", "\xE2", "\xD1", "\xE9", "\r"}) {
    expected.push_back(Key(b));
  }
  EXPECT_EQ(events, expected);
  // A character GB2312 lacks is the key the window gives it, at which the line entry beeps.
  EXPECT_EQ(
      ParseScript("type 王喆\xF0\x9F\x98\x80"),
      (std::vector<ScriptEvent>{Key("\xCD"), Key("\xF5"), Key(kUntypableKey), Key(kUntypableKey)}));
  // Otherwise the text stands as it is: a leading blank, a `#` inside a word, trailing blanks.
  EXPECT_EQ(ParseScript("type  x"), (std::vector<ScriptEvent>{Key(" "), Key("x")}));
  // With no comment on the line, the trailing blank is typed too.
  EXPECT_EQ(ParseScript("type a#b "),
            (std::vector<ScriptEvent>{Key("a"), Key("#"), Key("b"), Key(" ")}));
}

TEST(Script, ErrorsNameTheirLine) {
  struct Case {
    std::string_view script;
    int line;
    std::string_view says;
  };
  const Case cases[] = {
      {"jump 3", 1, "unknown command \"jump\""},
      {"# ok\n\nWAIT 3", 3, "unknown command"},
      {"wait 1\nwait", 2, "wait needs a number"},
      {"wait -1", 1, "wait needs a number"},
      {"wait 1e3", 1, "wait needs a number"},
      {"wait 1.2.3", 1, "wait needs a number"},
      {"wait nan", 1, "wait needs a number"},
      {"wait 2 3", 1, "wait needs a number"},
      {"key", 1, "unknown key"},
      {"key Return", 1, "unknown key \"Return\""},
      {"key ab", 1, "unknown key"},
      {"key \xC3\xA9", 1, "unknown key"},
      {"press", 1, "unknown key"},
      {"press Home", 1, "unknown key \"Home\""},
      {"shot", 1, "bad shot name"},
      {"shot ../up", 1, "bad shot name"},
      {"shot a/b", 1, "bad shot name"},
      {"shot .hidden", 1, "bad shot name"},
      {"close now", 1, "close takes nothing after it, not \"now\""},
      {"type", 1, "type needs a text"},
      {"type ", 1, "type needs a text"},
      {"type # only a comment", 1, "type needs a text"},
      {"type \xFF", 1, "not valid UTF-8"},
      {"type \xE7\x8E", 1, "not valid UTF-8"},
      {"type \xE7\x41\x41", 1, "not valid UTF-8"},
      {"type a\x01", 1, "control character"},
      {std::string_view("key a\nwait\0 1", 13), 2, "NUL"},
  };
  for (const Case& c : cases) {
    ScriptError error = ErrorOf(c.script);
    EXPECT_EQ(error.line, c.line) << c.script;
    EXPECT_NE(error.message.find(c.says), std::string::npos) << c.script << ": " << error.message;
  }
}

TEST(Script, DecimalsAreNonNegativeAndPlain) {
  EXPECT_EQ(ParseDecimal("3600"), 3600);
  EXPECT_EQ(ParseDecimal("0"), 0);
  EXPECT_EQ(ParseDecimal("1.75"), 1.75);
  for (std::string_view bad : {"", ".", "-1", "+1", "1e2", "0x10", "inf", " 1", "1 "}) {
    // Asks whether there is a value, not whether it is zero; "0" above is accepted and holds 0.
    // The blanks in " 1" and "1 " are refused because trimming is left to the parser's Argument.
    EXPECT_FALSE(ParseDecimal(bad)) << bad;
  }
}

TEST(Script, ScheduledEventsDriveTheHostInOrder) {
  ScopedVirtualHost scoped;
  VirtualHost& host = scoped.host();
  // Queued are a wait of 1.5, the keys CD, F5 and Enter, a wait of 1 and the press of q.
  ScheduleScript(host, ParseScript("wait 1.5\ntype 王\nkey Enter\nwait 1\npress q"));
  // The pause could last 10 seconds but ends at 1.5, where the first wait expires and the key
  // behind it is delivered.
  host.WaitForInput(host.Now() + 10, Host::Wait::Pause);
  EXPECT_DOUBLE_EQ(host.Elapsed(), 1.5);
  EXPECT_EQ(KeyPressCount(), 2);  // both bytes of the character at once
  // Enter is already at the front of the queue, so this returns without moving time on.
  host.WaitForInput(host.Now() + 10, Host::Wait::Block);
  EXPECT_EQ(KeyPressCount(), 3);
  // The press comes at its moment while the program draws, without a wait for input.
  host.Spend(2);
  // Time is now 1.5 + 2 = 3.5. The second wait counts from the moment Enter was taken and expired
  // at 2.5, so presenting takes both it and the press behind it, which empties the queue.
  host.Present(CurrentDisplay(), false);
  EXPECT_EQ(KeyPressCount(), 4);
  EXPECT_TRUE(host.ScriptDone());
}

}  // namespace
}  // namespace peklar
