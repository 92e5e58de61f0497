#include "platform/sdl/FramePicture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Cp437Font.h"
#include "platform/DisplayState.h"
#include "platform/sdl/SdlVideo.h"

namespace peklar {
namespace {

std::unique_ptr<DisplayState> GraphicsDisplay() {
  auto display = std::make_unique<DisplayState>();
  display->mode = DisplayMode::Graphics;
  display->palette = kDefaultPalette;
  return display;
}

TEST(FramePicture, ThePageGoesThroughThePalette) {
  auto display = GraphicsDisplay();
  display->pixels[0] = 6;                                  // brown: colour value 20
  display->pixels[1] = 11;                                 // light cyan: 59
  display->pixels[kScreenWidth] = 15;                      // white, second row
  display->pixels[kScreenWidth * kScreenHeight - 1] = 12;  // light red, last pixel
  display->palette[0] = 11;                                // SetBackground 11
  // Rows 700 pixels apart, as a texture's pitch may be; the gap must stay untouched.
  constexpr int kPitch = 700;
  constexpr std::uint32_t kUntouched = 0x12345678;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(kPitch) * kScreenHeight, kUntouched);
  DrawGraphicsPicture(*display, out, kPitch);
  EXPECT_EQ(out[0], 0xFFAA5500u);
  EXPECT_EQ(out[1], 0xFF55FFFFu);
  EXPECT_EQ(out[2], 0xFF00AAFFu);  // attribute 0 shows the background colour value 11
  EXPECT_EQ(out[kPitch], 0xFFFFFFFFu);
  EXPECT_EQ(out[kPitch * (kScreenHeight - 1) + kScreenWidth - 1], 0xFFFF5555u);
  EXPECT_EQ(out[kScreenWidth], kUntouched);
  EXPECT_EQ(out[kPitch * 2 - 1], kUntouched);
}

// The window's own channel order: red in the low byte, blue in the third (as ABGR8888); the
// fourth byte is opaque either way.
TEST(FramePicture, PixelsTakeTheWindowsChannelOrder) {
  auto display = GraphicsDisplay();
  display->pixels[0] = 6;   // brown: AA 55 00
  display->pixels[1] = 11;  // light cyan: 55 FF FF
  std::vector<std::uint32_t> out(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  DrawGraphicsPicture(*display, out, kScreenWidth, PixelPacking{0, 8, 16});
  EXPECT_EQ(out[0], 0xFF0055AAu);
  EXPECT_EQ(out[1], 0xFFFFFF55u);
  EXPECT_EQ(PackRgb({0x12, 0x34, 0x56}, PixelPacking{24, 16, 8}), 0x123456FFu);
}

TEST(FramePicture, ABufferTooSmallForThePictureIsLeftAlone) {
  auto display = GraphicsDisplay();
  std::vector<std::uint32_t> out(static_cast<std::size_t>(kScreenWidth) * kScreenHeight - 1, 7);
  DrawPicture(*display, out, kScreenWidth);
  EXPECT_EQ(out.front(), 7u);
  std::vector<std::uint32_t> narrow(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 7);
  DrawPicture(*display, narrow, kScreenWidth - 1);
  EXPECT_EQ(narrow.front(), 7u);
}

TEST(FramePicture, TheTextScreenIsLightGreyCharactersOnBlack) {
  auto display = std::make_unique<DisplayState>();
  display->text.characters.fill(' ');
  // Row 2, column 3: the cell from (16, 14).
  display->text.characters[1 * kTextColumns + 2] = 'A';
  std::vector<std::uint32_t> out(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  DrawPicture(*display, out, kScreenWidth);
  int lit = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool inCell = x >= 16 && x < 24 && y >= 14 && y < 28;
      const bool on = inCell && (Cp437Row('A', y - 14) & (0x80 >> (x - 16))) != 0;
      ASSERT_EQ(out[static_cast<std::size_t>(y * kScreenWidth + x)],
                on ? kTextForegroundArgb : kTextBackgroundArgb)
          << x << "," << y;
      lit += on;
    }
  }
  EXPECT_GT(lit, 10);
}

TEST(PictureLayout, ThePictureIsTheLargest43RectangleEnlargedByWholeFactorsFirst) {
  struct Case {
    int width, height;
    int scaleX, scaleY;
    SDL_Rect picture;
  };
  const Case cases[] = {
      {960, 720, 1, 2, {0, 0, 960, 720}},  // the default window: rows doubled
      {640, 480, 1, 1, {0, 0, 640, 480}},
      {1920, 1080, 2, 3, {240, 0, 1440, 1080}},  // full HD: bars left and right
      {2560, 1440, 3, 4, {320, 0, 1920, 1440}},
      {1000, 720, 1, 2, {20, 0, 960, 720}},
      {800, 800, 1, 1, {0, 100, 800, 600}},  // taller than 4:3: bars above and below
      {301, 200, 1, 1, {17, 0, 267, 200}},   // smaller than the page: smoothed down
      {0, 0, 1, 1, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const PictureLayout layout = LayoutForWindow(c.width, c.height);
    EXPECT_EQ(layout.scaleX, c.scaleX) << c.width << "x" << c.height;
    EXPECT_EQ(layout.scaleY, c.scaleY) << c.width << "x" << c.height;
    EXPECT_EQ(layout.picture.x, c.picture.x) << c.width << "x" << c.height;
    EXPECT_EQ(layout.picture.y, c.picture.y) << c.width << "x" << c.height;
    EXPECT_EQ(layout.picture.w, c.picture.w) << c.width << "x" << c.height;
    EXPECT_EQ(layout.picture.h, c.picture.h) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace peklar
