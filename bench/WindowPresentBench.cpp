// A whole present in a real window (SdlVideo::Show) on one of its two paths, chosen with
// --video=surface or --video=renderer (the default: the window's own choice):
// - a changed page: compared, converted, scaled and sent whole;
// - one changed text row: a line of 20 characters printed anew, as a screen's clock line or a
//   line entry changes it (14 of the page's 350 rows);
// - an unchanged page: the comparison alone, what a polling screen costs at every look.
// Needs a display: bench/measure-present.sh runs it under Xvfb. On the renderer path SDL's
// OpenGL renderer draws with Mesa's software rasteriser there, on threads of its own, so
// processor time is the whole process's.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/DisplayState.h"
#include "platform/sdl/SdlVideo.h"

namespace {

using namespace peklar;

constexpr std::size_t kFramePixels = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;

SdlVideo::Path videoPath = SdlVideo::Path::Automatic;

std::unique_ptr<DisplayState> BusyPage(std::size_t shift) {
  auto display = std::make_unique<DisplayState>();
  display->mode = DisplayMode::Graphics;
  display->palette = kDefaultPalette;
  for (std::size_t i = 0; i < kFramePixels; ++i) {
    display->pixels[i] = static_cast<std::uint8_t>((i / 7 + i / 640 + shift) % 16);
  }
  return display;
}

// The window, opened once for all the benchmarks of the run.
SdlVideo* Window(std::string& whyNot) {
  static std::unique_ptr<SdlVideo> video;
  static std::string why;
  static bool tried = false;
  if (!tried) {
    tried = true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      why = std::string("no display: ") + SDL_GetError();
    } else {
      video = SdlVideo::Open(videoPath, why);
    }
  }
  whyNot = why;
  return video.get();
}

void Pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
  }
}

// Shows the two pages in turn, so that every Show has a new picture to present.
void PresentInTurn(benchmark::State& state, SdlVideo& video, const DisplayState& a,
                   const DisplayState& b) {
  video.Show(a);
  bool flip = false;
  for (auto _ : state) {
    bool shown = video.Show(flip ? a : b);
    benchmark::DoNotOptimize(shown);
    flip = !flip;
    Pump();
  }
}

void BM_WindowPresentChanged(benchmark::State& state) {
  std::string whyNot;
  SdlVideo* video = Window(whyNot);
  if (video == nullptr) {
    state.SkipWithError(whyNot.c_str());
    return;
  }
  auto b = BusyPage(1);
  TouchRows(*b, 0, kScreenHeight - 1);  // every row written to since the first page
  PresentInTurn(state, *video, *BusyPage(0), *b);
}
BENCHMARK(BM_WindowPresentChanged)->MeasureProcessCPUTime()->UseRealTime();

// One text row of the page (row 24, where the test screen keeps its clock line) changes: 20
// characters of another shape, in the foreground colour on black.
void BM_WindowPresentTextRow(benchmark::State& state) {
  std::string whyNot;
  SdlVideo* video = Window(whyNot);
  if (video == nullptr) {
    state.SkipWithError(whyNot.c_str());
    return;
  }
  auto a = BusyPage(0);
  auto b = std::make_unique<DisplayState>(*a);
  constexpr int kTop = (24 - 1) * kCellHeight;
  for (int y = kTop; y < kTop + kCellHeight; ++y) {
    for (int x = 51 * kCellWidth; x < 71 * kCellWidth; ++x) {
      const std::size_t i =
          static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x);
      a->pixels[i] = ((x + y) % 3 == 0) ? 11 : 0;
      b->pixels[i] = ((x * y) % 5 == 0) ? 11 : 0;
    }
  }
  TouchRows(*b, kTop, kTop + kCellHeight - 1);  // the row written to since the first page
  PresentInTurn(state, *video, *a, *b);
}
BENCHMARK(BM_WindowPresentTextRow)->MeasureProcessCPUTime()->UseRealTime();

// The same page again: Show compares it with the one shown and does nothing more.
void BM_WindowLookUnchanged(benchmark::State& state) {
  std::string whyNot;
  SdlVideo* video = Window(whyNot);
  if (video == nullptr) {
    state.SkipWithError(whyNot.c_str());
    return;
  }
  auto a = BusyPage(0);
  video->Show(*a);
  for (auto _ : state) {
    bool shown = video->Show(*a);
    benchmark::DoNotOptimize(shown);
  }
}
BENCHMARK(BM_WindowLookUnchanged)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // --video=surface or --video=renderer picks the path; the rest goes to Google Benchmark.
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--video=surface") {
      videoPath = SdlVideo::Path::Surface;
    } else if (arg == "--video=renderer") {
      videoPath = SdlVideo::Path::Renderer;
    } else {
      rest.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
