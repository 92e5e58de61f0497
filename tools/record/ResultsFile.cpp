#include "tools/record/ResultsFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <regex>
#include <stdexcept>
#include <utility>

#include "tools/record/Csv.h"

namespace peklar::record {

namespace {

// A row that is no result; the message says why.
struct BadRow : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::vector<std::string> MakeColumns(int version) {
  std::vector<std::string> columns;
  if (version == 2) {
    columns = {"record version",
               "date",
               "time",
               "session id",
               "program version",
               "host name",
               "name",
               "sex",
               "education",
               "birth date",
               "age years",
               "age months",
               "age days",
               "decimal age",
               "number correct",
               "raw score",
               "percentile",
               "iq",
               "band",
               "norms file",
               "norms sha256",
               "norms illustrative",
               "elapsed seconds"};
    for (int n = 1; n <= kPositions; ++n) {
      for (const char* c : {"item", "correct option", "chosen option", "right", "seconds"}) {
        columns.push_back("position " + std::to_string(n) + " " + c);
      }
    }
  } else {
    columns = {"date",       "time",     "name",        "birth date",     "age years",
               "age months", "age days", "decimal age", "number correct", "raw score",
               "percentile", "iq",       "band",        "elapsed seconds"};
    for (int n = 1; n <= kPositions; ++n) {
      for (const char* c : {"item", "answer", "choice", "seconds"}) {
        columns.push_back(std::string(c) + " " + std::to_string(n));
      }
    }
  }
  return columns;
}

// The fields of one row by column name.
class Fields {
 public:
  // A version 2 row has a leading apostrophe in front of every text that began with a formula
  // character or an apostrophe; it is taken off here, so that the texts are as the program
  // stored them. Version 1 rows were written as they were.
  Fields(CsvRow row, const std::vector<std::string>& columns, int version)
      : row_(std::move(row)), columns_(columns) {
    if (version != 2) return;
    for (std::string& text : row_) {
      if (!text.empty() && text.front() == '\'') text.erase(0, 1);
    }
  }

  const std::string& Text(std::string_view column) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (columns_[i] == column) return row_[i];
    }
    throw std::logic_error("no column " + std::string(column));
  }

  int Whole(std::string_view column, int lowest, int highest) const {
    const std::string& text = Text(column);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        value < lowest || value > highest) {
      throw BadRow(std::string(column) + " is \"" + text + "\", not a whole number from " +
                   std::to_string(lowest) + " to " + std::to_string(highest));
    }
    return value;
  }

  std::optional<int> WholeOrEmpty(std::string_view column, int lowest, int highest) const {
    if (Text(column).empty()) return std::nullopt;
    return Whole(column, lowest, highest);
  }

  double Real(std::string_view column, double lowest, double highest) const {
    const std::string& text = Text(column);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value) || value < lowest || value > highest) {
      throw BadRow(std::string(column) + " is \"" + text + "\", not a number from " +
                   std::to_string(static_cast<int>(lowest)) + " to " +
                   std::to_string(static_cast<int>(highest)));
    }
    return value;
  }

  const std::string& Matching(std::string_view column, const std::regex& pattern,
                              std::string_view what) const {
    const std::string& text = Text(column);
    if (!std::regex_match(text, pattern)) {
      throw BadRow(std::string(column) + " is \"" + text + "\", not " + std::string(what));
    }
    return text;
  }

 private:
  CsvRow row_;
  const std::vector<std::string>& columns_;
};

const std::regex kDate("(19|20)[0-9]{2}-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])");
const std::regex kTime("([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]");
const std::regex kUuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
const std::regex kSha256("([0-9a-f]{64})?");
const std::vector<std::string> kBands{"超优", "优秀", "中上", "中等", "中下", "低能", "缺陷"};

