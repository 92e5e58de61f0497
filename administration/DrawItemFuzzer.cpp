// libFuzzer target: any bytes as a figure file must draw without faults. The first byte picks the
// item (one of each layout's edges) and whether the screen shows the item's own layout; the rest
// is the file. DrawItem must return an answer position of its table, leave no file open and
// raise no failure.
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "administration/DrawItem.h"
#include "administration/FigureFile.h"
#include "administration/TestScreen.h"
#include "administration/TestState.h"
#include "core/Failure.h"
#include "platform/Display.h"
#include "platform/NumberedFiles.h"
#include "platform/virtual/RunDirectoryTestSupport.h"
#include "platform/virtual/VirtualHost.h"

namespace {

constexpr std::array<int, 6> kItems = {1, 12, 24, 25, 48, 60};

// One host and one run directory for the whole session; virtual time never runs out.
void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  static const peklar::testing::ScopedRunDirectory run;
  peklar::VirtualHost::Options options;
  options.maxSeconds = std::numeric_limits<double>::infinity();
  static peklar::ScopedVirtualHost host(options);
  peklar::SetFailureMode(peklar::FailureMode::ErrorPage);
  peklar::OpenGraphicsMode();
  peklar::SetPixelCoordinates();
  peklar::DrawTestScreen();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Beyond the record cap the rest of a file is never read.
  if (size < 1 || size > 3 * peklar::kMaxFigureRecords + 3) return 0;
  SetUpOnce();
  const int item = kItems[data[0] % kItems.size()];
  const bool ownLayout = (data[0] / kItems.size()) % 2 == 0;
  peklar::optionLayout =
      (item < 25) == ownLayout ? peklar::OptionLayout::Six : peklar::OptionLayout::Eight;
  const std::string name = peklar::FigureFileName(item);
  {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  peklar::DrawOptionFrames();
  const int answer = peklar::DrawItem(item);
  if (answer < 0 || answer > peklar::SlotCount(item)) __builtin_trap();
  if (size == 1 && answer != 0) __builtin_trap();  // an empty file gives no answer
  if (peklar::FreeFile() != 1) __builtin_trap();
  std::filesystem::remove(name);
  return 0;
}
