#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/DisplayState.h"

// The sharp scaling of the 640 x 350 page into the window's picture, done by the program itself
// for the window-surface path (the renderer path asks the graphics library for the same): the
// page is first enlarged by whole factors, pixel for pixel, and that enlargement is then scaled
// linearly the rest of the way. Each picture column thus mixes two neighbouring page columns
// with a fixed weight, and each picture row two page rows; the weights are worked out once per
// picture size. The page is kept scaled across, row by row, so that a change to some page rows
// rescales only those rows and the picture rows that use them.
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
  using ChangedRows = std::array<bool, kScreenHeight>;
  // Picture rows written by an update: `count` rows from `first`.
  struct Band {
    int first;
    int count;
    friend bool operator==(const Band&, const Band&) = default;
  };

  // A picture of `width` x `height` pixels, the page first enlarged `scaleX` x `scaleY` times.
  SharpScaler(int width, int height, int scaleX, int scaleY);

  int width() const { return width_; }
  int height() const { return height_; }

  // The page (640 x 350 pixels, rows 640 apart) has changed in the rows marked in `changed`:
  // rescales them and writes every picture row that uses one of them into `out` (rows `pitch`
  // pixels apart, `height` rows of `width`). Returns the picture rows written, as bands from
  // top to bottom with no two touching. The first update of a scaler is a full one.
  std::vector<Band> Update(std::span<const std::uint32_t> page, const ChangedRows& changed,
                           std::uint32_t* out, int pitch);
  // The whole picture from the page.
  std::vector<Band> Full(std::span<const std::uint32_t> page, std::uint32_t* out, int pitch);

 private:
  void ScaleAcross(std::span<const std::uint32_t> page, int row);
  void WritePictureRow(int y, std::uint32_t* out) const;

  int width_;
  int height_;
  bool primed_ = false;  // across_ holds the whole page
  std::vector<ScaleTap> columns_;
  std::vector<ScaleTap> rows_;
  // The page rows scaled across to the picture's width, one after the other.
  std::vector<std::uint32_t> across_;
  // The picture rows that use each page row: from firstUser_ up to lastUser_ (none when first
  // is past last).
  std::array<int, kScreenHeight> firstUser_{};
  std::array<int, kScreenHeight> lastUser_{};
};

}  // namespace peklar
