// The top-ten screen: rows 1 to 10 of the list as a framed table, held for ten seconds.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Failure.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Drawing.h"
#include "platform/Gb2312.h"
#include "platform/Keyboard.h"
#include "platform/TextOutput.h"
#include "text/PaintText.h"
#include "topten/TopTenScreen.h"
#include "topten/TopTenTable.h"

namespace peklar {

namespace {

constexpr int kBackgroundColourValue = 3;
constexpr int kFrameColour = 11;
constexpr int kRowColour = 15;
constexpr int kRowAttr = 1511;
constexpr int kHoldSeconds = 10;

struct Frame {
  int x1, y1, x2, y2;
};

// The outer frame, the title box, the table box; then the line under the column headings and
// the three column dividers, drawn as boxes of zero height and zero width.
constexpr std::array<Frame, 7> kFrames{{
    {56, 59, 576, 303},
    {62, 63, 570, 116},
    {62, 119, 570, 299},
    {62, 147, 570, 147},
    {187, 119, 187, 299},
    {315, 119, 315, 299},
    {443, 119, 443, 299},
}};

struct Heading {
  int attr, row, column;
  std::string_view text;  // UTF-8
};
constexpr std::array<Heading, 5> kHeadings{{
    {1431, 7, 21, "十  佳  排  行  榜"},
    {1311, 10, 11, "序       号"},
    {1311, 10, 27, "姓       名"},
    {1311, 10, 43, "答 对 题 数"},
    {1311, 10, 59, "测 试 日 期"},
}};

// Table row r is on text row r + 11; the place is on columns 15-16, the name centred on column
// 32, the count on columns 48-49 and the date from column 59.
constexpr int kFirstTextRow = 12;
constexpr int kPlaceColumn = 15;
constexpr int kNameCentreColumn = 32;
constexpr int kCountColumn = 48;
constexpr int kDateColumn = 59;
constexpr std::size_t kShownNameBytes = 15;

// The name without its leading blanks, cut to its first 15 bytes, without its trailing blanks.
// A GB2312 pair that the cut would split is dropped whole, and so is a lead byte that ends the
// name without its second byte, so no half character is ever painted.
std::string ShownName(std::string_view name) {
  const std::size_t start = name.find_first_not_of(' ');
  name.remove_prefix(start == std::string_view::npos ? name.size() : start);
  const std::size_t limit = std::min(name.size(), kShownNameBytes);
  std::size_t cut = 0;
  while (cut < limit) {
    // A byte of 160 or more leads a pair, as the painter reads it.
    const std::size_t width = static_cast<unsigned char>(name[cut]) >= 0xA0 ? 2 : 1;
    if (cut + width > limit) break;
    cut += width;
  }
  std::string shown(name.substr(0, cut));
  const std::size_t end = shown.find_last_not_of(' ');
  shown.erase(end == std::string::npos ? 0 : end + 1);
  return shown;
}

}  // namespace

void ShowTopTen() {
  Step([] { ClearScreen(); });
  Step([] { SetBackground(kBackgroundColourValue); });
  for (const Frame& f : kFrames) {
    Step([&] { FrameBox(f.x1, f.y1, f.x2, f.y2, kFrameColour); });
  }
  for (const Heading& h : kHeadings) {
    Step([&] { Paint(h.row, h.column, h.attr, h.text); });
  }

  Step([] {
    textAttr = kRowAttr;
    SetForeground(kRowColour);
  });
  for (int r = 1; r <= kListRows; ++r) {
    const TopTenRow& row = topTenTable.Row(r);
    const int textRow = kFirstTextRow + r - 1;
    const std::string name = ShownName(row.name);
    Step([&] {
      Locate(textRow, kPlaceColumn);
      PrintUsing("##", r, LineEnd::Yes);
    });
    Step([&] {
      Locate(textRow, kNameCentreColumn - static_cast<int>(name.size() / 2));
      PaintText(name);
    });
    Step([&] {
      Locate(textRow, kCountColumn);
      PrintUsing("##", row.count, LineEnd::No);
    });
    Step([&] {
      Locate(textRow, kDateColumn);
      PrintText(row.date, LineEnd::Yes);
    });
  }

  // Keys typed while the table was drawn do not cut the hold short.
  Step([] { FlushKeys(); });
  Step([] { Pause(kHoldSeconds); });
  Step([] { ClearScreen(); });
}

}  // namespace peklar
