#pragma once

#include <SDL_render.h>
#include <SDL_video.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Display.h"

// The window: the 640 x 350 page stretched to a 4:3 picture (the old pixels were 1.37 times
// taller than wide), letterboxed in a resizable window, Alt+Enter for the full screen.
namespace peklar {

// How the page reaches the window: first enlarged by whole factors, pixel for pixel, into an
// intermediate picture, then smoothed the rest of the way into the 4:3 rectangle `picture`.
struct PictureLayout {
  int scaleX;
  int scaleY;
  SDL_Rect picture;
};

// The layout for a window whose drawable area is `width` x `height` pixels.
PictureLayout LayoutForWindow(int width, int height);

class SdlVideo {
 public:
  static constexpr const char* kTitle = "PEKLAR";
  static constexpr int kDefaultWidth = 960;
  static constexpr int kDefaultHeight = 720;

  // Opens the window; nothing, with the reason in `whyNot`, when SDL cannot. SDL's video
  // subsystem must be initialised.
  static std::unique_ptr<SdlVideo> Open(std::string& whyNot);
  // Only Open makes one.
  struct Token {};
  explicit SdlVideo(Token) {}
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  // Shows the display; false when the picture is the one already shown (nothing was done).
  bool Show(const DisplayState& display);
  // Shows the last picture again: the window was uncovered or resized.
  void Redraw();
  // The renderer's device was reset and took the textures with it.
  void TexturesLost();
  void ToggleFullScreen();
  std::uint32_t WindowId() const;
  // The window system's connection, to wait on (WindowSystemConnection); -1 if there is none.
  int Connection() const { return connection_; }

 private:
  bool CreateTextures();
  void Compose();

  struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  };
  struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  };
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  using Texture = std::unique_ptr<SDL_Texture, TextureDeleter>;

  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
  Texture page_;          // streaming, 640 x 350 ARGB, filled by each present
  Texture intermediate_;  // render target, the page enlarged by whole factors
  int connection_ = -1;
  int intermediateScaleX_ = 0;
  int intermediateScaleY_ = 0;
  // What the page texture holds, to skip presents that would show the same picture.
  std::unique_ptr<DisplayState> shown_;
};

}  // namespace peklar
