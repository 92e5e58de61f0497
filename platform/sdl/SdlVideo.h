#pragma once

#include <SDL_rect.h>
#include <SDL_video.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/DisplayState.h"
#include "platform/PairGlyphs.h"
#include "platform/sdl/FramePicture.h"
#include "platform/sdl/SharpScaler.h"

// The window: the 640 x 350 page stretched to a 4:3 picture (the old pixels were 1.37 times
// taller than wide), letterboxed in a resizable window, Alt+Enter for the full screen.
//
// Two ways of getting the picture there, with the same sharp scaling:
// - the window surface (SDL_GetWindowSurface): the program scales the page itself (SharpScaler),
//   rescales only the rows that changed and sends only the changed bands of the window. SDL is
//   told not to back the surface with a graphics-library renderer, so no OpenGL is loaded;
// - the renderer: a streaming texture, enlarged by whole factors into a render target and
//   smoothed from there into the picture by SDL's renderer (OpenGL where there is one).
// Automatic takes the surface where the window's surface has 32-bit pixels of 8-bit channels,
// else the renderer.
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

// The line entry that text input types into: the text cell where its next character goes and
// how many columns it has left there.
struct TextEntryCell {
  int row;
  int column;
  int columns;
  friend bool operator==(const TextEntryCell&, const TextEntryCell&) = default;
};

class SdlVideo {
 public:
  enum class Path { Automatic, Surface, Renderer };

  static constexpr const char* kTitle = "PEKLAR";
  static constexpr int kDefaultWidth = 960;
  static constexpr int kDefaultHeight = 720;

  // Opens the window on the path asked for; nothing, with the reason in `whyNot`, when SDL
  // cannot (or, for Path::Surface, when the window's surface is not of 32-bit pixels). SDL's
  // video subsystem must be initialised.
  static std::unique_ptr<SdlVideo> Open(Path path, std::string& whyNot);
  virtual ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  // The path this window takes (never Automatic).
  virtual Path path() const = 0;
  // How long one refresh of the display the window is on lasts; 0 when the display does not
  // say.
  double RefreshSeconds() const;
  // Nothing but black has been shown since the window opened.
  bool Blank() const { return blank_; }

  // Shows the display; false when the picture is the one already shown (nothing was sent).
  bool Show(const DisplayState& display);
  // Would Show send anything? (The page or the pre-edit text changed.)
  bool WouldChange(const DisplayState& display) const;
  // The window was uncovered, resized or put into or out of the full screen: shows the whole
  // picture again.
  virtual void Redraw() = 0;
  // The renderer's device was reset and took the textures with it.
  virtual void TexturesLost() {}
  void ToggleFullScreen();
  std::uint32_t WindowId() const;
  // The window system's connection, to wait on (WindowSystemConnection); -1 if there is none.
  int Connection() const { return connection_; }

  // Where text input types (nothing: no line is read). The input method's candidate window is
  // placed at that cell, and its pre-edit text (the composition not yet typed) is shown there,
  // over the page, in the page's foreground colour: `preedit` is UTF-8.
  void SetTextEntry(std::optional<TextEntryCell> entry);
  void SetPreedit(const std::string& preedit);
  // The window rectangle (in window coordinates) of the entry cell, last given to
  // SDL_SetTextInputRect; for tests.
  std::optional<SDL_Rect> TextInputRect() const { return inputRect_; }

 protected:
  SdlVideo(SDL_Window* window, PixelPacking packing);
  SDL_Window* window() const { return window_.get(); }

  // The pixels `first` to `last` of page row `row` as the window is to show them (in the
  // packing given, the pre-edit text drawn over the page) into out[first] to out[last]; `out`
  // holds a whole row, and the rest of it may be written too. The page is the one last shown.
  void ConvertRow(int row, int first, int last, std::uint32_t* out) const;
  SharpScaler::RowSource RowSource() const;
  // Sends the page to the window; `changed` marks the columns of each row that differ from
  // what was sent before (every column of every row after a mode change).
  virtual void Send(const SharpScaler::ChangedSpans& changed) = 0;
  // Makes the window black, the page not yet drawn (the window has just opened, or was
  // uncovered or resized before the first page); where the window system paints it black by
  // itself (BlackByWindowSystem), nothing needs to be sent.
  virtual void Clear() = 0;
  bool BlackByWindowSystem() const { return blackByWindowSystem_; }
  // Shows the page of a display just started (text mode, nothing written: black).
  void ShowBlank();
  // The picture was resized: the text input rectangle follows it.
  void PlaceTextInputRect();

 private:
  struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  };
  // One character of the pre-edit text: a code page 437 byte or a GB2312 glyph.
  struct PreeditCell {
    int column;
    std::optional<std::uint8_t> byte;
    PairGlyph glyph{};
  };

  void LayOutPreedit();
  void DrawPreedit(int y, std::uint32_t foreground, std::uint32_t background,
                   std::uint32_t* row) const;
  // The page rows the pre-edit text covers (a glyph reaches 2 pixels above its cell).
  std::pair<int, int> PreeditRows() const;

  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  PixelPacking packing_;
  int connection_ = -1;
  // The page last shown, and its palette as pixels: what each present is compared with, and
  // what the rows are converted from as the window needs them.
  std::unique_ptr<DisplayState> shown_;
  ArgbTable shownTable_{};
  bool blank_ = true;
  // Until the first picture, the window system paints the window black.
  bool blackByWindowSystem_ = false;
  std::optional<TextEntryCell> entry_;
  std::string preeditText_;
  std::vector<PreeditCell> preedit_;
  // The pre-edit text changed since the last Show: the rows it covered and covers are redone.
  bool preeditChanged_ = false;
  std::pair<int, int> preeditRowsShown_{0, -1};
  std::optional<SDL_Rect> inputRect_;
};

}  // namespace peklar
