#pragma once

// Shared by the tests of the test administration and of the screens around it: a fresh run
// directory on a fresh virtual host with the graphics mode open, a small glyph store whose marker
// and number glyphs have ink, figure files written byte by byte, readers for what the screen
// shows, and hosts that watch it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "administration/TestScreen.h"
#include "administration/TestState.h"
#include "core/Failure.h"
#include "platform/Cp437Font.h"
#include "platform/Display.h"
#include "platform/Gb2312.h"
#include "platform/Host.h"
#include "platform/Keyboard.h"
#include "platform/TextOutput.h"
#include "platform/virtual/ForwardingHostTestSupport.h"
#include "platform/virtual/RunDirectoryTestSupport.h"
#include "platform/virtual/VirtualHost.h"
#include "text/GlyphStoreFormat.h"
#include "text/PaintText.h"
#include "text/TextTestSupport.h"

namespace peklar {

// Failure messages name a layout by its options.
inline std::ostream& operator<<(std::ostream& out, OptionLayout layout) {
  return out << (layout == OptionLayout::Six ? "six options" : "eight options");
}

}  // namespace peklar

namespace peklar::testing {

// The glyph of the marker: a filled square with a one-pixel margin, so every marker pixel is
// known. The number glyphs get patterns of their own.
inline GlyphBitmap MarkerBitmap() {
  GlyphBitmap glyph{};
  for (std::size_t r = 1; r < 15; ++r) {
    glyph[2 * r] = 0x7F;
    glyph[2 * r + 1] = 0xFE;
  }
  return glyph;
}

// A store in which the marker and the eight number glyphs have ink; every other code is blank.
inline void WriteTestGlyphStore() {
  std::map<long, std::int16_t> entries;
  std::vector<GlyphBitmap> bitmaps;
  auto add = [&](const std::string& gb, const GlyphBitmap& bitmap) {
    const auto lead = static_cast<std::uint8_t>(gb[0]);
    const auto trail = static_cast<std::uint8_t>(gb[1]);
    bitmaps.push_back(bitmap);
    entries[GlyphRecordNumber(lead, trail)] = static_cast<std::int16_t>(bitmaps.size());
  };
  add(kMarkerGlyph, MarkerBitmap());
  for (std::uint8_t i = 0; i < kNumberGlyphs.size(); ++i)
    add(Gb(kNumberGlyphs[i]), PatternGlyph(i));
  WriteStore(entries, bitmaps);
}

using Record = std::vector<std::uint8_t>;

// A figure file from its records (each normally three bytes).
inline void WriteFigure(const std::string& name, std::initializer_list<Record> records) {
  std::vector<std::uint8_t> bytes;
  for (const Record& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
  WriteBytes(name, bytes);
}

// Records in the packed form: command 100s, high digits of X and Y, low bytes.
inline Record Rec(int command, int x, int y) {
  return {static_cast<std::uint8_t>(100 * command + 10 * (x / 256) + y / 256),
          static_cast<std::uint8_t>(x % 256), static_cast<std::uint8_t>(y % 256)};
}
inline Record Answer(int k) {
  return Rec(0, k, 0);
}
inline Record Select(int k) {
  return Rec(2, 0, k);
}
inline Record Move(int x, int y) {
  return Rec(0, x, y);
}
inline Record Draw(int x, int y) {
  return Rec(1, x, y);
}

// The characters PrintText left in `length` cells from (row, column), recognised by their
// 8 x 14 shapes (ink is any non-zero pixel); '?' for a cell that holds no printable character.
inline std::string CellText(const DisplayState& display, int row, int column, int length) {
  std::string text;
  const auto& font = Cp437Font();
  auto pixel = [&](int x, int y) {
    return display.pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
  };
  for (int k = 0; k < length; ++k) {
    const int x0 = kCellWidth * (column + k - 1);
    const int y0 = kCellHeight * (row - 1);
    char found = '?';
    for (int ch = ' '; ch <= '~' && found == '?'; ++ch) {
      bool same = true;
      for (int r = 0; r < kCellHeight && same; ++r) {
        for (int c = 0; c < kCellWidth && same; ++c) {
          const bool ink = (font[static_cast<std::size_t>(ch * kFontRows + r)] & (0x80 >> c)) != 0;
          same = ink == (pixel(x0 + c, y0 + r) != 0);
        }
      }
      if (same) found = static_cast<char>(ch);
    }
    text += found;
  }
  return text;
}
inline std::string CellText(int row, int column, int length) {
  return CellText(CurrentDisplay(), row, column, length);
}

// The attributes of a rectangle, row by row.
inline std::vector<int> Pixels(int x1, int y1, int x2, int y2) {
  std::vector<int> pixels;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) pixels.push_back(PixelAttribute(x, y));
  }
  return pixels;
}
inline std::vector<int> Pixels(const Box& b) {
  return Pixels(b.x1, b.y1, b.x2, b.y2);
}
inline std::vector<int> WholeScreen() {
  return Pixels(0, 0, kScreenWidth - 1, kScreenHeight - 1);
}

