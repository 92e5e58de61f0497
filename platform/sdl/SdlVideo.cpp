#include "platform/sdl/SdlVideo.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/Cp437Font.h"
#include "platform/Gb2312.h"
#include "platform/sdl/VideoPaths.h"
#include "platform/sdl/WindowSystem.h"

namespace peklar {

namespace {

// Smaller windows for desktops that cannot hold the default one with room to spare.
constexpr int kSmallWidth = 640;
constexpr int kSmallHeight = 480;
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;
constexpr std::size_t kPagePixels = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;

bool SamePicture(const DisplayState& a, const DisplayState& b) {
  if (a.mode != b.mode) return false;
  if (a.mode == DisplayMode::Text) return a.text.characters == b.text.characters;
  return a.palette == b.palette &&
         std::memcmp(a.pixels.data(), b.pixels.data(), a.pixels.size()) == 0;
}

bool SameRow(const DisplayState& a, const DisplayState& b, int y) {
  if (a.mode == DisplayMode::Graphics) {
    const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth;
    return std::memcmp(a.pixels.data() + at, b.pixels.data() + at, kScreenWidth) == 0;
  }
  const std::size_t at = static_cast<std::size_t>(y / kCellHeight) * kTextColumns;
  return std::memcmp(a.text.characters.data() + at, b.text.characters.data() + at, kTextColumns) ==
         0;
}

// A window surface the program can scale into: 32-bit pixels of three 8-bit channels on byte
// boundaries (any order), the fourth byte unused or alpha.
std::optional<PixelPacking> PackingOf(const SDL_Surface* surface) {
  if (surface == nullptr || surface->format == nullptr) return std::nullopt;
  const SDL_PixelFormat& f = *surface->format;
  if (f.BytesPerPixel != 4) return std::nullopt;
  for (auto [mask, shift] :
       {std::pair{f.Rmask, f.Rshift}, std::pair{f.Gmask, f.Gshift}, std::pair{f.Bmask, f.Bshift}}) {
    if (shift % 8 != 0 || mask != 0xFFu << shift) return std::nullopt;
  }
  return PixelPacking{f.Rshift, f.Gshift, f.Bshift};
}

SDL_Window* CreateHiddenWindow(std::string& whyNot) {
  int width = SdlVideo::kDefaultWidth;
  int height = SdlVideo::kDefaultHeight;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
      (usable.w < SdlVideo::kDefaultWidth || usable.h < SdlVideo::kDefaultHeight)) {
    width = kSmallWidth;
    height = kSmallHeight;
  }
  // Hidden until the path is chosen, so that a window that cannot take the surface path is
  // never seen.
  SDL_Window* window =
      SDL_CreateWindow(SdlVideo::kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                       height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    whyNot = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, kMinimumWidth, kMinimumHeight);
  return window;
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

std::unique_ptr<SdlVideo> SdlVideo::Open(Path path, std::string& whyNot) {
  std::unique_ptr<SdlVideo> video;
  if (path != Path::Renderer) {
    // SDL would otherwise back the window surface with a renderer of its own, loading OpenGL
    // (Mesa and LLVM under a software rasteriser: some 90 MB and 30 threads) for it. An
    // SDL_FRAMEBUFFER_ACCELERATION set in the environment still wins.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = CreateHiddenWindow(whyNot);
    if (window == nullptr) return nullptr;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (std::optional<PixelPacking> packing = PackingOf(surface)) {
      video = MakeSurfaceVideo(window, *packing);
    } else {
      const std::string why = surface == nullptr
                                  ? std::string("no window surface: ") + SDL_GetError()
                                  : std::string("the window surface has ") +
                                        SDL_GetPixelFormatName(surface->format->format) +
                                        " pixels, not 32-bit ones";
      SDL_DestroyWindow(window);
      if (path == Path::Surface) {
        whyNot = why;
        return nullptr;
      }
    }
  }
  if (!video) {
    SDL_Window* window = CreateHiddenWindow(whyNot);
    if (window == nullptr) return nullptr;
    video = MakeRendererVideo(window, whyNot);
    if (!video) return nullptr;
  }
  video->connection_ = WindowSystemConnection(video->window());
  SDL_ShowWindow(video->window());
  DisplayState blank;  // text mode, nothing written: black
  video->Show(blank);
  return video;
}

SdlVideo::SdlVideo(SDL_Window* window, PixelPacking packing)
    : window_(window), packing_(packing), page_(kPagePixels, 0) {}

SdlVideo::~SdlVideo() = default;

bool SdlVideo::WouldChange(const DisplayState& display) const {
  return !shown_ || preeditChanged_ || !SamePicture(*shown_, display);
}

bool SdlVideo::Show(const DisplayState& display) {
  if (!WouldChange(display)) return false;
  const bool graphics = display.mode == DisplayMode::Graphics;
  // Every row is converted anew after a change of mode or palette, else only the rows whose
  // attributes (or text characters) changed and those under the pre-edit text.
  const bool everyRow =
      !shown_ || shown_->mode != display.mode || (graphics && shown_->palette != display.palette);
  const ArgbTable table = ArgbTableFromPalette(display.palette, packing_);
  const std::uint32_t foreground =
      graphics ? table[display.foreground & 15] : PackRgb({0xAA, 0xAA, 0xAA}, packing_);
  const std::uint32_t background = graphics ? table[0] : PackRgb({0, 0, 0}, packing_);
  const std::pair<int, int> preeditRows = PreeditRows();
  auto within = [](int y, std::pair<int, int> rows) { return y >= rows.first && y <= rows.second; };

  SharpScaler::ChangedRows changed{};
  bool any = false;
  std::array<std::uint32_t, kScreenWidth> row{};
  for (int y = 0; y < kScreenHeight; ++y) {
    const bool underPreedit = within(y, preeditRows);
    const bool redo = everyRow || !SameRow(*shown_, display, y) ||
                      (preeditChanged_ && (underPreedit || within(y, preeditRowsShown_)));
    if (!redo) continue;
    if (graphics) {
      DrawGraphicsRow(display, table, y, row.data());
    } else {
      DrawTextRow(display, y, row.data(), packing_);
    }
    if (underPreedit) DrawPreedit(y, foreground, background, row.data());
    std::uint32_t* converted = page_.data() + static_cast<std::size_t>(y) * kScreenWidth;
    // Compared as converted: a palette change leaves the rows without that attribute alone.
    if (std::memcmp(converted, row.data(), sizeof row) == 0) continue;
    std::memcpy(converted, row.data(), sizeof row);
    changed[static_cast<std::size_t>(y)] = true;
    any = true;
  }
  if (!shown_) shown_ = std::make_unique<DisplayState>();
  *shown_ = display;
  preeditChanged_ = false;
  preeditRowsShown_ = preeditRows;
  if (!any) return false;
  Send(changed);
  return true;
}

void SdlVideo::ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
  Redraw();
}

std::uint32_t SdlVideo::WindowId() const {
  return SDL_GetWindowID(window());
}

void SdlVideo::SetTextEntry(std::optional<TextEntryCell> entry) {
  if (entry == entry_) return;
  entry_ = entry;
  if (!entry_) preeditText_.clear();
  // The pre-edit text follows the entry's cursor.
  LayOutPreedit();
  PlaceTextInputRect();
}

void SdlVideo::PlaceTextInputRect() {
  if (!entry_) {
    inputRect_.reset();
    return;
  }
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window(), &width, &height);
  const SDL_Rect& p = LayoutForWindow(width, height).picture;
  // The entry cell in window coordinates; the input method puts its window just below it.
  const int x0 = 8 * (entry_->column - 1);
  const int y0 = kCellHeight * (entry_->row - 1);
  SDL_Rect rect{p.x + x0 * p.w / kScreenWidth, p.y + y0 * p.h / kScreenHeight, 0, 0};
  rect.w = p.x + (x0 + kCellWidth) * p.w / kScreenWidth - rect.x;
  rect.h = p.y + (y0 + kCellHeight) * p.h / kScreenHeight - rect.y;
  inputRect_ = rect;
  SDL_SetTextInputRect(&rect);
}