Session ReadSession(int line, int version, const CsvRow& row) {
  const std::vector<std::string>& columns = ColumnsOfVersion(version);
  if (row.size() != columns.size()) {
    throw BadRow(std::to_string(row.size()) + " fields, a row of record version " +
                 std::to_string(version) + " has " + std::to_string(columns.size()) +
                 " (a row cut short or joined to another)");
  }
  const Fields f(row, columns, version);
  Session s;
  s.line = line;
  s.version = version;
  s.date = f.Matching("date", kDate, "a date YYYY-MM-DD");
  s.time = f.Matching("time", kTime, "a time HH:MM:SS");
  s.name = f.Text("name");
  s.birthDate = f.Text("birth date");
  s.ageYears = f.Whole("age years", -200, 200);
  s.ageMonths = f.Whole("age months", -12, 12);
  s.ageDays = f.Whole("age days", -31, 31);
  s.decimalAge = f.Real("decimal age", -200, 200);
  s.numberCorrect = f.Whole("number correct", 0, kPositions);
  s.rawScore = f.Whole("raw score", 0, 4 * kPositions);
  s.percentile = f.WholeOrEmpty("percentile", -32768, 32767);
  s.iq = f.WholeOrEmpty("iq", -32768, 32767);
  s.band = f.Text("band");
  s.elapsedSeconds = f.Whole("elapsed seconds", 0, 1000000);
  if (s.percentile.has_value() != s.iq.has_value() || s.iq.has_value() == s.band.empty()) {
    throw BadRow("percentile, iq and band are not all given or all empty");
  }
  if (!s.band.empty() && std::find(kBands.begin(), kBands.end(), s.band) == kBands.end()) {
    throw BadRow("band is \"" + s.band + "\", not one of the seven bands");
  }
  if (version == 2) {
    s.sessionId = f.Matching("session id", kUuid, "a UUID");
    s.programVersion = f.Text("program version");
    s.hostName = f.Text("host name");
    s.sex = f.Text("sex");
    s.education = f.Text("education");
    s.normsFile = f.Text("norms file");
    s.normsSha256 = f.Matching("norms sha256", kSha256, "a SHA-256 in hexadecimal");
    s.normsIllustrative = f.Whole("norms illustrative", 0, 1) == 1;
  }
  int right = 0;
  for (int n = 1; n <= kPositions; ++n) {
    Position& p = s.positions[static_cast<std::size_t>(n - 1)];
    const std::string at = std::to_string(n);
    const std::string prefix = version == 2 ? "position " + at + " " : "";
    const std::string suffix = version == 2 ? "" : " " + at;
    p.item = f.Whole(prefix + "item" + suffix, 1, 60);
    // 0 to 8, or 7 and 9, the matrix's slot, which a malformed figure file's answer record can
    // name (docs/CHANGES.md).
    p.correctOption = f.Whole(prefix + (version == 2 ? "correct option" : "answer") + suffix, 0, 9);
    p.chosenOption = f.Whole(prefix + (version == 2 ? "chosen option" : "choice") + suffix, 1, 8);
    p.seconds = f.Real(prefix + "seconds" + suffix, 0, 1e6);
    p.right = p.correctOption != 0 && p.chosenOption == p.correctOption;
    if (version == 2 && f.Whole(prefix + "right", 0, 1) != (p.right ? 1 : 0)) {
      throw BadRow("position " + at + " right does not match its correct and chosen options");
    }
    right += p.right ? 1 : 0;
  }
  if (right != s.numberCorrect) {
    throw BadRow("number correct is " + std::to_string(s.numberCorrect) + ", the positions have " +
                 std::to_string(right) + " right");
  }
  if (s.rawScore != 4 * s.numberCorrect) throw BadRow("raw score is not 4 x number correct");
  return s;
}

}  // namespace

const std::vector<std::string>& ColumnsOfVersion(int version) {
  static const std::vector<std::string> version1 = MakeColumns(1);
  static const std::vector<std::string> version2 = MakeColumns(2);
  return version == 2 ? version2 : version1;
}

std::string Session::Key() const {
  return sessionId.empty() ? "line " + std::to_string(line) : sessionId;
}

ReadOutcome ReadResultsFile(std::string_view csv) {
  ReadOutcome outcome;
  std::vector<std::pair<int, CsvRow>> rows;
  try {
    rows = CsvRows(csv);
  } catch (const CsvError& error) {
    // An unclosed quote swallows the rest of the file; the rows before it are read.
    outcome.skipped.push_back(error.what());
    const std::string text(csv);
    const std::size_t line = std::stoul(std::string(error.what()).substr(5));
    std::size_t at = 0;
    for (std::size_t l = 1; l < line && at != std::string::npos; ++l) {
      at = text.find('\n', at);
      if (at != std::string::npos) ++at;
    }
    rows = at == std::string::npos || at == 0 ? std::vector<std::pair<int, CsvRow>>{}
                                              : CsvRows(text.substr(0, at));
  }
  for (const auto& [line, row] : rows) {
    if (row == ColumnsOfVersion(1) || row == ColumnsOfVersion(2)) continue;
    int version = 0;
    if (!row.empty() && row[0] == "2") {
      version = 2;
    } else if (!row.empty() && std::regex_match(row[0], kDate)) {
      version = 1;
    }
    try {
      if (version == 0) {
        throw BadRow("not a row of record version 1 or 2 (its first field is \"" +
                     (row.empty() ? std::string() : row[0]) + "\")");
      }
      outcome.sessions.push_back(ReadSession(line, version, row));
    } catch (const BadRow& bad) {
      outcome.skipped.push_back("line " + std::to_string(line) + ": " + bad.what());
    }
  }
  return outcome;
}

}  // namespace peklar::record
