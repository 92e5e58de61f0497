// The window-surface path on SDL's dummy video driver, which gives every window a 32-bit
// surface in memory: what the window's surface holds after each Show, against the page scaled
// afresh; the input method's pre-edit text and candidate window at the entry cell; and the
// renderer path's picture after presents that change bands of the page.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Cp437Font.h"
#include "platform/DisplayState.h"
#include "platform/sdl/FramePicture.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/SharpScaler.h"

namespace peklar {
namespace {

class DummyWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::string whyNot;
    video_ = SdlVideo::Open(SdlVideo::Path::Automatic, whyNot);
    ASSERT_TRUE(video_) << whyNot;
    window_ = SDL_GetWindowFromID(video_->WindowId());
  }
  void TearDown() override {
    video_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  SDL_Surface* Surface() const { return SDL_GetWindowSurface(window_); }

  // The picture the surface should hold for `display`: the page converted in the surface's
  // channel order and scaled afresh, in the layout of the window's size.
  std::vector<std::uint32_t> Expected(const DisplayState& display) const {
    SDL_Surface* surface = Surface();
    const SDL_PixelFormat& f = *surface->format;
    std::vector<std::uint32_t> page(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
    DrawPicture(display, page, kScreenWidth, PixelPacking{f.Rshift, f.Gshift, f.Bshift});
    const PictureLayout layout = LayoutForWindow(surface->w, surface->h);
    SharpScaler scaler(layout.picture.w, layout.picture.h, layout.scaleX, layout.scaleY);
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(layout.picture.w) *
                                       static_cast<std::size_t>(layout.picture.h));
    scaler.Full(SharpScaler::FromPage(page), picture.data(), layout.picture.w);
    return picture;
  }

  std::vector<std::uint32_t> Shown() const {
    SDL_Surface* surface = Surface();
    const PictureLayout layout = LayoutForWindow(surface->w, surface->h);
    std::vector<std::uint32_t> picture;
    for (int y = 0; y < layout.picture.h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
                            static_cast<const std::uint8_t*>(surface->pixels) +
                            static_cast<std::ptrdiff_t>(y + layout.picture.y) * surface->pitch) +
                        layout.picture.x;
      picture.insert(picture.end(), row, row + layout.picture.w);
    }
    return picture;
  }

  std::unique_ptr<SdlVideo> video_;
  SDL_Window* window_ = nullptr;
};

std::unique_ptr<DisplayState> Page() {
  auto display = std::make_unique<DisplayState>();
  display->mode = DisplayMode::Graphics;
  display->palette = kDefaultPalette;
  for (std::size_t i = 0; i < display->pixels.size(); ++i) {
    display->pixels[i] = static_cast<std::uint8_t>((i / 9 + i / 640 / 3) % 16);
  }
  display->foreground = 14;
  return display;
}

TEST_F(DummyWindow, TheSurfacePathIsTakenAndKeepsThePictureOfEachPage) {
  ASSERT_EQ(video_->path(), SdlVideo::Path::Surface);
  auto display = Page();
  EXPECT_TRUE(video_->Show(*display));
  EXPECT_EQ(Shown(), Expected(*display));
  EXPECT_FALSE(video_->Show(*display));  // the same page: nothing sent

  // One text row changed, then a palette entry (the background flashes), then text mode.
  for (int y = 14 * 23; y < 14 * 24; ++y) {
    for (std::size_t x = 400; x < 560; ++x) {
      display->pixels[static_cast<std::size_t>(y) * 640 + x] = 11;
    }
  }
  TouchRows(*display, 14 * 23, 14 * 24 - 1);
  EXPECT_TRUE(video_->Show(*display));
  EXPECT_EQ(Shown(), Expected(*display));
  display->palette[0] = 11;
  EXPECT_TRUE(video_->Show(*display));
  EXPECT_EQ(Shown(), Expected(*display));
  DisplayState text;
  text.text.characters.fill('#');
  EXPECT_TRUE(video_->Show(text));
  EXPECT_EQ(Shown(), Expected(text));

  // A new size: the whole picture again, in the new layout, bars black.
  SDL_SetWindowSize(window_, 1000, 600);
  SDL_PumpEvents();
  video_->Redraw();
  EXPECT_EQ(Surface()->w, 1000);
  EXPECT_EQ(Shown(), Expected(text));
}

// A window just opened is black, also when it is uncovered before the first page, which is then
// drawn whole; a palette entry that only some rows use recolours those rows.
TEST_F(DummyWindow, AWindowJustOpenedIsBlackUntilTheFirstPage) {
  auto black = [this] {
    for (std::uint32_t p : Shown()) {
      if ((p & 0x00FFFFFF) != 0) return false;
    }
    return true;
  };
  EXPECT_TRUE(black());
  video_->Redraw();
  EXPECT_TRUE(black());
  auto display = Page();
  for (std::size_t i = 0; i < display->pixels.size(); ++i) {
    if (display->pixels[i] == 9 && i / 640 > 100) display->pixels[i] = 8;  // 9 above row 100 only
  }
  EXPECT_TRUE(video_->Show(*display));
  EXPECT_EQ(Shown(), Expected(*display));
  display->palette[9] = 20;
  EXPECT_TRUE(video_->Show(*display));
  EXPECT_EQ(Shown(), Expected(*display));
  const auto* corner = static_cast<const std::uint32_t*>(Surface()->pixels);
  EXPECT_EQ(*corner & 0x00FFFFFF, 0u);
}

