// peklar-report on a record of 200 sessions: the group report with the workbook, and the whole
// command (200 participant reports as well). The record is made by the program's own row
// builder, with answers and times drawn from a fixed generator, so every run reads the same file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "administration/TestState.h"
#include "platform/virtual/ScratchDirectory.h"
#include "platform/virtual/VirtualHost.h"
#include "registration/Participant.h"
#include "scoring/Norms.h"
#include "scoring/ResultsRecord.h"
#include "tools/report/ReportCommand.h"

namespace {

using namespace peklar;

std::string RecordOf(int sessions) {
  ScopedVirtualHost host;
  std::mt19937 random(17);
  std::string csv = ResultsRecordHeader();
  for (int s = 0; s < sessions; ++s) {
    Participant who{"P" + std::to_string(s),         "1980-01-01", 16, 0, 0, 16.0f,
                    s % 2 ? Sex::Male : Sex::Female, 1 + s % 6};
    TestOutcome test;
    const int ability = static_cast<int>(random() % 10);
    for (int n = 1; n <= kItemsPerTest; ++n) {
      ItemRecord& item = test.items[static_cast<std::size_t>(n)];
      item.item = static_cast<std::int16_t>(12 * ((n - 1) / 3) + 1 + random() % 12);
      item.answerPosition = static_cast<std::int16_t>(1 + random() % 6);
      const bool right = static_cast<int>(random() % 15) < ability + 15 - n;
      item.choice =
          right ? item.answerPosition : static_cast<std::int16_t>(item.answerPosition % 6 + 1);
      item.seconds = 2 + static_cast<double>(random() % 3000) / 100;
      test.correctCount = static_cast<std::int16_t>(test.correctCount + (right ? 1 : 0));
    }
    TestScore score;
    score.rawScore = static_cast<std::int16_t>(4 * test.correctCount);
    score.normsRead = true;
    score.percentile = 50;
    score.iq = 99;
    score.band = 3;
    RecordContext context{"00000000-0000-4000-8000-" + std::to_string(100000000000 + s), "1.0.0",
                          "bench", NormsIdentityOf("PERCENT.DAT", "x")};
    csv += ResultsRecordRow(who, test, score, context);
  }
  return csv;
}

void BM_GroupReportAndWorkbookOf200(benchmark::State& state) {
  ScratchDirectory scratch;
  const std::filesystem::path record = scratch.path() / "RESULTS.CSV";
  std::ofstream(record, std::ios::binary) << RecordOf(200);
  for (auto _ : state) {
    std::ostringstream out, err;
    if (report::RunReport(
            {"--group", "--workbook", "--out", (scratch.path() / "out").string(), record.string()},
            out, err) != 0) {
      state.SkipWithError(err.str().c_str());
    }
  }
}
BENCHMARK(BM_GroupReportAndWorkbookOf200)->Unit(benchmark::kMillisecond);

void BM_WholeCommandOf200(benchmark::State& state) {
  ScratchDirectory scratch;
  const std::filesystem::path record = scratch.path() / "RESULTS.CSV";
  std::ofstream(record, std::ios::binary) << RecordOf(200);
  for (auto _ : state) {
    std::ostringstream out, err;
    if (report::RunReport({"--out", (scratch.path() / "out").string(), record.string()}, out,
                          err) != 0) {
      state.SkipWithError(err.str().c_str());
    }
  }
}
BENCHMARK(BM_WholeCommandOf200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