void SdlVideo::SetPreedit(const std::string& preedit) {
  if (preedit == preeditText_) return;
  preeditText_ = preedit;
  LayOutPreedit();
}

void SdlVideo::LayOutPreedit() {
  const std::string& preedit = preeditText_;
  std::vector<PreeditCell> cells;
  if (entry_) {
    int column = entry_->column;
    const int end = entry_->column + entry_->columns;  // one past the last column of the entry
    std::size_t i = 0;
    while (i < preedit.size()) {
      const auto lead = static_cast<unsigned char>(preedit[i]);
      std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      length = std::min(length, preedit.size() - i);
      const std::string character = preedit.substr(i, length);
      i += length;
      if (length == 1) {
        if (lead < 0x20 || lead == 0x7F) continue;
        if (column + 1 > end) break;
        cells.push_back({column, lead, {}});
        column += 1;
        continue;
      }
      const std::string gb = Gb(character);
      if (gb.size() != 2) continue;  // not in GB2312: not shown
      if (column + 2 > end) break;
      const auto first = static_cast<std::uint8_t>(gb[0]);
      const auto second = static_cast<std::uint8_t>(gb[1]);
      if (std::optional<PairGlyph> glyph = PairGlyphOf(first, second)) {
        cells.push_back({column, std::nullopt, *glyph});
      } else {
        // No glyphs to be had: the two bytes as characters, as the line entry shows them then.
        cells.push_back({column, first, {}});
        cells.push_back({column + 1, second, {}});
      }
      column += 2;
    }
  }
  preedit_ = std::move(cells);
  preeditChanged_ = true;
}

std::pair<int, int> SdlVideo::PreeditRows() const {
  if (!entry_ || preedit_.empty()) return {0, -1};
  const int top = kCellHeight * (entry_->row - 1);
  return {std::max(0, top - 2), top + kCellHeight - 1};
}

void SdlVideo::DrawPreedit(int y, std::uint32_t foreground, std::uint32_t background,
                           std::uint32_t* row) const {
  const int top = kCellHeight * (entry_->row - 1);
  const int line = y - top;  // the row within the entry's cells; -2 and -1 above them
  for (const PreeditCell& cell : preedit_) {
    std::uint32_t* out = row + 8 * (cell.column - 1);
    const int width = cell.byte ? kCellWidth : 2 * kCellWidth;
    if (line == kCellHeight - 1) {
      // Underlined, as an input method's composition is.
      std::fill(out, out + width, foreground);
      continue;
    }
    if (cell.byte) {
      if (line < 0) continue;
      const std::uint8_t bits = Cp437Row(*cell.byte, line);
      for (int bit = 0; bit < kCellWidth; ++bit) {
        out[bit] = (bits & (0x80 >> bit)) != 0 ? foreground : background;
      }
      continue;
    }
    // A glyph reaches 2 pixels above its cell, as the text painter places it; there only its
    // ink is drawn.
    const int glyphRow = line + 2;
    for (int bit = 0; bit < 2 * kCellWidth; ++bit) {
      const bool ink =
          (cell.glyph[static_cast<std::size_t>(2 * glyphRow + bit / 8)] & (0x80 >> (bit % 8))) != 0;
      if (ink) {
        out[bit] = foreground;
      } else if (line >= 0) {
        out[bit] = background;
      }
    }
  }
}

}  // namespace peklar
