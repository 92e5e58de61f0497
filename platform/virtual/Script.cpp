/*
 * Turns the text of a script into a list of events and queues that list on a virtual host.
 * ParseScript cuts the text into lines, takes the first word as the command and gives the rest to
 * the helper that knows its form; a type line becomes several key events, each other command one.
 * The first bad line throws ScriptError with its number, so a caller gets the whole list or
 * nothing. ScheduleScript is a separate step, so no host is touched before the script has parsed.
 */
#include "platform/virtual/Script.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/Gb2312.h"
#include "platform/Keyboard.h"

namespace peklar {

namespace {

// The length of keyText counts, not a closing NUL: cursor keys begin with a zero byte, which is
// why their entries give the length 2 explicitly. An empty keyText is a real key too, as Shift
// shows.
struct NamedKey {
  std::string_view name;
  std::string_view keyText;
};

// Keys without a printable character of their own. Cursor keys are code 0 and the scan code;
// Shift is a press that leaves nothing to read.
constexpr std::array<NamedKey, 10> kNamedKeys{{
    {"Enter", "\r"},
    {"Esc", "\x1b"},
    {"Space", " "},
    {"Backspace", "\b"},
    {"Tab", "\t"},
    {"Up", std::string_view("\0H", 2)},
    {"Down", std::string_view("\0P", 2)},
    {"Left", std::string_view("\0K", 2)},
    {"Right", std::string_view("\0M", 2)},
    {"Shift", ""},
}};
// The indexes tie this check to the order of the table: entries 5 to 8 must stay Up, Down, Left,
// Right. It keeps the letters after the zero byte equal to the keyboard's scan codes.
static_assert(kNamedKeys[5].keyText[1] == kScanUp && kNamedKeys[6].keyText[1] == kScanDown &&
              kNamedKeys[7].keyText[1] == kScanLeft && kNamedKeys[8].keyText[1] == kScanRight);

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter: std::tolower is undefined for negative values, which a plain char above
    // 0x7F may have.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The argument of a wait, key, press or shot line: its first word. What follows must be a comment;
// anything else is kept with the word, so that the argument is refused as a whole.
std::string_view Argument(std::string_view rest) {
  rest = TrimBlanks(rest);
  std::size_t end = 0;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  std::string_view after = TrimBlanks(rest.substr(end));
  // For "4   # note" this gives "4". For "2 3" it gives "2 3" whole, which ParseDecimal then
  // refuses at the blank. In "key #" the first word is the `#` itself, so it is the key and not a
  // comment.
  return after.empty() || after.front() == '#' ? rest.substr(0, end) : rest;
}

// The text of a type line: everything after the one blank that follows the word, up to a
// comment; the blanks that separate the comment from the text are not typed.
std::string_view TypedText(std::string_view rest) {
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '#' && i > 0 && IsBlank(rest[i - 1])) {
      // Keeps at least one character, the blank after the command word, because the return below
      // drops it. " a#b # c" is cut at index 5 to " a#b " and trimmed to " a#b", which types
      // "a#b"; " # c" ends as an empty text.
      rest = rest.substr(0, i);
      while (rest.size() > 1 && IsBlank(rest.back())) rest.remove_suffix(1);
      break;
    }
  }
  // Needs a rest that is not empty, since substr(1) throws on an empty view; ParseScript checks
  // that first.
  return rest.substr(1);
}

// The host makes the name into a file name in its shot directory. A slash is not among the
// accepted characters, so the name cannot lead into another directory.
bool IsShotName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.front() == '.') return false;
  for (char c : name) {
    bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// The length of the UTF-8 sequence starting with `lead`, or 0 for a byte that cannot start one.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  // Left over are the continuation bytes 0x80 to 0xBF, 0xC0 and 0xC1, which could only start
  // overlong forms, and 0xF5 upwards, which would pass U+10FFFF.
  return 0;
}

// The key presses that type `text`: each ASCII byte one key, each other character its two
// GB2312 bytes, one key each, or, for a character GB2312 lacks, the key the window gives such a
// character (kUntypableKey).
std::vector<ScriptEvent> TypeKeys(std::string_view text, int line) {
  std::vector<ScriptEvent> keys;
  std::size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = Utf8Length(lead);
    // The length is tested before any following byte is read, so a sequence cut off at the end of
    // the text is refused without reading past it.
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    }
    if (!valid) throw ScriptError{line, "type: the text is not valid UTF-8"};
    std::string_view character = text.substr(i, length);
    std::string bytes;
    if (length == 1) {
      if (lead < 0x20 && lead != '\t') {
        throw ScriptError{line, "type: the text holds a control character"};
      }
      bytes = std::string(character);
    } else {
      bytes = Gb(character);
      if (bytes.size() != 2) {
        keys.push_back(ScriptEvent{ScriptEvent::Kind::Key, 0, kUntypableKey});
        i += length;
        continue;
      }
    }
    // 王 becomes two Key events, CD and F5. VirtualHost::ScheduleKey pairs consecutive high bytes
    // again, so the two must stay next to each other and in this order.
    for (char b : bytes) keys.push_back(ScriptEvent{ScriptEvent::Kind::Key, 0, std::string(1, b)});
    i += length;
  }
  return keys;
}

}  // namespace

