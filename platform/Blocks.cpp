#include "platform/Blocks.h"

#include <cstddef>
#include <new>

#include "platform/DisplayPage.h"
#include "platform/Failure.h"

namespace peklar {

namespace {

constexpr std::size_t kPlanes = 4;  // attribute bits 1, 2, 4, 8, in that order in a block row
constexpr std::size_t kBlockHeaderBytes = 4;

// The bytes of one plane's strip of a row `width` pixels wide (width >= 0).
std::size_t StripBytes(long width) {
  return static_cast<std::size_t>((width + 7) / 8);
}

// The byte of a strip that holds pixel `x` (x >= 0).
std::size_t ByteOf(long x) {
  return static_cast<std::size_t>(x / 8);
}

}  // namespace

ImageBlock SaveBlock(int x1, int y1, int x2, int y2) {
  RequireGraphics();
  const auto [left, right] = Span(x1, x2);
  const auto [top, bottom] = Span(y1, y2);
  if (left < 0 || top < 0 || right >= kScreenWidth || bottom >= kScreenHeight) {
    Raise(kIllegalFunctionCall);
  }
  const long width = right - left + 1;
  const long height = bottom - top + 1;
  const std::size_t strip = StripBytes(width);
  DisplayState& display = Screen();
  ImageBlock block;
  try {
    block.assign(kBlockHeaderBytes + static_cast<std::size_t>(height) * kPlanes * strip, 0);
  } catch (const std::bad_alloc&) {
    Raise(kOutOfMemory);
  }
  block[0] = static_cast<std::uint8_t>(width & 0xFF);
  block[1] = static_cast<std::uint8_t>(width >> 8);
  block[2] = static_cast<std::uint8_t>(height & 0xFF);
  block[3] = static_cast<std::uint8_t>(height >> 8);
  std::size_t at = kBlockHeaderBytes;
  for (long y = 0; y < height; ++y) {
    for (std::size_t plane = 0; plane < kPlanes; ++plane, at += strip) {
      for (long x = 0; x < width; ++x) {
        if ((PixelOf(display, left + x, top + y) >> plane) & 1) {
          block[at + ByteOf(x)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
      }
    }
  }
  Drawn(width * height);
  return block;
}

void PutBlock(int x, int y, const ImageBlock& block, PutMode mode) {
  RequireGraphics();
  // The header and the whole pixel data it announces must be there; a shorter block is refused
  // before anything is read past its end.
  if (block.size() < kBlockHeaderBytes) Raise(kIllegalFunctionCall);
  const long width = block[0] | block[1] << 8;
  const long height = block[2] | block[3] << 8;
  const std::size_t strip = StripBytes(width);
  if (width == 0 || height == 0 ||
      block.size() < kBlockHeaderBytes + static_cast<std::size_t>(height) * kPlanes * strip) {
    Raise(kIllegalFunctionCall);
  }
  const long left = x;
  const long top = y;
  if (left < 0 || top < 0 || left + width > kScreenWidth || top + height > kScreenHeight) {
    Raise(kIllegalFunctionCall);
  }
  DisplayState& display = Screen();
  std::size_t rowAt = kBlockHeaderBytes;
  for (long row = 0; row < height; ++row, rowAt += kPlanes * strip) {
    for (long column = 0; column < width; ++column) {
      int attribute = 0;
      for (std::size_t plane = 0; plane < kPlanes; ++plane) {
        const std::uint8_t bits = block[rowAt + plane * strip + ByteOf(column)];
        if (bits & (0x80 >> (column % 8))) attribute |= 1 << plane;
      }
      std::uint8_t& pixel = PixelAt(display, left + column, top + row);
      pixel = static_cast<std::uint8_t>(mode == PutMode::Replace ? attribute : pixel ^ attribute);
    }
  }
  Drawn(width * height);
}

}  // namespace peklar
