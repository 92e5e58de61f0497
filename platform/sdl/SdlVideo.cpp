#include "platform/sdl/SdlVideo.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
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

// The same picture as far as the counts of the rows' writes tell: a page `b` that came from `a`
// and was not written to since.
bool SamePicture(const DisplayState& a, const DisplayState& b) {
  if (a.mode != b.mode) return false;
  if (a.mode == DisplayMode::Text) return a.text.characters == b.text.characters;
  return a.palette == b.palette && a.rowWrites == b.rowWrites;
}

// Does the page show nothing but black (`black` in the window's packing)?
bool ShowsBlack(const DisplayState& display, const ArgbTable& table, std::uint32_t black) {
  if (display.mode == DisplayMode::Graphics) {
    std::array<bool, 16> blackAttribute{};
    for (std::size_t a = 0; a < blackAttribute.size(); ++a) blackAttribute[a] = table[a] == black;
    return std::all_of(display.pixels.begin(), display.pixels.end(),
                       [&](std::uint8_t p) { return blackAttribute[p & 15]; });
  }
  return std::all_of(display.text.characters.begin(), display.text.characters.end(),
                     [](std::uint8_t c) {
                       for (int line = 0; line < kFontRows; ++line) {
                         if (Cp437Row(c, line) != 0) return false;
                       }
                       return true;
                     });
}

// The first and last of `count` bytes at which a and b differ, as a span (empty: none).
SharpScaler::Span DifferingBytes(const std::uint8_t* a, const std::uint8_t* b, int count) {
  SharpScaler::Span span;
  if (std::memcmp(a, b, static_cast<std::size_t>(count)) == 0) return span;
  int first = 0;
  while (a[first] == b[first]) ++first;
  int last = count - 1;
  while (a[last] == b[last]) --last;
  span.Add(first, last);
  return span;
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
  // Black from the moment it is mapped, with nothing sent: the first picture is the first
  // thing the program sends to the window.
  video->blackByWindowSystem_ = PaintBackgroundBlack(video->window());
  SDL_ShowWindow(video->window());
  video->ShowBlank();
  return video;
}

SdlVideo::SdlVideo(SDL_Window* window, PixelPacking packing) : window_(window), packing_(packing) {}

SdlVideo::~SdlVideo() = default;

bool SdlVideo::WouldChange(const DisplayState& display) const {
  return !shown_ || preeditChanged_ || !SamePicture(*shown_, display);
}

