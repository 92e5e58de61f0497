#include "platform/sdl/SharpScaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace peklar {

std::vector<ScaleTap> ScaleTaps(int pageSize, int factor, int outputSize) {
  std::vector<ScaleTap> taps(static_cast<std::size_t>(std::max(outputSize, 0)));
  const long enlarged = static_cast<long>(pageSize) * factor;
  for (int i = 0; i < outputSize; ++i) {
    // The centre of picture pixel i in the enlargement's pixels, less half a pixel (texel
    // centres), in 256ths: ((i + 0.5) * enlarged / outputSize - 0.5) * 256, exactly, floored.
    const long twice = (2L * i + 1) * enlarged - outputSize;
    const long position = twice <= 0 ? 0 : twice * 256 / (2L * outputSize);
    long left = position >> 8;
    long weight = position & 255;
    if (left >= enlarged - 1) {
      left = enlarged - 1;
      weight = 0;
    }
    ScaleTap& tap = taps[static_cast<std::size_t>(i)];
    tap.first = static_cast<std::uint16_t>(left / factor);
    tap.second = static_cast<std::uint16_t>((left + 1) / factor);
    // Both samples in the same page pixel (inside one enlarged block): a plain copy.
    if (tap.second == tap.first || weight == 0) {
      tap.second = tap.first;
      weight = 0;
    }
    tap.weight = static_cast<std::uint16_t>(weight);
  }
  return taps;
}

SharpScaler::SharpScaler(int width, int height, int scaleX, int scaleY)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      columns_(ScaleTaps(kScreenWidth, std::max(scaleX, 1), width_)),
      rows_(ScaleTaps(kScreenHeight, std::max(scaleY, 1), height_)),
      across_(static_cast<std::size_t>(width_) * kScreenHeight) {
  firstUser_.fill(height_);
  lastUser_.fill(-1);
  for (int y = 0; y < height_; ++y) {
    for (int r :
         {rows_[static_cast<std::size_t>(y)].first, rows_[static_cast<std::size_t>(y)].second}) {
      firstUser_[static_cast<std::size_t>(r)] =
          std::min(firstUser_[static_cast<std::size_t>(r)], y);
      lastUser_[static_cast<std::size_t>(r)] = std::max(lastUser_[static_cast<std::size_t>(r)], y);
    }
  }
}

void SharpScaler::ScaleAcross(std::span<const std::uint32_t> page, int row) {
  const std::uint32_t* source = page.data() + static_cast<std::size_t>(row) * kScreenWidth;
  std::uint32_t* target = across_.data() + std::ptrdiff_t{row} * width_;
  for (int x = 0; x < width_; ++x) {
    const ScaleTap& tap = columns_[static_cast<std::size_t>(x)];
    target[x] = tap.weight == 0 ? source[tap.first]
                                : MixPixels(source[tap.first], source[tap.second], tap.weight);
  }
}

void SharpScaler::WritePictureRow(int y, std::uint32_t* out) const {
  const ScaleTap& tap = rows_[static_cast<std::size_t>(y)];
  const std::uint32_t* a = across_.data() + std::ptrdiff_t{tap.first} * width_;
  if (tap.weight == 0) {
    std::memcpy(out, a, static_cast<std::size_t>(width_) * sizeof(std::uint32_t));
    return;
  }
  const std::uint32_t* b = across_.data() + std::ptrdiff_t{tap.second} * width_;
  for (int x = 0; x < width_; ++x) out[x] = MixPixels(a[x], b[x], tap.weight);
}

std::vector<SharpScaler::Band> SharpScaler::Update(std::span<const std::uint32_t> page,
                                                   const ChangedRows& changed, std::uint32_t* out,
                                                   int pitch) {
  std::vector<Band> bands;
  if (page.size() < static_cast<std::size_t>(kScreenWidth) * kScreenHeight) return bands;
  std::vector<bool> dirty(static_cast<std::size_t>(height_), false);
  const bool all = !primed_;
  primed_ = true;
  for (int r = 0; r < kScreenHeight; ++r) {
    if (!all && !changed[static_cast<std::size_t>(r)]) continue;
    ScaleAcross(page, r);
    for (int y = firstUser_[static_cast<std::size_t>(r)];
         y <= lastUser_[static_cast<std::size_t>(r)]; ++y) {
      dirty[static_cast<std::size_t>(y)] = true;
    }
  }
  for (int y = 0; y < height_; ++y) {
    if (!dirty[static_cast<std::size_t>(y)]) continue;
    WritePictureRow(y, out + std::ptrdiff_t{y} * pitch);
    if (!bands.empty() && bands.back().first + bands.back().count == y) {
      ++bands.back().count;
    } else {
      bands.push_back({y, 1});
    }
  }
  return bands;
}

std::vector<SharpScaler::Band> SharpScaler::Full(std::span<const std::uint32_t> page,
                                                 std::uint32_t* out, int pitch) {
  ChangedRows all;
  all.fill(true);
  return Update(page, all, out, pitch);
}

}  // namespace peklar
