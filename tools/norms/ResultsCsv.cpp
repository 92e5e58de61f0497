/*
 * Turns a CSV of collected ages and scores into a norms file. RunNormsFromResults looks at the
 * first row: the program's own record is streamed through ReadRecordResults, while another CSV is
 * loaded whole and goes through ReadResults, which finds its columns from the header if it has
 * one. Both yield ages in years with raw scores on the 0-60 scale. The tool then groups the scores
 * by norms line, estimates the anchors of each age group, and writes the output only when every
 * group has enough results. Bad input surfaces as CsvError, which the tool turns into a message
 * and exit status 1.
 */
#include "tools/norms/ResultsCsv.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "administration/TestState.h"
#include "scoring/Norms.h"
#include "tools/norms/AgeGroups.h"
#include "tools/record/Csv.h"
#include "tools/record/ResultsFile.h"
#include "tools/record/SessionSet.h"

namespace peklar::norms {

namespace {

constexpr int kFullScale = 60;
constexpr int kTestItems = kItemsPerTest;
constexpr double kOldestAge = 150;

using Record = record::CsvRow;

std::string Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// Lower case, with runs of blanks and underscores as one blank: "Decimal_Age" is "decimal age".
std::string ColumnName(const std::string& field) {
  std::string name;
  for (char c : Trimmed(field)) {
    const bool gap = c == ' ' || c == '_' || c == '\t';
    if (gap) {
      if (!name.empty() && name.back() != ' ') name += ' ';
    } else {
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return name;
}

std::optional<double> Number(const std::string& field) {
  std::string text = Trimmed(field);
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  double value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole field must be used up, so "12 years" is refused; from_chars also parses "inf" and
  // "nan", which the finiteness test keeps out.
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

struct Columns {
  std::size_t age = 0;
  std::size_t score = 1;
  int outOf = kFullScale;
};

// The columns a header names; nothing when the first record is a result, not a header.
std::optional<Columns> HeaderColumns(const Record& first, std::optional<int> outOf) {
  // A file without a header begins with a result: an age and a score.
  if (first.size() >= 2 && Number(first[0]) && Number(first[1])) return std::nullopt;
  std::optional<std::size_t> age, raw, correct;
  for (std::size_t c = 0; c < first.size(); ++c) {
    const std::string name = ColumnName(first[c]);
    // "decimal age" wins wherever it stands: after "age" it replaces that column, and before it
    // the test on age keeps the later "age" from taking over.
    if (name == "decimal age" || (name == "age" && !age)) age = c;
    if (name == "raw score") raw = c;
    if (name == "number correct" || name == "correct count" || name == "correct") correct = c;
  }
  if (!age || (!raw && !correct)) {
    throw CsvError(
        "line 1: the header names no \"decimal age\" (or \"age\") column and no \"raw score\" "
        "or \"number correct\" column");
  }
  // A raw score column is preferred to a count of correct answers and is read out of 60 whatever
  // the caller's outOf says.
  if (raw) return Columns{*age, *raw, kFullScale};
  return Columns{*age, *correct, outOf.value_or(kTestItems)};
}

// A stream over bytes held elsewhere.
struct ViewBuffer : std::streambuf {
  explicit ViewBuffer(std::string_view text) {
    char* begin = const_cast<char*>(text.data());
    setg(begin, begin, begin + text.size());
  }
};

// The program's own record, of either version: its rows are read by their version, whatever
// header the file began with.
bool IsResultsRecord(const Record& first) {
  // The first field alone does not settle it: a plain result "2,40" also begins with a version
  // number, so a row without a header must have the full width of that version too.
  const int version = record::VersionOfRow(first);
  return record::IsHeaderRow(first) ||
         (version >= 2 && first.size() == record::ColumnsOfVersion(version).size());
}

// Whether the stream's first row is one of the program's record; the stream is left at its start.
bool BeginsAsResultsRecord(std::istream& in) {
  std::string start(64 * 1024, '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  start.resize(static_cast<std::size_t>(in.gcount()));
  // A file shorter than the block leaves the end and fail flags set, and seekg would then do
  // nothing; the rewind itself needs a seekable input.
  in.clear();
  in.seekg(0);
  ViewBuffer buffer(start);
  std::istream head(&buffer);
  record::CsvReader reader(head, record::kRecordLimits);
  record::CsvLine first;
  return reader.Next(first) && IsResultsRecord(first.fields);
}

std::vector<Result> FromResultsRecord(std::string_view csv) {
  ViewBuffer buffer(csv);
  std::istream in(&buffer);
  std::ostringstream notes;
  return ReadRecordResults(in, notes);
}

}  // namespace

std::vector<Result> ReadRecordResults(std::istream& in, std::ostream& notes) {
  record::RecordReader reader(in);
  record::RecordRow row;
  record::SessionSet seen;
  std::vector<Result> results;
  std::size_t notCompleted = 0;
  while (reader.Next(row)) {
    // Norms are built from every result or from none: a row that is no result stops the tool.
    if (row.kind == record::RecordRow::Kind::Skipped) throw CsvError(row.why);
    if (row.kind != record::RecordRow::Kind::Session) continue;
    // A session that stands twice (a record merged into itself) counts once.
    if (const auto first = seen.Insert(record::KeyOf(row), {0, row.line})) {
      notes << "line " << row.line << ": session " << row.session.Key()
            << " is the session of line " << first->line << " again: counted once\n";
      continue;
    }
    // Norms rest on completed tests only: an abandoned or interrupted one has no score.
    if (!row.session.Completed()) {
      // Repeats were passed over above, so an uncompleted session that stands twice adds one here.
      ++notCompleted;
      continue;
    }
    // CheckStatus refuses a completed row without a raw score, and such a row has already thrown
    // as Skipped, so the optional holds a value.
    results.push_back({row.session.decimalAge, *row.session.rawScore});
  }
  if (notCompleted > 0) {
    notes << notCompleted << " tests not completed (abandoned or interrupted) left out\n";
  }
  return results;
}

std::vector<Result> ReadResults(std::string_view csv, std::optional<int> outOf) {
  if (outOf && *outOf != kFullScale && *outOf != kTestItems) {
    throw CsvError("the score is out of 60 or out of 15");
  }
  std::vector<std::pair<int, Record>> records;
  try {
    records = record::CsvRows(csv);
  } catch (const record::CsvError& error) {
    // RunNormsFromResults catches the CsvError of this namespace only, so the record reader's type
    // of the same name is converted.
    throw CsvError(error.what());
  }
  if (records.empty()) return {};
  if (IsResultsRecord(records.front().second)) return FromResultsRecord(csv);
  std::optional<Columns> header = HeaderColumns(records.front().second, outOf);
  const Columns columns = header.value_or(Columns{0, 1, outOf.value_or(kFullScale)});
  std::vector<Result> results;
  for (std::size_t r = header ? 1 : 0; r < records.size(); ++r) {
    const auto& [line, record] = records[r];
    const std::string where = "line " + std::to_string(line) + ": ";
    if (record.size() <= std::max(columns.age, columns.score)) {
      throw CsvError(where + "too few fields");
    }
    const std::optional<double> age = Number(record[columns.age]);
    const std::optional<double> score = Number(record[columns.score]);
    if (!age || *age < 0 || *age >= kOldestAge) {
      throw CsvError(where + "the age \"" + record[columns.age] + "\" is not an age in years");
    }
    if (!score || *score < 0 || *score > columns.outOf || *score != std::floor(*score)) {
      throw CsvError(where + "the score \"" + record[columns.score] +
                     "\" is not a whole number from 0 to " + std::to_string(columns.outOf));
    }
    // The factor is a whole number because outOf is 15 or 60: 11 right out of 15 becomes 11 * 4 =
    // 44, and a score out of 60 is kept.
    results.push_back({*age, static_cast<int>(*score) * (kFullScale / columns.outOf)});
  }
  return results;
}

int EmpiricalPercentile(std::vector<int> scores, int percentile) {
  if (scores.empty()) throw std::invalid_argument("no scores");
  std::sort(scores.begin(), scores.end());
  // The rank counts from 0. With 20 scores and percentile 5 it is 19 * 5 / 100 = 0.95, so lowest
  // scores of 10 and 14 give 10 + 0.95 * 4 = 13.8, which rounds to 14.
  const double rank = (static_cast<double>(scores.size()) - 1) * percentile / 100.0;
  const std::size_t below = static_cast<std::size_t>(std::floor(rank));
  // At the 100th percentile, or with a single score, the rank is the last index and there is no
  // score above it.
  const std::size_t above = std::min(below + 1, scores.size() - 1);
  const double value =
      scores[below] + (rank - static_cast<double>(below)) * (scores[above] - scores[below]);
  // To the nearest whole score, halves to the even one.
  double rounded = std::floor(value);
  const double rest = value - rounded;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(rounded, 2.0) != 0)) rounded += 1;
  return static_cast<int>(rounded);
}

Anchors EmpiricalAnchors(const std::vector<int>& scores) {
  Anchors anchors{};
  for (std::size_t k = 0; k < anchors.size(); ++k) {
    anchors[k] = EmpiricalPercentile(scores, kPercentiles[k]);
  }
  return anchors;
}

int RunNormsFromResults(const std::vector<std::string>& args, std::ostream& err) {
  std::vector<std::string> paths;
  std::optional<int> outOf;
  for (std::size_t a = 0; a < args.size(); ++a) {
    if (args[a] == "--out-of" && a + 1 < args.size()) {
      // -1 marks a value other than 15 or 60 and leads to the usage message below. A trailing
      // --out-of without a value is taken as a path instead.
      outOf = args[a + 1] == "15" ? kTestItems : args[a + 1] == "60" ? kFullScale : -1;
      ++a;
    } else {
      paths.push_back(args[a]);
    }
  }
  if (paths.size() != 2 || outOf == -1) {
    err << "usage: peklar-norms-from-results RESULTS.csv OUTPUT [--out-of 15|60]\n";
    return 2;
  }
  std::ifstream in(paths[0], std::ios::binary);
  if (!in) {
    err << "cannot read " << paths[0] << "\n";
    return 1;
  }
  std::vector<Result> results;
  try {
    // The program's record, of any size, is read row by row; another CSV is read whole.
    if (BeginsAsResultsRecord(in)) {
      std::ostringstream notes;
      results = ReadRecordResults(in, notes);
      std::istringstream lines(notes.str());
      for (std::string line; std::getline(lines, line);) err << paths[0] << ": " << line << "\n";
    } else {
      const std::string csv{std::istreambuf_iterator<char>(in), {}};
      results = ReadResults(csv, outOf);
    }
  } catch (const CsvError& error) {
    err << paths[0] << ": " << error.what() << "\n";
    return 1;
  }
  // Each result goes to the line the program would read for its age, taken to hundredths as
  // the registration form stores it.
  std::map<int, std::vector<int>> byLine;
  for (const Result& result : results) {
    // Hundredths are rounded half up, so 10.996 becomes 11.00; doing this before NormsRow matters
    // where an age lies close to a group's boundary.
    const float age = static_cast<float>(std::floor(result.age * 100 + 0.5) / 100);
    byLine[NormsRow(age)].push_back(result.rawScore);
  }
  std::string thin;
  std::vector<Anchors> anchors;
  for (const AgeGroup& group : AgeGroups()) {
    // Indexing adds an empty list for a line without results, so such a group is reported with a
    // count of 0.
    const std::vector<int>& scores = byLine[group.line];
    if (scores.size() < kMinimumPerGroup) {
      thin += "\n  line " + std::to_string(group.line) + " (ages " + group.label +
              "): " + std::to_string(scores.size());
      continue;
    }
    anchors.push_back(EmpiricalAnchors(scores));
    if (!Rising(anchors.back())) {
      err << "note: the anchors of ages " << group.label
          << " do not rise strictly; the percentile stays flat across equal anchors\n";
    }
  }
  // Groups that were too small added no anchors, so the list is incomplete here; returning before
  // the output is opened also leaves an existing file as it was.
  if (!thin.empty()) {
    err << "too few results to estimate the anchors (at least " << kMinimumPerGroup
        << " per age group); results in the groups that have too few:" << thin << "\n";
    return 1;
  }
  std::ofstream out(paths[1], std::ios::binary);
  out << NormsFileText(
      "PEKLAR norms from " + std::to_string(results.size()) + " collected results (tools/norms)",
      anchors);
  // Closing flushes the buffer, so a write that fails only then still shows in the state tested
  // next.
  out.close();
  if (!out) {
    err << "cannot write " << paths[1] << "\n";
    return 1;
  }
  return 0;
}

}  // namespace peklar::norms
