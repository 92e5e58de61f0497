// peklar-report on a record of 200 sessions: the group report with the workbook, and the whole
// command (200 participant reports as well). The record is made by the program's own row
// builder (bench/SyntheticRecord.h), so every run reads the same file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/SyntheticRecord.h"
#include "platform/virtual/ScratchDirectory.h"
#include "platform/virtual/VirtualHost.h"
#include "tools/report/ReportCommand.h"

namespace {

using namespace peklar;

std::string RecordOf(int sessions) {
  ScopedVirtualHost host;
  std::ostringstream csv;
  WriteSyntheticRecord(sessions, csv);
  return csv.str();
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
