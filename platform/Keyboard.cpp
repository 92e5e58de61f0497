#include "platform/Keyboard.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Blocks.h"
#include "platform/Display.h"
#include "platform/Host.h"
#include "platform/PairGlyphs.h"
#include "platform/Sound.h"
#include "platform/TextOutput.h"

namespace peklar {

namespace {

// Keys typed ahead beyond this are dropped, as a full keyboard buffer dropped them.
constexpr std::size_t kKeyBufferSize = 64;
// How long one poll of an empty buffer lets the host wait for events.
constexpr double kPollSeconds = 0.002;
constexpr std::uint8_t kFirstPrintable = 0x20;
// DEL is a control character (the Delete key of some keyboards sends it), not a letter.
constexpr std::uint8_t kDelete = 0x7F;
// GB2312 bytes are 0xA1-0xFE. 0xA0 is not collected on its own: the text painter would take it
// as the first byte of a pair.
constexpr std::uint8_t kNotCollected = 0xA0;
constexpr std::uint8_t kFirstGbByte = 0xA1;

std::deque<std::string> keys;
int pressCount = 0;

std::string TakeKey() {
  std::string key = std::move(keys.front());
  keys.pop_front();
  return key;
}

// Shows the screen, then sleeps in the host until a key is pending.
void WaitUntilPending() {
  Host& host = CurrentHost();
  host.Present(CurrentDisplay(), true);
  while (keys.empty()) {
    host.WaitForInput(std::numeric_limits<double>::infinity(), Host::Wait::Block);
  }
}

bool IsScanCodeKey(const std::string& key) {
  return key.size() == 2 && key[0] == '\0';
}

// The host collects typed text only while a line is being entered; also when the entry is left
// by an exception (the end of the run).
class TextInputWhileReading {
 public:
  TextInputWhileReading() { CurrentHost().SetTextInput(true); }
  ~TextInputWhileReading() { CurrentHost().SetTextInput(false); }
  TextInputWhileReading(const TextInputWhileReading&) = delete;
  TextInputWhileReading& operator=(const TextInputWhileReading&) = delete;
};

// One line as typed: the prompt, then the echo of each collected byte from the entry column up
// to column 80 at most, so the echo never wraps. In graphics mode a GB2312 pair is echoed as its
// glyph while the line is typed (blank cells, the glyph put over them by exclusive-or and
// reaching 2 pixels above them, as the text painter puts it); the glyphs are taken away again
// when the line ends, leaving their cells blank.
class LineEntry {
 public:
  explicit LineEntry(std::size_t maxBytes) {
    PrintText("? ", LineEnd::No);
    row_ = CursorRow();
    column_ = CursorColumn();
    room_ = std::min(maxBytes, static_cast<std::size_t>(kTextColumns - column_ + 1));
    TellHost();
  }

  // Takes one typed byte; true when it was Enter.
  bool Take(std::uint8_t byte) {
    if (lead_) {
      const std::uint8_t lead = *lead_;
      lead_.reset();
      // A pair is collected whole when both bytes fit, else not at all; a lead byte followed
      // by anything but a trail byte is dropped and that byte is taken on its own.
      if (byte >= kFirstGbByte) {
        if (line_.size() + 2 <= room_) CollectPair(lead, byte);
        return false;
      }
    }
    if (byte == kEnter) return true;
    if (byte == kBackspace) {
      EraseLast();
    } else if (byte >= kFirstGbByte) {
      lead_ = byte;
    } else if (byte >= kFirstPrintable && byte != kDelete && byte != kNotCollected &&
               line_.size() < room_) {
      Collect(std::string(1, static_cast<char>(byte)));
    }
    return false;
  }

  // Enter moves the cursor to column 1 of the row below the entry; a line filled to column 80
  // has already put it there.
  std::string Finish() {
    for (const Character& c : characters_) {
      if (c.glyph) PutGlyph(c);
    }
    if (line_.size() < room_) PrintText("", LineEnd::Yes);
    return line_;
  }

 private:
  struct Character {
    std::size_t width;  // bytes: 1, or 2 for a pair
    int column;
    std::optional<ImageBlock> glyph;  // shown as a glyph (put once more, it is gone)
  };

  void Collect(const std::string& character) {
    characters_.push_back({character.size(), CursorColumn(), std::nullopt});
    line_ += character;
    PrintText(character, LineEnd::No);
    TellHost();
  }

