// The renderer path: the page is converted into a streaming texture, which SDL's renderer
// enlarges by whole factors into a render target and smooths from there into the picture.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/sdl/VideoPaths.h"

namespace peklar {

namespace {

class RendererVideo final : public SdlVideo {
 public:
  explicit RendererVideo(SDL_Window* window) : SdlVideo(window, kArgbPacking) {}

  ~RendererVideo() override {
    // Textures before their renderer; the window goes after both.
    intermediate_.reset();
    page_.reset();
    renderer_.reset();
  }

  // The renderer and its page texture; false when SDL cannot draw in the window.
  bool Start() {
    // No vsync: drawing never waits for the screen.
    renderer_.reset(
        SDL_CreateRenderer(window(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window(), -1, SDL_RENDERER_SOFTWARE));
    return renderer_ && CreateTextures();
  }

  Path path() const override { return Path::Renderer; }

  void Redraw() override {
    // Nothing drawn yet: the window system keeps the window black.
    if (BlackByWindowSystem()) return;
    Compose();
    PlaceTextInputRect();
  }

  void TexturesLost() override {
    if (!CreateTextures()) return;
    // Refill the new page texture with the picture the old one held.
    ConvertRows(0, kScreenHeight - 1);
    Compose();
  }

 protected:
  void Clear() override {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(page_.get(), nullptr, &pixels, &pitch) == 0) {
      for (int y = 0; y < kScreenHeight; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * pitch);
        std::fill(row, row + kScreenWidth, kTextBackgroundArgb);
      }
      SDL_UnlockTexture(page_.get());
    }
    if (!BlackByWindowSystem()) Compose();
  }

  void Send(const SharpScaler::ChangedSpans& changed) override {
    int first = 0;
    while (first < kScreenHeight && changed[static_cast<std::size_t>(first)].empty()) ++first;
    int last = kScreenHeight - 1;
    while (last > first && changed[static_cast<std::size_t>(last)].empty()) --last;
    if (first < kScreenHeight) {
      ConvertRows(first, last);
      Compose(first, last);
    } else {
      Compose(kScreenHeight, kScreenHeight - 1);
    }
  }

 private:
  struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  };
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  using Texture = std::unique_ptr<SDL_Texture, TextureDeleter>;

  // Page rows `first` to `last` converted straight into the page texture.
  void ConvertRows(int first, int last) {
    const SDL_Rect rows{0, first, kScreenWidth, last - first + 1};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(page_.get(), &rows, &pixels, &pitch) != 0) return;
    for (int y = first; y <= last; ++y) {
      ConvertRow(y, 0, kScreenWidth - 1,
                 reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                  static_cast<std::ptrdiff_t>(y - first) * pitch));
    }
    SDL_UnlockTexture(page_.get());
  }

  bool CreateTextures() {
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

  // The picture from the page texture, its rows `first` to `last` enlarged anew into the render
  // target (the rest of the target still holds them enlarged; whole factors map each page row
  // onto rows of its own, so a band enlarged alone is what the whole page would give there);
  // all of them when the target is new.
  void Compose(int first = 0, int last = kScreenHeight - 1) {
    SDL_Renderer* renderer = renderer_.get();
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return;
    const PictureLayout layout = LayoutForWindow(width, height);
    SDL_Texture* source = page_.get();
    if (SDL_RenderTargetSupported(renderer)) {
      if (!intermediate_ || layout.scaleX != intermediateScaleX_ ||
          layout.scaleY != intermediateScaleY_) {
        intermediate_.reset(
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                              kScreenWidth * layout.scaleX, kScreenHeight * layout.scaleY));
        if (intermediate_) SDL_SetTextureScaleMode(intermediate_.get(), SDL_ScaleModeLinear);
        intermediateScaleX_ = layout.scaleX;
        intermediateScaleY_ = layout.scaleY;
        first = 0;
        last = kScreenHeight - 1;
      }
      if (intermediate_ && SDL_SetRenderTarget(renderer, intermediate_.get()) == 0) {
        if (first <= last) {
          const SDL_Rect rows{0, first, kScreenWidth, last - first + 1};
          const SDL_Rect enlarged{0, first * layout.scaleY, kScreenWidth * layout.scaleX,
                                  (last - first + 1) * layout.scaleY};
          SDL_RenderCopy(renderer, page_.get(), &rows, &enlarged);
        }
        SDL_SetRenderTarget(renderer, nullptr);
        source = intermediate_.get();
      }
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, source, nullptr, &layout.picture);
    SDL_RenderPresent(renderer);
  }

  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
  Texture page_;          // streaming, 640 x 350 ARGB, filled by each present
  Texture intermediate_;  // render target, the page enlarged by whole factors
  int intermediateScaleX_ = 0;
  int intermediateScaleY_ = 0;
};

}  // namespace

std::unique_ptr<SdlVideo> MakeRendererVideo(SDL_Window* window, std::string& whyNot) {
  auto video = std::make_unique<RendererVideo>(window);
  if (!video->Start()) {
    whyNot = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  return video;
}

}  // namespace peklar
