#include "platform/sdl/SharpScaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/sdl/SdlVideo.h"

namespace peklar {
namespace {

constexpr std::size_t kPagePixels = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;

// The sixteen colours of the default palette as 32-bit pixels, the page's only colours.
std::vector<std::uint32_t> PaletteColours() {
  std::vector<std::uint32_t> colours;
  for (std::uint8_t value : kDefaultPalette) {
    const Rgb c = ColourValueToRgb(value);
    colours.push_back(0xFF000000u | (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) |
                      c.blue);
  }
  return colours;
}

struct Picture {
  int width;
  int height;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// The scaler for a window of `windowWidth` x `windowHeight`, laid out as the window does.
SharpScaler ScalerForWindow(int windowWidth, int windowHeight) {
  const PictureLayout layout = LayoutForWindow(windowWidth, windowHeight);
  return SharpScaler(layout.picture.w, layout.picture.h, layout.scaleX, layout.scaleY);
}

Picture Scaled(SharpScaler& scaler, const std::vector<std::uint32_t>& page) {
  Picture picture{scaler.width(), scaler.height(), {}};
  picture.pixels.resize(static_cast<std::size_t>(picture.width) *
                        static_cast<std::size_t>(picture.height));
  scaler.Full(SharpScaler::FromPage(page), picture.pixels.data(), picture.width);
  return picture;
}

TEST(SharpScaler, MixingKeepsTheFourChannelsApart) {
  struct Case {
    std::uint32_t a, b, weight, mixed;
  };
  const Case cases[] = {
      {0x12345678, 0x9ABCDEF0, 0, 0x12345678},
      {0x00000000, 0xFFFFFFFF, 128, 0x80808080},
      // (255 x 192 + 128) / 256 = 191 and (255 x 64 + 128) / 256 = 64, channel by channel.
      {0xFF000000, 0x00FF0000, 64, 0xBF400000},
      {0x00FF00FF, 0xFF00FF00, 255, 0xFE01FE01},
      {0xFFFFFFFF, 0xFFFFFFFF, 77, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MixPixels(c.a, c.b, c.weight), c.mixed) << std::hex << c.a << " " << c.b;
  }
}

// After random changes to runs of pixels of random rows, the picture that only what uses the
// changed pixels was rescaled into is bit for bit the picture worked out afresh, and every
// picture pixel that changed lies in a rectangle the update reports (the rectangles are what the
// window is sent). The page is given row by row as the scaler asks for it, and the scaler asks
// only for pixels of the page it is given.
TEST(SharpScaler, PartialUpdatesEqualAFullRecompute) {
  const std::vector<std::uint32_t> colours = PaletteColours();
  std::mt19937 random(1996);
  auto colour = [&] { return colours[random() % colours.size()]; };
  struct Window {
    int width, height;
  };
  // The default window, a wide full screen (whole factors 2 x 3), a tall window, the smallest
  // window (fewer picture rows than page rows) and a window of whole factors only.
  for (Window w : {Window{960, 720}, Window{1920, 1080}, Window{1280, 1024}, Window{320, 240},
                   Window{1280, 960}}) {
    std::vector<std::uint32_t> page(kPagePixels);
    for (auto& p : page) p = colour();
    SharpScaler partial = ScalerForWindow(w.width, w.height);
    Picture picture = Scaled(partial, page);
    for (int round = 0; round < 40; ++round) {
      SharpScaler::ChangedSpans changed{};
      const int rows = 1 + static_cast<int>(random() % 20);
      for (int i = 0; i < rows; ++i) {
        const int r = static_cast<int>(random() % kScreenHeight);
        // A run of pixels, as text and lines change them, a few pixels wide or most of the row;
        // sometimes a pixel marked but unchanged.
        const int from = static_cast<int>(random() % kScreenWidth);
        const int longest = i % 3 == 0 ? kScreenWidth - from : std::min(12, kScreenWidth - from);
        const int count =
            static_cast<int>(random() % static_cast<unsigned>(longest)) * (i % 5 != 0);
        const std::uint32_t c = colour();
        for (int x = from; x < from + count; ++x) {
          page[static_cast<std::size_t>(r) * kScreenWidth + static_cast<std::size_t>(x)] = c;
        }
        changed[static_cast<std::size_t>(r)].Add(from, from + std::max(count, 1) - 1);
      }
      const Picture before = picture;
      // The page as the window converts it: only the pixels asked for are written.
      const SharpScaler::RowSource source = [&page](int row, int first, int last,
                                                    std::uint32_t* out) {
        ASSERT_LE(0, first);
        ASSERT_LE(first, last);
        ASSERT_LT(last, kScreenWidth);
        for (int x = 0; x < kScreenWidth; ++x) out[x] = 0xDEADBEEF;
        SharpScaler::FromPage(page)(row, first, last, out);
      };
      const std::vector<SharpScaler::Rect> rects =
          partial.Update(source, changed, picture.pixels.data(), picture.width);

      SharpScaler fresh = ScalerForWindow(w.width, w.height);
      const Picture whole = Scaled(fresh, page);
      ASSERT_EQ(picture.pixels, whole.pixels)
          << w.width << " x " << w.height << ", round " << round;
      for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
          if (picture.At(x, y) == before.At(x, y)) continue;
          bool inRect = false;
          for (const SharpScaler::Rect& r : rects) {
            inRect = inRect || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
          }
          ASSERT_TRUE(inRect) << "picture pixel " << x << ", " << y
                              << " changed outside the rectangles reported";
        }
      }
      for (std::size_t i = 1; i < rects.size(); ++i) {
        ASSERT_GT(rects[i].y, rects[i - 1].y + rects[i - 1].h);
      }
    }
  }
}

// A change of a few pixels rescales and sends a small rectangle of the picture, not its rows
// across: a dash's head in the default window.
TEST(SharpScaler, AFewChangedPixelsMakeASmallRectangle) {
  std::vector<std::uint32_t> page(kPagePixels, 0xFF000000);
  SharpScaler scaler = ScalerForWindow(960, 720);
  Picture picture = Scaled(scaler, page);
  SharpScaler::ChangedSpans changed{};
  for (int y = 82; y <= 87; ++y) {
    for (std::size_t x = 300; x < 314; ++x)
      page[static_cast<std::size_t>(y) * kScreenWidth + x] = ~0u;
    changed[static_cast<std::size_t>(y)].Add(300, 313);
  }
  const std::vector<SharpScaler::Rect> rects =
      scaler.Update(SharpScaler::FromPage(page), changed, picture.pixels.data(), picture.width);
  ASSERT_EQ(rects.size(), 1u);
  // 14 page columns are 21 picture columns at 1.5 times, and a mixed one at each side; 6 page
  // rows are some 12 picture rows, and a mixed one above and below.
  EXPECT_LE(rects[0].w, 24);
  EXPECT_GE(rects[0].w, 21);
  EXPECT_LE(rects[0].h, 15);
  EXPECT_GE(rects[0].h, 12);
  SharpScaler fresh = ScalerForWindow(960, 720);
  EXPECT_EQ(picture.pixels, Scaled(fresh, page).pixels);
}

TEST(SharpScaler, WholeFactorsEnlargePixelForPixel) {
  const std::vector<std::uint32_t> colours = PaletteColours();
  std::vector<std::uint32_t> page(kPagePixels);
  for (std::size_t i = 0; i < page.size(); ++i) page[i] = colours[(i * 7 + i / 640) % 16];
  SharpScaler scaler(1280, 700, 2, 2);
  const Picture picture = Scaled(scaler, page);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      ASSERT_EQ(
          picture.At(x, y),
          page[static_cast<std::size_t>(y / 2) * kScreenWidth + static_cast<std::size_t>(x / 2)])
          << x << ", " << y;
    }
  }
}

