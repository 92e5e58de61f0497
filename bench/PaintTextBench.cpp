// PaintText of one 20-character 1 x 1 line on the virtual host (the store opened and closed in
// the call, the glyphs put by XOR), against the floor: the open, read and close system calls
// alone for the same index and bitmap records. The virtual host adds the drawing cost to virtual
// time, so the figures are the real work of the painter.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Failure.h"
#include "platform/Display.h"
#include "platform/Gb2312.h"
#include "platform/TextOutput.h"
#include "platform/virtual/RunDirectoryTestSupport.h"
#include "platform/virtual/VirtualHost.h"
#include "text/GlyphStoreFormat.h"
#include "text/PaintText.h"

namespace peklar {
namespace {

// 20 GB2312 characters, as a results or form line holds them.
const std::string kLine = Gb("你的智商成绩为在总共道题的测试中你对了题");

// A copy of the built store in a run directory of its own, the current one while it lives.
class StoreDirectory {
 public:
  StoreDirectory() { run_.Copy(PEKLAR_DATA_DIR, {kGlyphIndexFile, kGlyphBitmapFile}); }

 private:
  testing::ScopedRunDirectory run_;
};

void BM_PaintTextLine(benchmark::State& state) {
  StoreDirectory directory;
  ScopedVirtualHost host;
  SetFailureMode(FailureMode::ErrorPage);
  OpenGraphicsMode();
  SetPixelCoordinates();
  textAttr = 1511;
  for (auto _ : state) {
    Locate(10, 21);
    PaintText(kLine);
  }
  benchmark::DoNotOptimize(CurrentDisplay().pixels.data());
  state.SetItemsProcessed(state.iterations() * 20);
  SetFailureMode(FailureMode::AdapterPage);
}
BENCHMARK(BM_PaintTextLine);

// The floor: open both files, read each character's index record and then its bitmap record,
// close both; what any painter of this store has to ask of the system.
void BM_StoreReadsOnly(benchmark::State& state) {
  StoreDirectory directory;
  for (auto _ : state) {
    const int index = open(kGlyphIndexFile, O_RDWR);
    const int bitmaps = open(kGlyphBitmapFile, O_RDWR);
    unsigned char entry[2];
    unsigned char glyph[kBitmapRecordLength];
    for (std::size_t i = 0; i + 1 < kLine.size(); i += 2) {
      const long k = GlyphRecordNumber(kLine[i] & 0xFF, kLine[i + 1] & 0xFF);
      // A short read leaves the buffers as they were; only the time of the reads is measured.
      if (pread(index, entry, sizeof entry, (k - 1) * kIndexRecordLength) < 0)
        entry[0] = entry[1] = 0;
      const long e = entry[0] | entry[1] << 8;
      if (pread(bitmaps, glyph, sizeof glyph, (e - 1) * kBitmapRecordLength) < 0) glyph[0] = 0;
      benchmark::DoNotOptimize(glyph);
    }
    close(bitmaps);
    close(index);
  }
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_StoreReadsOnly);

}  // namespace
}  // namespace peklar

BENCHMARK_MAIN();
