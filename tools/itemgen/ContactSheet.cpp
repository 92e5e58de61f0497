/*
 * Draws rendered item screens into RGB images, either one whole screen or a two-column sheet of a
 * set with labels. SetSheet renders each item's screen from the files in the directory, stretches
 * its matrix and option area into a tile, and writes the wrapped label below. ParticipantScreen
 * uses the same stretching on a full screen, so both show the same proportions.
 */
#include "tools/itemgen/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Cp437Font.h"
#include "platform/DisplayState.h"

namespace peklar::itemgen {

namespace {

constexpr Rect kItemArea{8, 56, 633, 306};  // the matrix area and both layouts' option boxes
constexpr int kTextHeight = kFontRows + 2;
constexpr int kLabelLines = 3;
constexpr int kGap = 12;
constexpr std::uint32_t kTextRgb = 0xFFFFFF;
constexpr int kLightMagenta = 13;

// Packs red into bits 16 to 23, green into 8 to 15 and blue into 0 to 7; Stretch unpacks the
// channels in that order.
std::uint32_t Rgb(std::uint8_t colourValue) {
  const peklar::Rgb c = ColourValueToRgb(colourValue);
  return (static_cast<std::uint32_t>(c.red) << 16) | (static_cast<std::uint32_t>(c.green) << 8) |
         c.blue;
}

void DrawText(Image& image, int x, int y, const std::string& text) {
  const auto& font = Cp437Font();
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Through unsigned char, codes from 128 up stay positive; as a negative char they would index
    // before the font table.
    const auto code = static_cast<unsigned char>(text[i]);
    for (int row = 0; row < kFontRows; ++row) {
      const std::uint8_t bits = font[static_cast<std::size_t>(code * kFontRows + row)];
      for (int col = 0; col < 8; ++col) {
        // The highest bit is the leftmost pixel. Only set bits are written, so the background
        // shows through the text.
        if (bits & (0x80 >> col)) image.Set(x + 8 * static_cast<int>(i) + col, y + row, kTextRgb);
      }
    }
  }
}

// Words of `text` in lines of at most `width` characters.
std::vector<std::string> Wrapped(const std::string& text, std::size_t width) {
  std::vector<std::string> wrapped;
  std::string line, word;
  // Ends the current word; with several spaces in a row the word is empty and nothing happens. A
  // word longer than the width is not split but gets a line of its own.
  auto flush = [&] {
    if (word.empty()) return;
    // The 1 is the joining space: at width 10, words of 4 and 5 letters just fit on one line.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      wrapped.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char c : text) {
    if (c == ' ') {
      flush();
    } else {
      word += c;
    }
  }
  // The last word has no space after it, so without this call it would be lost.
  flush();
  if (!line.empty()) wrapped.push_back(line);
  return wrapped;
}

// The screen rows y0..y1 stretched to `height` rows, into `image` at (ox, oy); each output row
// mixes the screen rows it covers in proportion.
void Stretch(Image& image, int ox, int oy, const Rendering& r, const Rect& area, int height,
             std::optional<std::uint32_t> figureRgb) {
  const double scale = static_cast<double>(height) / area.Height();
  for (int y = 0; y < height; ++y) {
    // The span of screen rows this output row covers. From 350 to 480 rows, output row 1 covers
    // about 0.729 to 1.458, taking 0.271 of screen row 0 and 0.458 of row 1.
    const double top = y / scale, bottom = (y + 1) / scale;
    for (int x = 0; x < area.Width(); ++x) {
      double sum[3] = {0, 0, 0};
      // The height test keeps a rounding error in `bottom` from reading a row past the area.
      for (int sy = static_cast<int>(top); sy < bottom && sy < area.Height(); ++sy) {
        const double weight = std::min<double>(sy + 1, bottom) - std::max<double>(sy, top);
        const int a = At(r.drawn, area.x1 + x, area.y1 + sy);
        // The replacement applies to every pixel holding the figure's colour value; the others go
        // through the screen's palette.
        const std::uint32_t rgb =
            figureRgb && a == r.colour ? *figureRgb : Rgb(r.palette[static_cast<std::size_t>(a)]);
        for (int c = 0; c < 3; ++c) sum[c] += weight * ((rgb >> (16 - 8 * c)) & 0xFF);
      }
      std::uint32_t mixed = 0;
      for (int c = 0; c < 3; ++c) {
        // The weights add up to 1 / scale, so multiplying by scale gives the average. The cap
        // keeps a rounding excess from carrying into the neighbouring channel.
        const double value = std::min(255.0, sum[c] * scale);
        mixed = (mixed << 8) | static_cast<std::uint32_t>(std::lround(value));
      }
      image.Set(ox + x, oy + y, mixed);
    }
  }
}

// Uses the full screen's ratio for a part of it: the item area's 251 rows become 344.
int StretchedHeight(const Rect& area) {
  return static_cast<int>(
      std::lround(area.Height() * static_cast<double>(kSheetHeight) / kScreenHeight));
}

}  // namespace

