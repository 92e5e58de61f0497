#include "platform/sdl/SdlVideo.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/sdl/FramePicture.h"
#include "platform/sdl/WindowSystem.h"

namespace peklar {

namespace {

// Smaller windows for desktops that cannot hold the default one with room to spare.
constexpr int kSmallWidth = 640;
constexpr int kSmallHeight = 480;
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;

bool SamePicture(const DisplayState& a, const DisplayState& b) {
  if (a.mode != b.mode) return false;
  if (a.mode == DisplayMode::Text) return a.text.characters == b.text.characters;
  return a.palette == b.palette &&
         std::memcmp(a.pixels.data(), b.pixels.data(), a.pixels.size()) == 0;
}

}  // namespace

PictureLayout LayoutForWindow(int width, int height) {
  if (width <= 0 || height <= 0) return {1, 1, {0, 0, 0, 0}};
  int pictureWidth = width;
  int pictureHeight = height;
  if (static_cast<long>(width) * 3 >= static_cast<long>(height) * 4) {
    // Wider than 4:3: bars left and right. The width is 4/3 of the height, rounded.
    pictureWidth = std::min(width, static_cast<int>((8L * height + 3) / 6));
  } else {
    pictureHeight = std::min(height, static_cast<int>((6L * width + 4) / 8));
  }
  SDL_Rect picture{(width - pictureWidth) / 2, (height - pictureHeight) / 2, pictureWidth,
                   pictureHeight};
  return {std::max(1, pictureWidth / kScreenWidth), std::max(1, pictureHeight / kScreenHeight),
          picture};
}

std::unique_ptr<SdlVideo> SdlVideo::Open(std::string& whyNot) {
  auto video = std::make_unique<SdlVideo>(Token{});
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
      (usable.w < kDefaultWidth || usable.h < kDefaultHeight)) {
    width = kSmallWidth;
    height = kSmallHeight;
  }
  video->window_.reset(SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!video->window_) {
    whyNot = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(video->window_.get(), kMinimumWidth, kMinimumHeight);
  // No vsync: drawing never waits for the screen.
  video->renderer_.reset(SDL_CreateRenderer(video->window_.get(), -1,
                                            SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
  if (!video->renderer_) {
    video->renderer_.reset(SDL_CreateRenderer(video->window_.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!video->renderer_ || !video->CreateTextures()) {
    whyNot = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  video->connection_ = WindowSystemConnection(video->window_.get());
  DisplayState blank;  // text mode, nothing written: black
  video->Show(blank);
  return video;
}

SdlVideo::~SdlVideo() {
  // Textures before their renderer, the renderer before its window.
  intermediate_.reset();
  page_.reset();
  renderer_.reset();
  window_.reset();
}

bool SdlVideo::CreateTextures() {
  intermediate_.reset();
  intermediateScaleX_ = intermediateScaleY_ = 0;
  page_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight));
  if (!page_) return false;
  // Enlarged by whole factors the page stays sharp; without render targets it goes to the
  // window in one smoothed step.
  SDL_SetTextureScaleMode(page_.get(), SDL_RenderTargetSupported(renderer_.get())
                                           ? SDL_ScaleModeNearest
                                           : SDL_ScaleModeLinear);
  return true;
}

bool SdlVideo::Show(const DisplayState& display) {
  if (shown_ && SamePicture(*shown_, display)) return false;
  void* pixels = nullptr;
  int pitchBytes = 0;
  if (SDL_LockTexture(page_.get(), nullptr, &pixels, &pitchBytes) != 0) return false;
  const int pitch = pitchBytes / static_cast<int>(sizeof(std::uint32_t));
  DrawPicture(display,
              std::span(static_cast<std::uint32_t*>(pixels),
                        static_cast<std::size_t>(pitch) * kScreenHeight),
              pitch);
  SDL_UnlockTexture(page_.get());
  if (!shown_) shown_ = std::make_unique<DisplayState>();
  *shown_ = display;
  Compose();
  return true;
}

void SdlVideo::Redraw() {
  Compose();
}

void SdlVideo::TexturesLost() {
  if (!CreateTextures()) return;
  // Refill the new page texture with the picture the old one held.
  std::unique_ptr<DisplayState> last = std::move(shown_);
  if (last) Show(*last);
}

void SdlVideo::Compose() {
  SDL_Renderer* renderer = renderer_.get();
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return;
  const PictureLayout layout = LayoutForWindow(width, height);
  SDL_Texture* source = page_.get();
  if (SDL_RenderTargetSupported(renderer)) {
    if (!intermediate_ || layout.scaleX != intermediateScaleX_ ||
        layout.scaleY != intermediateScaleY_) {
      intermediate_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, kScreenWidth * layout.scaleX,
                                            kScreenHeight * layout.scaleY));
      if (intermediate_) SDL_SetTextureScaleMode(intermediate_.get(), SDL_ScaleModeLinear);
      intermediateScaleX_ = layout.scaleX;
      intermediateScaleY_ = layout.scaleY;
    }
    if (intermediate_ && SDL_SetRenderTarget(renderer, intermediate_.get()) == 0) {
      SDL_RenderCopy(renderer, page_.get(), nullptr, nullptr);
      SDL_SetRenderTarget(renderer, nullptr);
      source = intermediate_.get();
    }
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, source, nullptr, &layout.picture);
  SDL_RenderPresent(renderer);
}

void SdlVideo::ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
  Compose();
}

std::uint32_t SdlVideo::WindowId() const {
  return SDL_GetWindowID(window_.get());
}

}  // namespace peklar
