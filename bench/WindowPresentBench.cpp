// A whole present in a real window: the page compared with the one shown, converted through the
// palette into the streaming texture, enlarged, scaled into the 4:3 picture and presented by
// SDL's renderer (SdlVideo::Show), beside the look at an unchanged page (the comparison alone,
// what a polling screen costs every 16 ms). Needs a display: bench/measure-present.sh runs it
// under Xvfb, where SDL's OpenGL renderer draws with Mesa's software rasteriser. The rasteriser
// works on threads of its own, so processor time is the whole process's.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Display.h"
#include "platform/sdl/SdlVideo.h"

namespace {

using namespace peklar;

constexpr std::size_t kFramePixels = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;

std::unique_ptr<DisplayState> BusyPage(int shift) {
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
      video = SdlVideo::Open(why);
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

// Two pages in turn, so that every Show has a new picture to present.
void BM_WindowPresentChanged(benchmark::State& state) {
  std::string whyNot;
  SdlVideo* video = Window(whyNot);
  if (video == nullptr) {
    state.SkipWithError(whyNot.c_str());
    return;
  }
  auto a = BusyPage(0);
  auto b = BusyPage(1);
  bool flip = false;
  for (auto _ : state) {
    bool shown = video->Show(flip ? *a : *b);
    benchmark::DoNotOptimize(shown);
    flip = !flip;
    Pump();
  }
}
BENCHMARK(BM_WindowPresentChanged)->MeasureProcessCPUTime()->UseRealTime();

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

BENCHMARK_MAIN();
