// The window-surface path: the page scaled by the program into the window's own pixels, only
// the pixels that use what changed, and only the rectangles of the window that changed sent to
// the window system (with X11, shared-memory images; no graphics library).
#include <SDL.h>

#include <array>
#include <optional>
#include <vector>

#include "platform/sdl/VideoPaths.h"

namespace peklar {

namespace {

class SurfaceVideo final : public SdlVideo {
 public:
  SurfaceVideo(SDL_Window* window, PixelPacking packing) : SdlVideo(window, packing) {}

  Path path() const override { return Path::Surface; }

  void Redraw() override {
    // Nothing drawn yet: the window is black.
    if (!scaler_) return Clear();
    SDL_Surface* surface = SDL_GetWindowSurface(window());
    if (surface == nullptr) return;
    if (IsNew(surface)) {
      DrawAll(surface);
    } else {
      // Uncovered: the window system lost what it showed, the surface still holds it.
      SDL_UpdateWindowSurface(window());
    }
  }

 protected:
  void Clear() override {
    scaler_.reset();
    if (BlackByWindowSystem()) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window());
    if (surface == nullptr) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window());
  }

  void Send(const SharpScaler::ChangedSpans& changed) override {
    // Asked for each time: a resize makes SDL free the surface and make a new one.
    SDL_Surface* surface = SDL_GetWindowSurface(window());
    if (surface == nullptr) return;
    if (IsNew(surface)) {
      DrawAll(surface);
      return;
    }
    if (!scaler_ || picture_.w <= 0 || picture_.h <= 0) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const std::vector<SharpScaler::Rect> written =
        scaler_->Update(RowSource(), changed, PictureOrigin(surface), surface->pitch / 4);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    rects_.clear();
    for (const SharpScaler::Rect& r : written) {
      rects_.push_back({picture_.x + r.x, picture_.y + r.y, r.w, r.h});
    }
    if (!rects_.empty()) {
      SDL_UpdateWindowSurfaceRects(window(), rects_.data(), static_cast<int>(rects_.size()));
    }
  }

 private:
  // A surface of another size, or another surface: the picture is laid out and drawn anew.
  bool IsNew(const SDL_Surface* surface) const {
    return !scaler_ || surface != surface_ || surface->pixels != pixels_ || surface->w != width_ ||
           surface->h != height_;
  }

  std::uint32_t* PictureOrigin(SDL_Surface* surface) const {
    return static_cast<std::uint32_t*>(surface->pixels) +
           static_cast<std::ptrdiff_t>(picture_.y) * (surface->pitch / 4) + picture_.x;
  }

  void DrawAll(SDL_Surface* surface) {
    const PictureLayout layout = LayoutForWindow(surface->w, surface->h);
    picture_ = layout.picture;
    scaler_.emplace(picture_.w, picture_.h, layout.scaleX, layout.scaleY);
    surface_ = surface;
    pixels_ = surface->pixels;
    width_ = surface->w;
    height_ = surface->h;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    // The bars beside or above and below the picture are black; the picture covers the rest.
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    if (picture_.w > 0 && picture_.h > 0) {
      const std::array<SDL_Rect, 4> bars{{
          {0, 0, surface->w, picture_.y},
          {0, picture_.y + picture_.h, surface->w, surface->h - picture_.y - picture_.h},
          {0, picture_.y, picture_.x, picture_.h},
          {picture_.x + picture_.w, picture_.y, surface->w - picture_.x - picture_.w, picture_.h},
      }};
      for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
      }
    } else {
      SDL_FillRect(surface, nullptr, black);
    }
    if (picture_.w > 0 && picture_.h > 0) {
      scaler_->Full(RowSource(), PictureOrigin(surface), surface->pitch / 4);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window());
    PlaceTextInputRect();
  }

  std::optional<SharpScaler> scaler_;
  SDL_Rect picture_{};
  const SDL_Surface* surface_ = nullptr;
  const void* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::vector<SDL_Rect> rects_;
};

}  // namespace

std::unique_ptr<SdlVideo> MakeSurfaceVideo(SDL_Window* window, PixelPacking packing) {
  return std::make_unique<SurfaceVideo>(window, packing);
}

}  // namespace peklar