bool SdlVideo::Show(const DisplayState& display) {
  if (!WouldChange(display)) return false;
  const bool graphics = display.mode == DisplayMode::Graphics;
  // Every column of every row is sent anew after a change of mode; after a change of palette
  // the columns of each row from its first to its last pixel of an attribute whose colour
  // changed; else those from the first to the last attribute (or text character) that changed,
  // and the rows under the pre-edit text.
  const bool everyRow = !shown_ || shown_->mode != display.mode;
  // The palette as pixels, worked out anew when it changed.
  const ArgbTable table = shown_ && shown_->palette == display.palette
                              ? shownTable_
                              : ArgbTableFromPalette(display.palette, packing_);
  std::array<bool, 16> recoloured{};
  bool anyRecoloured = false;
  if (graphics && !everyRow) {
    for (std::size_t a = 0; a < recoloured.size(); ++a) {
      recoloured[a] = table[a] != shownTable_[a];
      anyRecoloured = anyRecoloured || recoloured[a];
    }
  }
  const std::pair<int, int> preeditRows = PreeditRows();
  auto within = [](int y, std::pair<int, int> rows) { return y >= rows.first && y <= rows.second; };

  SharpScaler::ChangedSpans changed{};
  bool any = false;
  for (int y = 0; y < kScreenHeight; ++y) {
    SharpScaler::Span& span = changed[static_cast<std::size_t>(y)];
    const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth;
    if (everyRow || (preeditChanged_ && (within(y, preeditRows) || within(y, preeditRowsShown_)))) {
      span = {0, kScreenWidth - 1};
    } else if (graphics) {
      // Only a row written to since can differ.
      if (shown_->rowWrites[static_cast<std::size_t>(y)] !=
          display.rowWrites[static_cast<std::size_t>(y)]) {
        span = DifferingBytes(shown_->pixels.data() + at, display.pixels.data() + at, kScreenWidth);
      }
      if (anyRecoloured) {
        const std::uint8_t* row = display.pixels.data() + at;
        int first = 0;
        while (first < kScreenWidth && !recoloured[row[first] & 15]) ++first;
        int last = kScreenWidth - 1;
        while (last > first && !recoloured[row[last] & 15]) --last;
        if (first < kScreenWidth) span.Add(first, last);
      }
    } else {
      // A text row is 14 page rows of the same 80 cells.
      const std::size_t cells = static_cast<std::size_t>(y / kCellHeight) * kTextColumns;
      const SharpScaler::Span columns =
          DifferingBytes(shown_->text.characters.data() + cells,
                         display.text.characters.data() + cells, kTextColumns);
      if (!columns.empty()) {
        span.Add(columns.first * kCellWidth, columns.last * kCellWidth + kCellWidth - 1);
      }
    }
    any = any || !span.empty();
  }
  // What is shown from now on: the rows that changed and the rest of the state.
  if (everyRow) {
    if (!shown_) shown_ = std::make_unique<DisplayState>();
    *shown_ = display;
  } else {
    for (int y = 0; y < kScreenHeight; ++y) {
      if (changed[static_cast<std::size_t>(y)].empty()) continue;
      const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth;
      std::memcpy(shown_->pixels.data() + at, display.pixels.data() + at, kScreenWidth);
    }
    shown_->palette = display.palette;
    shown_->foreground = display.foreground;
    shown_->row = display.row;
    shown_->column = display.column;
    shown_->pixelCoordinates = display.pixelCoordinates;
    shown_->text = display.text;
    shown_->rowWrites = display.rowWrites;
  }
  shownTable_ = table;
  preeditChanged_ = false;
  preeditRowsShown_ = preeditRows;
  // A black window need not be sent a page that shows black (the graphics mode just opened).
  if (!any || (blank_ && preeditRows.first > preeditRows.second &&
               ShowsBlack(display, table, PackRgb({0, 0, 0}, packing_)))) {
    return false;
  }
  blank_ = false;
  Send(changed);
  if (blackByWindowSystem_) {
    // From now on the window shows what was sent, as SDL leaves it.
    PaintNoBackground(window());
    blackByWindowSystem_ = false;
  }
  return true;
}

void SdlVideo::ShowBlank() {
  shown_ = std::make_unique<DisplayState>();  // text mode, nothing written: black
  shownTable_ = ArgbTableFromPalette(shown_->palette, packing_);
  blank_ = true;
  Clear();
}

double SdlVideo::RefreshSeconds() const {
  SDL_DisplayMode mode{};
  const int index = SDL_GetWindowDisplayIndex(window());
  if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0 || mode.refresh_rate <= 0) return 0;
  return 1.0 / mode.refresh_rate;
}

void SdlVideo::ConvertRow(int row, int first, int last, std::uint32_t* out) const {
  if (!shown_) return;
  const DisplayState& display = *shown_;
  if (display.mode == DisplayMode::Graphics) {
    const std::uint8_t* source = display.pixels.data() + std::ptrdiff_t{row} * kScreenWidth;
    for (int x = first; x <= last; ++x) out[x] = shownTable_[source[x]];
  } else {
    DrawTextRow(display, row, out, packing_);
  }
  const std::pair<int, int> rows = PreeditRows();
  if (row >= rows.first && row <= rows.second) {
    const bool graphics = display.mode == DisplayMode::Graphics;
    const std::uint32_t foreground =
        graphics ? shownTable_[display.foreground & 15] : PackRgb({0xAA, 0xAA, 0xAA}, packing_);
    const std::uint32_t background = graphics ? shownTable_[0] : PackRgb({0, 0, 0}, packing_);
    DrawPreedit(row, foreground, background, out);
  }
}

SharpScaler::RowSource SdlVideo::RowSource() const {
  return [this](int row, int first, int last, std::uint32_t* out) {
    ConvertRow(row, first, last, out);
  };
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