// Sharp: an edge between two colours stays an edge of at most two mixed pixels, at any size,
// and a colour filling the page fills the picture exactly.
TEST(SharpScaler, EdgesStaySharpAndAreaColoursExact) {
  constexpr std::uint32_t kLeft = 0xFF0000AA, kRight = 0xFFFFFF55;
  std::vector<std::uint32_t> page(kPagePixels);
  for (std::size_t i = 0; i < page.size(); ++i) page[i] = (i % kScreenWidth) < 321 ? kLeft : kRight;
  for (auto [w, h] : {std::pair{960, 720}, std::pair{1920, 1080}, std::pair{800, 600},
                      std::pair{320, 240}, std::pair{2560, 1440}}) {
    SharpScaler scaler = ScalerForWindow(w, h);
    const Picture picture = Scaled(scaler, page);
    for (int y = 0; y < picture.height; y += 7) {
      int mixed = 0;
      for (int x = 0; x < picture.width; ++x) {
        const std::uint32_t p = picture.At(x, y);
        if (p != kLeft && p != kRight) ++mixed;
      }
      ASSERT_LE(mixed, 2) << w << " x " << h << ", picture row " << y;
      ASSERT_EQ(picture.At(0, y), kLeft);
      ASSERT_EQ(picture.At(picture.width - 1, y), kRight);
    }
  }
}

}  // namespace
}  // namespace peklar
