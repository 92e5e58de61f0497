// The part of a present that is ours: the 640 x 350 attribute page through the 16-entry palette
// into the ARGB buffer of the streaming texture; beside it the floor, a plain copy of a frame of
// the same size. SDL's own upload, scaling and presenting are not measured here.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/DisplayState.h"
#include "platform/sdl/FramePicture.h"

namespace {

using namespace peklar;

constexpr std::size_t kFramePixels = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;
constexpr std::int64_t kFrameBytes = kFramePixels * sizeof(std::uint32_t);  // of the texture

// A busy page: every attribute, in runs of different lengths.
std::unique_ptr<DisplayState> BusyPage() {
  auto display = std::make_unique<DisplayState>();
  display->mode = DisplayMode::Graphics;
  display->palette = kDefaultPalette;
  for (std::size_t i = 0; i < kFramePixels; ++i) {
    display->pixels[i] = static_cast<std::uint8_t>((i / 7 + i / 640) % 16);
  }
  return display;
}

void BM_PageThroughPalette(benchmark::State& state) {
  auto display = BusyPage();
  std::vector<std::uint32_t> texture(kFramePixels);
  for (auto _ : state) {
    DrawGraphicsPicture(*display, texture, kScreenWidth);
    benchmark::DoNotOptimize(texture.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kFrameBytes);
}
BENCHMARK(BM_PageThroughPalette);

void BM_TextScreen(benchmark::State& state) {
  auto display = std::make_unique<DisplayState>();
  for (std::size_t i = 0; i < display->text.characters.size(); ++i) {
    display->text.characters[i] = static_cast<std::uint8_t>(' ' + i % 95);
  }
  std::vector<std::uint32_t> texture(kFramePixels);
  for (auto _ : state) {
    DrawTextPicture(*display, texture, kScreenWidth);
    benchmark::DoNotOptimize(texture.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kFrameBytes);
}
BENCHMARK(BM_TextScreen);

void BM_CopyFrameFloor(benchmark::State& state) {
  std::vector<std::uint32_t> frame(kFramePixels, 0xFF123456);
  std::vector<std::uint32_t> texture(kFramePixels);
  for (auto _ : state) {
    std::memcpy(texture.data(), frame.data(), kFramePixels * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(texture.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kFrameBytes);
}
BENCHMARK(BM_CopyFrameFloor);

}  // namespace

BENCHMARK_MAIN();
