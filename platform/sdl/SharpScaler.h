#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/DisplayState.h"

// The sharp scaling of the 640 x 350 page into the window's picture, done by the program itself
// for the window-surface path (the renderer path asks the graphics library for the same): the
// page is first enlarged by whole factors, pixel for pixel, and that enlargement is then scaled
// linearly the rest of the way. Each picture column thus mixes two neighbouring page columns
// with a fixed weight, and each picture row two page rows; the weights are worked out once per
// picture size. The scaler keeps no copy of the page: it asks for the page pixels it needs as
// it needs them, so a change to some columns of some page rows rescales only the picture pixels
// that use them.
//
// Pixels are 32 bits of four 8-bit channels in any order (the window's own format): the mixing
// treats the four bytes alike.
namespace peklar {

// One picture column (or row): the two page columns (rows) it mixes and the weight of the
// second, in 256ths.
struct ScaleTap {
  std::uint16_t first;
  std::uint16_t second;
  std::uint16_t weight;
};

// The taps of `outputSize` picture pixels from `pageSize` page pixels enlarged `factor` times:
// each picture pixel samples the enlargement linearly at its centre, as a texture is sampled.
std::vector<ScaleTap> ScaleTaps(int pageSize, int factor, int outputSize);

// Mixes two pixels channel by channel: `weight` 256ths of `b`, the rest of `a`, rounded.
constexpr std::uint32_t MixPixels(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  const std::uint32_t keep = 256 - weight;
  const std::uint32_t evenLanes =
      (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight + 0x00800080u) >> 8) & 0x00FF00FFu;
  const std::uint32_t oddLanes =
      ((((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight + 0x00800080u)) &
      0xFF00FF00u;
  return evenLanes | oddLanes;
}

class SharpScaler {
 public:
  // The columns of one page row that changed, `first` to `last`; none while first > last.
  struct Span {
    int first = kScreenWidth;
    int last = -1;
    bool empty() const { return first > last; }
    void Add(int from, int to) {
      first = std::min(first, from);
      last = std::max(last, to);
    }
    friend bool operator==(const Span&, const Span&) = default;
  };
  using ChangedSpans = std::array<Span, kScreenHeight>;
  // Picture pixels written by an update: `w` x `h` from (x, y).
  struct Rect {
    int x;
    int y;
    int w;
    int h;
    friend bool operator==(const Rect&, const Rect&) = default;
  };
  // Writes the pixels `first` to `last` of page row `row` into out[first] to out[last] (`out`
  // holds a whole page row); it may write the rest of the row as well.
  using RowSource = std::function<void(int row, int first, int last, std::uint32_t* out)>;

  // A page held whole in memory (640 x 350 pixels, rows 640 apart) as the source.
  static RowSource FromPage(std::span<const std::uint32_t> page);

  // A picture of `width` x `height` pixels, the page first enlarged `scaleX` x `scaleY` times.
  SharpScaler(int width, int height, int scaleX, int scaleY);

  int width() const { return width_; }
  int height() const { return height_; }

  // The page has changed in the columns given for each row: rescales what uses them and writes
  // it into `out` (rows `pitch` pixels apart, `height` rows of `width`). Returns the rectangles
  // written, from top to bottom, none touching the next. The first update of a scaler is a full
  // one.
  std::vector<Rect> Update(const RowSource& source, const ChangedSpans& changed, std::uint32_t* out,
                           int pitch);
  // The whole picture from the page.
  std::vector<Rect> Full(const RowSource& source, std::uint32_t* out, int pitch);

 private:
  // A page row scaled across, picture columns `first` to `last` of `pixels` valid.
  struct Across {
    int row = -1;
    int first = 0;
    int last = -1;
    std::vector<std::uint32_t> pixels;
  };

  // Page row `row` scaled across over picture columns `first` to `last`, from the two rows
  // kept or worked out anew into the other one than `keep` (when none is to be kept, the one
  // not holding row `spare`, which the caller needs next).
  const Across& AcrossRow(const RowSource& source, int row, int first, int last, const Across* keep,
                          int spare);
  void WritePictureRow(const RowSource& source, int y, Span columns, std::uint32_t* out);

  int width_;
  int height_;
  bool primed_ = false;  // the picture has been written whole once
  std::vector<ScaleTap> columns_;
  std::vector<ScaleTap> rows_;
  // The picture rows that use each page row: from firstUser_ up to lastUser_ (none when first
  // is past last).
  std::array<int, kScreenHeight> firstUser_{};
  std::array<int, kScreenHeight> lastUser_{};
  // The picture columns that use page columns a to b: firstColumnUser_[a] up to
  // lastColumnUser_[b] (none when first is past last).
  std::array<int, kScreenWidth> firstColumnUser_{};
  std::array<int, kScreenWidth> lastColumnUser_{};
  // The two page rows scaled across last (a picture row mixes two, and its neighbours mostly
  // the same two); forgotten at each update, as the page has changed.
  std::array<Across, 2> across_;
  std::vector<std::uint32_t> pageRow_;  // one page row as the source gives it
  std::vector<Span> dirty_;             // per picture row: the columns to write anew
};

}  // namespace peklar