// The characters are checked before strtod sees them, because strtod would also take "1e3", "nan",
// "0x10" and a sign.
std::optional<double> ParseDecimal(std::string_view text) {
  std::size_t digits = 0;
  std::size_t dots = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.') {
      ++dots;
    } else {
      return std::nullopt;
    }
  }
  // Refuses "" and "." for want of a digit and "1.2.3" for its second dot; "3." and ".25" pass.
  if (digits == 0 || dots > 1 || text.size() > 32) return std::nullopt;
  // strtod needs a closing NUL, which a string_view does not promise, hence the copy.
  double value = std::strtod(std::string(text).c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::string> KeyTextFromName(std::string_view name) {
  for (const NamedKey& k : kNamedKeys) {
    if (EqualIgnoringCase(name, k.name)) return std::string(k.keyText);
  }
  // A single character keeps its case, unlike the names above, so "a" and "A" are different keys.
  // A blank is not accepted here; it is written as Space.
  if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7F) return std::string(name);
  return std::nullopt;
}

std::vector<ScriptEvent> ParseScript(std::string_view script) {
  std::vector<ScriptEvent> events;
  int lineNumber = 0;
  while (!script.empty()) {
    // Counted before anything is skipped, so that comments and blank lines count in the numbers
    // errors report.
    ++lineNumber;
    std::size_t end = script.find('\n');
    std::string_view line = script.substr(0, end);
    script = end == std::string_view::npos ? std::string_view{} : script.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Comes before the comment test, so a NUL is refused even inside a comment.
    if (line.find('\0') != std::string_view::npos) {
      throw ScriptError{lineNumber, "the line holds a NUL byte"};
    }

    std::string_view body = line;
    while (!body.empty() && IsBlank(body.front())) body.remove_prefix(1);
    if (body.empty() || body.front() == '#') continue;

    std::size_t wordEnd = 0;
    while (wordEnd < body.size() && !IsBlank(body[wordEnd])) ++wordEnd;
    std::string_view word = body.substr(0, wordEnd);
    std::string_view rest = body.substr(wordEnd);

    // Handled before Argument is called, since the blanks and `#` that Argument would act on can
    // be part of the typed text.
    if (word == "type") {
      if (rest.empty()) throw ScriptError{lineNumber, "type needs a text"};
      std::vector<ScriptEvent> keys = TypeKeys(TypedText(rest), lineNumber);
      // Catches a line such as "type # note", where something follows the word but no text is left
      // once the comment is cut.
      if (keys.empty()) throw ScriptError{lineNumber, "type needs a text"};
      events.insert(events.end(), keys.begin(), keys.end());
      continue;
    }
    if (word == "close") {
      const std::string_view after = TrimBlanks(rest);
      if (!after.empty() && after.front() != '#') {
        throw ScriptError{lineNumber,
                          "close takes nothing after it, not \"" + std::string(after) + "\""};
      }
      events.push_back(ScriptEvent{ScriptEvent::Kind::Close, 0, {}});
      continue;
    }
    std::string_view argument = Argument(rest);
    if (word == "wait") {
      std::optional<double> seconds = ParseDecimal(argument);
      if (!seconds) {
        throw ScriptError{lineNumber,
                          "wait needs a number of seconds, not \"" + std::string(argument) + "\""};
      }
      events.push_back(ScriptEvent{ScriptEvent::Kind::Wait, *seconds, {}});
    } else if (word == "key" || word == "press") {
      std::optional<std::string> keyText = KeyTextFromName(argument);
      // Tests whether there is a key at all, not whether its text is empty: Shift gives an empty
      // string and is accepted.
      if (!keyText) {
        throw ScriptError{lineNumber, "unknown key \"" + std::string(argument) + "\""};
      }
      const auto kind = word == "key" ? ScriptEvent::Kind::Key : ScriptEvent::Kind::Press;
      events.push_back(ScriptEvent{kind, 0, *keyText});
    } else if (word == "shot") {
      if (!IsShotName(argument)) {
        throw ScriptError{lineNumber, "bad shot name \"" + std::string(argument) +
                                          "\" (letters, digits, '.', '_', '-')"};
      }
      events.push_back(ScriptEvent{ScriptEvent::Kind::Shot, 0, std::string(argument)});
    } else {
      // Command words are compared exactly, so "WAIT" ends here, although key names may be in any
      // case.
      throw ScriptError{lineNumber, "unknown command \"" + std::string(word) + "\""};
    }
  }
  return events;
}

// Only appends to the host's queue; the events take effect later, as the host presents, waits or
// is polled. The host times each one from when the event before it was taken, so the order carries
// the timing.
void ScheduleScript(VirtualHost& host, const std::vector<ScriptEvent>& events) {
  for (const ScriptEvent& e : events) {
    switch (e.kind) {
      case ScriptEvent::Kind::Wait:
        host.ScheduleWait(e.seconds);
        break;
      case ScriptEvent::Kind::Key:
        host.ScheduleKey(e.text);
        break;
      case ScriptEvent::Kind::Shot:
        host.ScheduleShot(e.text);
        break;
      case ScriptEvent::Kind::Press:
        host.SchedulePress(e.text);
        break;
      case ScriptEvent::Kind::Close:
        host.ScheduleClose();
        break;
    }
  }
}

}  // namespace peklar