  void CollectPair(std::uint8_t lead, std::uint8_t trail) {
    const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
    std::optional<PairGlyph> glyph;
    if (CurrentDisplay().mode == DisplayMode::Graphics) glyph = PairGlyphOf(lead, trail);
    if (!glyph) return Collect(pair);
    Character c{2, CursorColumn(), GlyphBlock(*glyph, CurrentDisplay().foreground)};
    line_ += pair;
    PrintText("  ", LineEnd::No);
    PutGlyph(c);
    characters_.push_back(std::move(c));
    TellHost();
  }

  void PutGlyph(const Character& c) {
    PutBlock(8 * (c.column - 1), 14 * std::max(row_, 2) - 16, *c.glyph, PutMode::Xor);
  }

  void EraseLast() {
    if (characters_.empty()) return;
    const Character last = characters_.back();
    characters_.pop_back();
    if (last.glyph) PutGlyph(last);
    line_.resize(line_.size() - last.width);
    const int end = column_ + static_cast<int>(line_.size());
    Locate(row_, end);
    PrintText(std::string(last.width, ' '), LineEnd::No);
    Locate(row_, end);
    TellHost();
  }

  // Where the next character goes, for the input method.
  void TellHost() const {
    CurrentHost().TextEntryAt(row_, column_ + static_cast<int>(line_.size()),
                              static_cast<int>(room_ - line_.size()));
  }

  int row_ = 1;
  int column_ = 1;
  std::size_t room_ = 0;
  std::string line_;
  std::vector<Character> characters_;
  std::optional<std::uint8_t> lead_;
};

std::string EnterLine(std::size_t maxBytes) {
  LineEntry entry(maxBytes);
  while (true) {
    WaitUntilPending();
    const std::string key = TakeKey();
    // A character the entry cannot collect is refused with the bell, as the form refuses an
    // answer; the other keys without a character are passed over.
    if (key == kUntypableKey) Beep();
    if (IsScanCodeKey(key)) continue;
    for (char c : key) {
      if (entry.Take(static_cast<std::uint8_t>(c))) return entry.Finish();
    }
  }
}

struct Item {
  std::string text;
  bool furtherItem;  // a comma outside quotes follows
};

// The line read as one text item: leading blanks skipped; a quoted text up to its closing
// quote, or else the text up to a comma or the end with trailing blanks removed.
Item TakeItem(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return {"", false};
  if (line[start] == '"') {
    const std::size_t close = line.find('"', start + 1);
    if (close == std::string_view::npos) return {std::string(line.substr(start + 1)), false};
    return {std::string(line.substr(start + 1, close - start - 1)),
            line.find(',', close + 1) != std::string_view::npos};
  }
  const std::size_t comma = line.find(',', start);
  std::string_view text = line.substr(start, comma - start);
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  return {std::string(text), comma != std::string_view::npos};
}

}  // namespace

void PushKey(const std::string& key) {
  ++pressCount;
  if (!key.empty() && keys.size() < kKeyBufferSize) keys.push_back(key);
}

int KeyPressCount() {
  return pressCount;
}

bool KeyPending() {
  return !keys.empty();
}

void ResetKeyboard() {
  keys.clear();
  pressCount = 0;
}

namespace {

// An empty buffer lets the host wait for events for one short poll; an idle loop tells it how
// long what it shows stays the same (`quietSeconds`), which the host may wait instead.
std::string Poll(std::optional<double> quietSeconds) {
  if (keys.empty()) {
    Host& host = CurrentHost();
    host.Present(CurrentDisplay(), true);
    const double now = host.Now();
    if (quietSeconds) {
      host.WaitWhileIdle(now + kPollSeconds, now + *quietSeconds);
    } else {
      host.WaitForInput(now + kPollSeconds, Host::Wait::Poll);
    }
  }
  if (keys.empty()) return "";
  return TakeKey();
}

}  // namespace

std::string ReadKeyNoWait() {
  return Poll(std::nullopt);
}

std::string ReadKeyWhileIdle(double quietSeconds) {
  return Poll(quietSeconds);
}

// A key without a character gives its code 0 alone; the scan code is discarded.
std::string WaitKey() {
  WaitUntilPending();
  return std::string(1, TakeKey().front());
}

std::string ReadLine(std::size_t maxBytes) {
  const TextInputWhileReading textInput;
  while (true) {
    const Item item = TakeItem(EnterLine(maxBytes));
    if (!item.furtherItem) return item.text;
    PrintText("", LineEnd::Yes);
    PrintText("Redo from start", LineEnd::Yes);
  }
}

void FlushKeys() {
  while (!ReadKeyNoWait().empty()) {
  }
}

}  // namespace peklar
