#include "platform/sdl/SharpScaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace peklar {

namespace {

// For each page pixel (row or column), the first and last picture pixels whose taps use it;
// none (first past last) for a page pixel no picture pixel uses.
template <std::size_t N>
void FindUsers(const std::vector<ScaleTap>& taps, int outputSize, std::array<int, N>& first,
               std::array<int, N>& last) {
  first.fill(outputSize);
  last.fill(-1);
  for (int i = 0; i < outputSize; ++i) {
    const ScaleTap& tap = taps[static_cast<std::size_t>(i)];
    for (int p : {tap.first, tap.second}) {
      first[static_cast<std::size_t>(p)] = std::min(first[static_cast<std::size_t>(p)], i);
      last[static_cast<std::size_t>(p)] = std::max(last[static_cast<std::size_t>(p)], i);
    }
  }
}

}  // namespace

std::vector<ScaleTap> ScaleTaps(int pageSize, int factor, int outputSize) {
  std::vector<ScaleTap> taps(static_cast<std::size_t>(std::max(outputSize, 0)));
  const long enlarged = static_cast<long>(pageSize) * factor;
  for (int i = 0; i < outputSize; ++i) {
    // The centre of picture pixel i in the enlargement's pixels, less half a pixel (texel
    // centres), in 256ths: ((i + 0.5) * enlarged / outputSize - 0.5) * 256, exactly, floored.
    const long twice = (2L * i + 1) * enlarged - outputSize;
    // For 640 page pixels, factor 1 and 960 outputs, i = 1 gives twice = 960 and position 128:
    // half of column 0, half of column 1. For i = 0, twice is -320 and is held at the page's edge.
    const long position = twice <= 0 ? 0 : twice * 256 / (2L * outputSize);
    long left = position >> 8;
    long weight = position & 255;
    // At the last enlarged pixel, left + 1 would lead to a tap one past the page.
    if (left >= enlarged - 1) {
      left = enlarged - 1;
      weight = 0;
    }
    ScaleTap& tap = taps[static_cast<std::size_t>(i)];
    // With factor 3, left = 4 gives page pixels 1 and 1, a copy, while left = 5 gives 1 and 2, a
    // mix.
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

SharpScaler::RowSource SharpScaler::FromPage(std::span<const std::uint32_t> page) {
  return [page](int row, int first, int last, std::uint32_t* out) {
    if (page.size() < static_cast<std::size_t>(kScreenWidth) * kScreenHeight) return;
    const std::uint32_t* from = page.data() + std::ptrdiff_t{row} * kScreenWidth;
    std::memcpy(out + first, from + first,
                static_cast<std::size_t>(last - first + 1) * sizeof(std::uint32_t));
  };
}

SharpScaler::SharpScaler(int width, int height, int scaleX, int scaleY)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      columns_(ScaleTaps(kScreenWidth, std::max(scaleX, 1), width_)),
      rows_(ScaleTaps(kScreenHeight, std::max(scaleY, 1), height_)),
      pageRow_(kScreenWidth),
      dirty_(static_cast<std::size_t>(height_)) {
  FindUsers(rows_, height_, firstUser_, lastUser_);
  FindUsers(columns_, width_, firstColumnUser_, lastColumnUser_);
  for (Across& a : across_) a.pixels.resize(static_cast<std::size_t>(width_));
}

const SharpScaler::Across& SharpScaler::AcrossRow(const RowSource& source, int row, int first,
                                                  int last, const Across* keep, int spare) {
  for (const Across& a : across_) {
    if (a.row == row && a.first <= first && a.last >= last) return a;
  }
  const bool second = keep != nullptr ? keep == &across_[0] : across_[0].row == spare;
  Across& a = across_[second ? 1 : 0];
  const ScaleTap& from = columns_[static_cast<std::size_t>(first)];
  const ScaleTap& to = columns_[static_cast<std::size_t>(last)];
  source(row, std::min(from.first, to.first), std::max(from.second, to.second), pageRow_.data());
  const std::uint32_t* page = pageRow_.data();
  for (int x = first; x <= last; ++x) {
    const ScaleTap& tap = columns_[static_cast<std::size_t>(x)];
    const std::uint32_t left = page[tap.first];
    const std::uint32_t right = page[tap.second];
    // Two equal pixels mix to the same pixel: most of a page is runs of one colour.
    a.pixels[static_cast<std::size_t>(x)] =
        tap.weight == 0 || left == right ? left : MixPixels(left, right, tap.weight);
  }
  a.row = row;
  a.first = first;
  a.last = last;
  return a;
}

void SharpScaler::WritePictureRow(const RowSource& source, int y, Span columns,
                                  std::uint32_t* out) {
  const ScaleTap& tap = rows_[static_cast<std::size_t>(y)];
  const Across& upper =
      AcrossRow(source, tap.first, columns.first, columns.last, nullptr, tap.second);
  const std::uint32_t* a = upper.pixels.data();
  if (tap.weight == 0) {
    std::memcpy(out + columns.first, a + columns.first,
                static_cast<std::size_t>(columns.last - columns.first + 1) * sizeof(std::uint32_t));
    return;
  }
  // The upper row stays where it is while the lower one is worked out.
  const std::uint32_t* b =
      AcrossRow(source, tap.second, columns.first, columns.last, &upper, -1).pixels.data();
  // Two equal rows mix to the same row (a page's rows are often alike).
  const std::size_t bytes =
      static_cast<std::size_t>(columns.last - columns.first + 1) * sizeof(std::uint32_t);
  if (std::memcmp(a + columns.first, b + columns.first, bytes) == 0) {
    std::memcpy(out + columns.first, a + columns.first, bytes);
    return;
  }
  for (int x = columns.first; x <= columns.last; ++x) out[x] = MixPixels(a[x], b[x], tap.weight);
}

std::vector<SharpScaler::Rect> SharpScaler::Update(const RowSource& source,
                                                   const ChangedSpans& changed, std::uint32_t* out,
                                                   int pitch) {
  std::vector<Rect> rects;
  const bool all = !primed_;
  primed_ = true;
  for (Across& a : across_) a.row = -1;
  std::fill(dirty_.begin(), dirty_.end(), Span{});
  for (int r = 0; r < kScreenHeight; ++r) {
    Span span = changed[static_cast<std::size_t>(r)];
    if (all) span = {0, kScreenWidth - 1};
    if (span.empty()) continue;
    // The picture columns that use the changed page columns.
    Span columns;
    for (int c = std::max(span.first, 0); c <= std::min(span.last, kScreenWidth - 1); ++c) {
      if (firstColumnUser_[static_cast<std::size_t>(c)] >
          lastColumnUser_[static_cast<std::size_t>(c)]) {
        continue;
      }
      columns.Add(firstColumnUser_[static_cast<std::size_t>(c)],
                  lastColumnUser_[static_cast<std::size_t>(c)]);
    }
    if (columns.empty()) continue;
    for (int y = firstUser_[static_cast<std::size_t>(r)];
         y <= lastUser_[static_cast<std::size_t>(r)]; ++y) {
      dirty_[static_cast<std::size_t>(y)].Add(columns.first, columns.last);
    }
  }
  for (int y = 0; y < height_; ++y) {
    const Span columns = dirty_[static_cast<std::size_t>(y)];
    if (columns.empty()) continue;
    WritePictureRow(source, y, columns, out + std::ptrdiff_t{y} * pitch);
    // Rows one under the other make one rectangle, as wide as the widest of them.
    if (!rects.empty() && rects.back().y + rects.back().h == y) {
      Rect& r = rects.back();
      const int right = std::max(r.x + r.w, columns.last + 1);
      r.x = std::min(r.x, columns.first);
      r.w = right - r.x;
      ++r.h;
    } else {
      rects.push_back({columns.first, y, columns.last - columns.first + 1, 1});
    }
  }
  return rects;
}

std::vector<SharpScaler::Rect> SharpScaler::Full(const RowSource& source, std::uint32_t* out,
                                                 int pitch) {
  ChangedSpans all;
  all.fill(Span{0, kScreenWidth - 1});
  return Update(source, all, out, pitch);
}

}  // namespace peklar
