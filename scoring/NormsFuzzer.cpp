// Arbitrary bytes as the norms file, then the score conversion for a few ages and scores.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Failure.h"
#include "platform/virtual/RunDirectoryTestSupport.h"
#include "scoring/Norms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace peklar;
  // A directory of its own for the norms file, removed when the fuzzer ends.
  static const peklar::testing::ScopedRunDirectory directory;
  SetFailureMode(FailureMode::SkipFailures);
  std::ofstream(kNormsFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // The first, a middle and the last line; scores inside and far outside 0-60.
  for (float age : {5.75f, 12.34f, 75.0f}) {
    for (std::int16_t score : {0, 31, 32767, -32768}) PercentileFromScore(score, age);
    const TestScore result = ScoreTest(15, age);
    if (result.shownPercentile > 100 || result.band < 0 || result.band > 6) std::abort();
    if (result.iq != IqFromPercentile(result.percentile)) std::abort();
    if (result.percentile != PercentileFromScore(result.rawScore, age)) std::abort();
  }
  return 0;
}
