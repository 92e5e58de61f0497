#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/norms/NormsFileText.h"

// Collected results as CSV, and the empirical anchors of an age group.
//
// Accepted: two columns without a header, the age in years and the score (out of 60 unless
// told otherwise); or a header row naming the columns, in any order among others: the age as
// "decimal age" or "age", the score as "raw score" (out of 60) or as "number correct",
// "correct count" or "correct" (the correct answers of a test, out of 15 unless told
// otherwise). Fields may be quoted; blank lines and lines starting with "#" are passed over.
namespace peklar::norms {

struct Result {
  double age;    // years
  int rawScore;  // 0-60
};

struct CsvError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// `outOf`: what the score column counts, 15 or 60, when the caller says. Throws CsvError,
// naming the line, for anything that is not a result.
std::vector<Result> ReadResults(std::string_view csv, std::optional<int> outOf);

// The completed tests of the program's results record, read row by row (a record of any size).
// Tests not completed are left out, and a session that stands twice counts once; `notes` says so,
// a line each. Throws CsvError, naming the line, for a row that is no result.
std::vector<Result> ReadRecordResults(std::istream& in, std::ostream& notes);

// The p-th percentile of a sample: linear interpolation between the order statistics at rank
// 1 + (n - 1) p / 100, rounded to a whole raw score with halves to even.
int EmpiricalPercentile(std::vector<int> scores, int percentile);
Anchors EmpiricalAnchors(const std::vector<int>& scores);

// Results needed in every age group before its seven anchors are estimated: with 20 the 5th
// and 95th percentiles fall between the two lowest and the two highest results instead of on
// a single extreme one.
constexpr std::size_t kMinimumPerGroup = 20;

// The whole tool: peklar-norms-from-results RESULTS.csv OUTPUT [--out-of 15|60].
// Returns the exit status; messages go to `err`.
int RunNormsFromResults(const std::vector<std::string>& args, std::ostream& err);

}  // namespace peklar::norms