// Key names as the script gives them.
inline const std::string kUp("\0\x48", 2);
inline const std::string kDown("\0\x50", 2);
inline const std::string kLeft("\0\x4b", 2);
inline const std::string kRight("\0\x4d", 2);
inline const std::string kEsc = "\x1b";
inline const std::string kEnterKey = "\r";

// Forwards everything to a virtual host and keeps a copy of the display as it was whenever a
// note is queued (of the given frequency, or of any when it is 0); `afterDrawing`, when set, is
// called after every drawing operation (each one charges its cost). Installed while it lives.
class NoteSnapshotHost : public ForwardingHost {
 public:
  explicit NoteSnapshotHost(VirtualHost& inner, double frequency = 0)
      : ForwardingHost(inner), frequency_(frequency) {}

  std::vector<DisplayState> snapshots;
  std::function<void()> afterDrawing;

  void Spend(double seconds) override {
    inner_.Spend(seconds);
    if (afterDrawing) afterDrawing();
  }
  void QueueNote(const Note& note) override {
    if (frequency_ == 0 || note.frequency == frequency_) snapshots.push_back(CurrentDisplay());
    inner_.QueueNote(note);
  }

 private:
  double frequency_;
};

// Forwards everything to a virtual host and notes what a screen that holds for a while looked
// like and when: the display as the hold (its first pause) began, and the virtual times at which
// the hold began and ended. With `keyAfterOperations` of 0 or more a key goes down after that
// many more drawing operations. Installed while it lives.
class HoldWatchingHost : public ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;

  std::optional<DisplayState> held;
  double holdStart = -1, holdEnd = -1;
  int keyAfterOperations = -1;  // drawing operations before a key goes down; -1: none

  void Spend(double seconds) override {
    inner_.Spend(seconds);
    if (keyAfterOperations >= 0 && keyAfterOperations-- == 0) PushKey("x");
  }
  void WaitForInput(double until, Wait reason) override {
    if (reason == Wait::Pause && !held) {
      held = CurrentDisplay();
      holdStart = inner_.Elapsed();
    }
    inner_.WaitForInput(until, reason);
    if (reason == Wait::Pause) holdEnd = inner_.Elapsed();
  }
};

// The attributes of a rectangle of a display, row by row.
inline std::vector<int> Region(const DisplayState& d, int x1, int y1, int x2, int y2) {
  std::vector<int> pixels;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      pixels.push_back(d.pixels[static_cast<std::size_t>(y * kScreenWidth + x)]);
    }
  }
  return pixels;
}

// The colours of the ink in `length` text cells from (row, column) of a display.
inline std::set<int> InkColours(const DisplayState& d, int row, int column, int length) {
  std::set<int> colours;
  for (int v : Region(d, kCellWidth * (column - 1), kCellHeight * (row - 1),
                      kCellWidth * (column + length - 1) - 1, kCellHeight * row - 1)) {
    if (v != 0) colours.insert(v);
  }
  return colours;
}

// Paints `gb` alone at (row, column) with the attribute on a cleared screen and counts its ink
// pixels, and those of them that `shown` has in the same colour.
struct InkMatch {
  long ink = 0;
  long same = 0;
};
inline InkMatch PaintAlone(const DisplayState& shown, int row, int column, int attr,
                           const std::string& gb) {
  ClearScreen();
  textAttr = static_cast<std::int16_t>(attr);
  Locate(row, column);
  PaintText(gb);
  InkMatch match;
  const DisplayState& alone = CurrentDisplay();
  for (std::size_t i = 0; i < alone.pixels.size(); ++i) {
    if (alone.pixels[i] == 0) continue;
    ++match.ink;
    if (shown.pixels[i] == alone.pixels[i]) ++match.same;
  }
  return match;
}

// A test in its own directory on a fresh virtual host with the graphics mode open and the small
// glyph store in place. Failures travel (the general error page mode) unless a test switches.
class TestAdministrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFailureMode(FailureMode::ErrorPage);
    OpenGraphicsMode();
    SetPixelCoordinates();
    WriteTestGlyphStore();
    optionLayout = OptionLayout::Six;
    testStartClock = 0;
  }
  void TearDown() override { SetFailureMode(FailureMode::AdapterPage); }

  VirtualHost& host() { return host_.host(); }
  void Keys(std::initializer_list<std::string> keys) {
    for (const std::string& k : keys) host().ScheduleKey(k);
  }

  ScopedVirtualHost host_;
  ScopedRunDirectory directory_;
};

}  // namespace peklar::testing