double SheetSeed(int item) {
  return 4321.5 + 17.25 * item;
}

std::uint32_t LightestFigureRgb() {
  return Rgb(kDefaultPalette[kLightMagenta]);
}

Image ParticipantScreen(const Rendering& r, std::optional<std::uint32_t> figureRgb) {
  Image image(kSheetWidth, kSheetHeight);
  Stretch(image, 0, 0, r, {0, 0, kScreenWidth - 1, kScreenHeight - 1}, kSheetHeight, figureRgb);
  return image;
}

Image SetSheet(const std::vector<Item>& items, const std::string& directory,
               std::optional<std::uint32_t> figureRgb) {
  constexpr int kColumns = 2;
  const int tw = kItemArea.Width(), pictureHeight = StretchedHeight(kItemArea);
  const int th = pictureHeight + kLabelLines * kTextHeight + 6;
  // Rounds up, so an odd last item still gets a row: 5 items need 3 rows.
  const int rows = (static_cast<int>(items.size()) + kColumns - 1) / kColumns;
  Image sheet(kColumns * tw + (kColumns + 1) * kGap, rows * th + (rows + 1) * kGap, 0x40);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ItemModel& m = items[i].model;
    const Rendering r = RenderScreen(directory, m.number, SheetSeed(m.number));
    const int ox = kGap + static_cast<int>(i % kColumns) * (tw + kGap);
    const int oy = kGap + static_cast<int>(i / kColumns) * (th + kGap);
    Stretch(sheet, ox, oy, r, kItemArea, pictureHeight, figureRgb);
    std::vector<std::string> lines;
    char difficulty[16];
    std::snprintf(difficulty, sizeof difficulty, "%.2f", m.difficulty.score);
    lines.push_back("Item " + std::to_string(m.number) + " (" + SetName(m.number) +
                    std::to_string(NumberInSet(m.number)) + ")  answer: box " +
                    std::to_string(r.answerSlot) + "  difficulty " + difficulty);
    // The tile is 626 pixels wide, which allows 77 characters of 8 pixels; with the indent of 4
    // they end at 620, inside the tile.
    for (const std::string& l : Wrapped(m.title, static_cast<std::size_t>(tw / 8 - 1)))
      lines.push_back(l);
    // The tile has room for kLabelLines lines, so a title's third and later lines are dropped. The
    // minimum keeps resize from adding empty lines.
    lines.resize(std::min<std::size_t>(lines.size(), kLabelLines));
    for (std::size_t k = 0; k < lines.size(); ++k) {
      DrawText(sheet, ox + 4, oy + pictureHeight + 4 + static_cast<int>(k) * kTextHeight, lines[k]);
    }
  }
  return sheet;
}

}  // namespace peklar::itemgen
