#include "tools/itemgen/ContactSheet.h"

#include <algorithm>
#include <cmath>

#include "platform/Cp437Font.h"
#include "platform/Display.h"
#include "tools/itemgen/ItemRender.h"

namespace peklar::itemgen {

namespace {

constexpr Rect kTileArea{8, 56, 633, 303};  // the matrix area and both layouts' option boxes
constexpr double kSeed = 3.5;
constexpr double kPixelHeight = 1.37;  // a screen pixel's height over its width
constexpr int kTextHeight = kFontRows + 2;
constexpr int kLabelLines = 4;
constexpr std::uint32_t kFigureRgb = 0x0000AA;  // blue, the first of the figure colours
constexpr std::uint32_t kTextRgb = 0xFFFFFF;

std::uint32_t AttributeRgb(int attribute) {
  const Rgb c = ColourValueToRgb(kDefaultPalette[attribute]);
  return (static_cast<std::uint32_t>(c.red) << 16) | (static_cast<std::uint32_t>(c.green) << 8) |
         c.blue;
}

void DrawText(Image& image, int x, int y, const std::string& text) {
  const auto& font = Cp437Font();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<unsigned char>(text[i]);
    for (int row = 0; row < kFontRows; ++row) {
      const std::uint8_t bits = font[code * kFontRows + row];
      for (int col = 0; col < 8; ++col) {
        if (bits & (0x80 >> col)) image.Set(x + 8 * static_cast<int>(i) + col, y + row, kTextRgb);
      }
    }
  }
}

// Words of `text` in lines of at most `width` characters.
std::vector<std::string> Wrapped(const std::string& text, std::size_t width) {
  std::vector<std::string> wrapped;
  std::string line, word;
  auto flush = [&] {
    if (word.empty()) return;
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
  flush();
  if (!line.empty()) wrapped.push_back(line);
  return wrapped;
}

// The picture at whole multiples close to the screen's proportions: `scale` across and
// (4 scale + 2) / 3 down (3 and 4, 1 and 2, ...).
void DrawScaled(Image& tile, const Rendering& r, int scale) {
  const int down = (scale * 4 + 2) / 3;
  for (int y = 0; y < kTileArea.Height() * down; ++y) {
    for (int x = 0; x < kTileArea.Width() * scale; ++x) {
      const int a = At(r.drawn, kTileArea.x1 + x / scale, kTileArea.y1 + y / down);
      tile.Set(x, y, a == r.colour ? kFigureRgb : AttributeRgb(a));
    }
  }
}

// The picture stretched by 1.37 down: each row mixes the screen rows it covers, in proportion,
// so that no line comes out thicker than another.
void DrawStretched(Image& tile, const Rendering& r) {
  const int height = static_cast<int>(std::lround(kTileArea.Height() * kPixelHeight));
  for (int y = 0; y < height; ++y) {
    const double top = y / kPixelHeight, bottom = (y + 1) / kPixelHeight;
    for (int x = 0; x < kTileArea.Width(); ++x) {
      double sum[3] = {0, 0, 0};
      for (int sy = static_cast<int>(top); sy < bottom && sy < kTileArea.Height(); ++sy) {
        const double weight = std::min<double>(sy + 1, bottom) - std::max<double>(sy, top);
        const int a = At(r.drawn, kTileArea.x1 + x, kTileArea.y1 + sy);
        const std::uint32_t rgb = a == r.colour ? kFigureRgb : AttributeRgb(a);
        for (int c = 0; c < 3; ++c) sum[c] += weight * ((rgb >> (16 - 8 * c)) & 0xFF);
      }
      std::uint32_t mixed = 0;
      for (int c = 0; c < 3; ++c) {
        const double value = std::min(255.0, sum[c] * kPixelHeight);
        mixed = (mixed << 8) | static_cast<std::uint32_t>(std::lround(value));
      }
      tile.Set(x, y, mixed);
    }
  }
}

}  // namespace

Image ItemTile(const Item& item, const std::string& directory, int scale) {
  const ItemModel& m = item.model;
  const Rendering r = RenderItem(directory, m.number, kSeed);
  const int width = kTileArea.Width() * std::max(scale, 1);
  const int pictureHeight = scale == 0
                                ? static_cast<int>(std::lround(kTileArea.Height() * kPixelHeight))
                                : kTileArea.Height() * ((scale * 4 + 2) / 3);
  Image tile(width, pictureHeight + kLabelLines * kTextHeight + 6);
  if (scale == 0) {
    DrawStretched(tile, r);
  } else {
    DrawScaled(tile, r, scale);
  }
  std::vector<std::string> lines;
  lines.push_back("Item " + std::to_string(m.number) + " (" + SetName(m.number) +
                  std::to_string(NumberInSet(m.number)) + ")  answer: box " +
                  std::to_string(r.answerSlot) + " (file option " + std::to_string(m.answer) + ")");
  std::string rules;
  for (const Rule& rule : m.rules) rules += (rules.empty() ? "" : "; ") + RuleText(m, rule);
  const std::size_t columns = static_cast<std::size_t>(width / 8 - 1);
  for (const std::string& l : Wrapped(rules, columns)) lines.push_back(l);
  for (const std::string& l : Wrapped(m.title, columns)) lines.push_back(l);
  lines.resize(std::min<std::size_t>(lines.size(), kLabelLines));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    DrawText(tile, 4, pictureHeight + 4 + static_cast<int>(i) * kTextHeight, lines[i]);
  }
  return tile;
}

Image ContactSheet(const std::vector<Item>& items, const std::string& directory) {
  constexpr int kColumns = 3, kGap = 12;
  std::vector<Image> tiles;
  for (const Item& item : items) tiles.push_back(ItemTile(item, directory, 0));
  if (tiles.empty()) return Image(1, 1);
  const int tw = tiles.front().width, th = tiles.front().height;
  const int rows = (static_cast<int>(tiles.size()) + kColumns - 1) / kColumns;
  Image sheet(kColumns * tw + (kColumns + 1) * kGap, rows * th + (rows + 1) * kGap, 0x40);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const int ox = kGap + static_cast<int>(i % kColumns) * (tw + kGap);
    const int oy = kGap + static_cast<int>(i / kColumns) * (th + kGap);
    for (int y = 0; y < th; ++y) {
      std::copy_n(&tiles[i].rgb[3 * static_cast<std::size_t>(y) * tw], 3 * tw,
                  &sheet.rgb[3 * (static_cast<std::size_t>(oy + y) * sheet.width + ox)]);
    }
  }
  return sheet;
}

}  // namespace peklar::itemgen