// The pre-edit text shows at the entry cell, in the foreground colour, over the page and
// underlined, without touching the page; the candidate window's rectangle is that cell.
TEST_F(DummyWindow, PreeditTextShowsAtTheEntryCell) {
  auto display = Page();
  video_->Show(*display);
  video_->SetTextEntry(TextEntryCell{7, 24, 25});
  video_->SetPreedit("zh");
  ASSERT_TRUE(video_->WouldChange(*display));
  EXPECT_TRUE(video_->Show(*display));

  // What the overlay makes of the page: 'z' and 'h' in cells (7, 24) and (7, 25), ink in
  // colour 14 on colour 0, the cells' last rows a line of colour 14.
  DisplayState overlaid = *display;
  const int top = 14 * 6;
  for (std::size_t c = 0; c < 2; ++c) {
    const auto ch = static_cast<std::uint8_t>("zh"[c]);
    for (int line = 0; line < 14; ++line) {
      for (std::size_t bit = 0; bit < 8; ++bit) {
        const bool ink = line == 13 || (Cp437Row(ch, line) & (0x80 >> bit)) != 0;
        overlaid.pixels[static_cast<std::size_t>(top + line) * 640 + 8 * (23 + c) + bit] =
            ink ? 14 : 0;
      }
    }
  }
  EXPECT_EQ(Shown(), Expected(overlaid));

  // The input method's window goes below the entry cell: in the default 960 x 720 window the
  // cell (7, 24) is at 1.5 times its x and 720/350 times its y.
  ASSERT_TRUE(video_->TextInputRect());
  const SDL_Rect rect = *video_->TextInputRect();
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  const SDL_Rect& p = LayoutForWindow(width, height).picture;
  EXPECT_EQ(rect.x, p.x + 184 * p.w / 640);
  EXPECT_EQ(rect.y, p.y + 84 * p.h / 350);
  EXPECT_GT(rect.w, 0);
  EXPECT_GT(rect.h, 0);

  // The composition typed or dropped: the page alone again.
  video_->SetPreedit("");
  EXPECT_TRUE(video_->Show(*display));
  EXPECT_EQ(Shown(), Expected(*display));
  video_->SetTextEntry(std::nullopt);
  EXPECT_FALSE(video_->TextInputRect());
}

// The renderer path (SDL's software renderer on the dummy driver) keeps the page enlarged in a
// render target and enlarges anew only the rows that changed: after a run of presents that each
// change a band (a dash's strokes, a text row, the last page row, a palette entry), the window
// holds what a window that shows the last page straight away holds.
TEST(RendererWindow, ChangedBandsGiveThePictureOfTheWholePage) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  auto picture = [](SdlVideo& video) {
    SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(video.WindowId()));
    std::vector<std::uint32_t> pixels;
    for (int y = 0; surface != nullptr && y < surface->h; ++y) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * surface->pitch);
      pixels.insert(pixels.end(), row, row + surface->w);
    }
    return pixels;
  };
  auto fill = [](DisplayState& display, int x0, int y0, int x1, int y1, std::uint8_t colour) {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        display.pixels[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)] =
            colour;
      }
    }
    TouchRows(display, y0, y1);
  };
  std::string whyNot;
  std::unique_ptr<SdlVideo> video = SdlVideo::Open(SdlVideo::Path::Renderer, whyNot);
  ASSERT_TRUE(video) << whyNot;
  ASSERT_EQ(video->path(), SdlVideo::Path::Renderer);
  auto display = Page();
  EXPECT_TRUE(video->Show(*display));
  const std::vector<std::uint32_t> first = picture(*video);
  for (int x = 28; x < 200; x += 7) {
    fill(*display, x, 82, x + 6, 87, 14);
    fill(*display, x - 20, 82, x - 14, 87, 0);
    EXPECT_TRUE(video->Show(*display));
  }
  fill(*display, 400, 14 * 23, 559, 14 * 24 - 1, 11);
  EXPECT_TRUE(video->Show(*display));
  fill(*display, 0, kScreenHeight - 1, kScreenWidth - 1, kScreenHeight - 1, 12);
  EXPECT_TRUE(video->Show(*display));
  display->palette[0] = 11;
  EXPECT_TRUE(video->Show(*display));
  const std::vector<std::uint32_t> afterBands = picture(*video);
  EXPECT_NE(afterBands, first);
  video.reset();

  std::unique_ptr<SdlVideo> fresh = SdlVideo::Open(SdlVideo::Path::Renderer, whyNot);
  ASSERT_TRUE(fresh) << whyNot;
  EXPECT_TRUE(fresh->Show(*display));
  EXPECT_EQ(afterBands, picture(*fresh));
  fresh.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace peklar
