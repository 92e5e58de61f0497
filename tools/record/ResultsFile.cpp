#include "tools/record/ResultsFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <regex>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

namespace peklar::record {

namespace {

// A row that is no result; the message says why.
struct BadRow : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// From this version on, a text that began with a formula character or an apostrophe was written
// with a leading apostrophe (docs/RESULTS-RECORD.md, "Formula cells").
constexpr int kApostrophesSince = 2;

const std::regex kDate("(19|20)[0-9]{2}-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])");
const std::regex kTime("([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]");
const std::regex kUuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
const std::regex kSha256("([0-9a-f]{64})?");

// A field's value as its form gives it: a text, a whole number, one that may be missing, a real,
// a status.
using Value = std::variant<std::string, int, std::optional<int>, double, RecordStatus>;

int Whole(const PlacedColumn& at, const std::string& text) {
  const int lowest = static_cast<int>(at.column->lowest);
  const int highest = static_cast<int>(at.column->highest);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < lowest ||
      value > highest) {
    throw BadRow(at.name + " is \"" + text + "\", not a whole number from " +
                 std::to_string(lowest) + " to " + std::to_string(highest));
  }
  return value;
}

double Real(const PlacedColumn& at, const std::string& text) {
  const double lowest = at.column->lowest;
  const double highest = at.column->highest;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value) || value < lowest || value > highest) {
    throw BadRow(at.name + " is \"" + text + "\", not a number from " +
                 std::to_string(static_cast<int>(lowest)) + " to " +
                 std::to_string(static_cast<int>(highest)));
  }
  return value;
}

const std::string& Matching(const PlacedColumn& at, const std::string& text,
                            const std::regex& pattern, std::string_view what) {
  if (!std::regex_match(text, pattern)) {
    throw BadRow(at.name + " is \"" + text + "\", not " + std::string(what));
  }
  return text;
}

// The field of a column checked against the column's form.
Value Checked(const PlacedColumn& at, const std::string& text) {
  switch (at.column->form) {
    case ColumnForm::Text:
    case ColumnForm::DateOrText:
      return text;
    case ColumnForm::Date:
      return Matching(at, text, kDate, "a date YYYY-MM-DD");
    case ColumnForm::Time:
      return Matching(at, text, kTime, "a time HH:MM:SS");
    case ColumnForm::Uuid:
      return Matching(at, text, kUuid, "a UUID");
    case ColumnForm::Sha256:
      return Matching(at, text, kSha256, "a SHA-256 in hexadecimal");
    case ColumnForm::Whole:
    case ColumnForm::Flag:
    case ColumnForm::Item:
      return Whole(at, text);
    case ColumnForm::WholeOrEmpty:
      if (text.empty()) return std::optional<int>();
      return std::optional<int>(Whole(at, text));
    case ColumnForm::Real:
      return Real(at, text);
    case ColumnForm::Status:
      for (std::size_t i = 0; i < kRecordStatusNames.size(); ++i) {
        if (text == kRecordStatusNames[i]) return static_cast<RecordStatus>(i);
      }
      throw BadRow(at.name + " is \"" + text + "\", not completed, abandoned or interrupted");
  }
  throw std::logic_error("column " + at.name + " has no form");
}

// A value into the field the table names for it. A form that does not fit its field is a fault
// of the table, which the round trip of the tests finds.
template <class Field>
void Store(Field& field, const Value& value) {
  if constexpr (std::is_same_v<Field, bool> || std::is_same_v<Field, std::optional<bool>>) {
    field = std::get<int>(value) == 1;
  } else {
    field = std::get<Field>(value);
  }
}

void ReadField(const PlacedColumn& at, const std::string& text, Session& s) {
  // The positions after those answered are empty; their values stay at zero.
  if (at.position > s.positionsAnswered) {
    if (!text.empty()) {
      throw BadRow(at.name + " is \"" + text + "\", but only " +
                   std::to_string(s.positionsAnswered) + " positions were answered");
    }
    return;
  }
  const Value value = Checked(at, text);
  UseRecordedField(s, at, [&](auto& field) { Store(field, value); });
}

// What the status says of the rest of the row: a completed test answered every position and
// was scored; one that was not has no raw score and no figures from the norms.
void CheckStatus(const Session& s) {
  if (s.Completed()) {
    if (s.positionsAnswered != kPositions) {
      throw BadRow("status is completed, but positions answered is " +
                   std::to_string(s.positionsAnswered));
    }
    if (!s.rawScore) throw BadRow("raw score is empty in the row of a completed test");
  } else if (s.rawScore || s.percentile || s.iq || !s.band.empty()) {
    throw BadRow("the row of a test " + std::string(StatusText(s.status)) +
                 " has a raw score, percentile, iq or band");
  }
}

Session ReadSession(int line, int version, CsvRow row) {
  const std::vector<PlacedColumn>& columns = RecordColumnsOf(version);
  if (row.size() != columns.size()) {
    throw BadRow(std::to_string(row.size()) + " fields, a row of record version " +
                 std::to_string(version) + " has " + std::to_string(columns.size()) +
                 " (a row cut short or joined to another)");
  }
  // The texts as the program stored them: the apostrophe the writer put in front is taken off.
  // Rows of earlier versions were written as they were.
  if (version >= kApostrophesSince) {
    for (std::string& text : row) {
      if (!text.empty() && text.front() == '\'') text.erase(0, 1);
    }
  }
  Session s;
  s.line = line;
  s.version = version;
  // The row's own columns, the status and the positions answered among them, come before the
  // positions.
  for (std::size_t i = 0; i < columns.size(); ++i) ReadField(columns[i], row[i], s);
  CheckStatus(s);

  if (s.percentile.has_value() != s.iq.has_value() || s.iq.has_value() == s.band.empty()) {
    throw BadRow("percentile, iq and band are not all given or all empty");
  }
  if (!s.band.empty() &&
      std::find(kBandLabels.begin(), kBandLabels.end(), s.band) == kBandLabels.end()) {
    throw BadRow("band is \"" + s.band + "\", not one of the seven bands");
  }
  // Right as the test loop counts it; where the row says so itself, it must say the same.
  constexpr int kRightSince = RecordColumnNamed("right").since;
  int right = 0;
  for (int n = 1; n <= s.positionsAnswered; ++n) {
    Position& p = s.positions[static_cast<std::size_t>(n - 1)];
    const bool counted = p.correctOption != 0 && p.chosenOption == p.correctOption;
    if (version >= kRightSince && p.right != counted) {
      throw BadRow("position " + std::to_string(n) +
                   " right does not match its correct and chosen options");
    }
    p.right = counted;
    right += p.right ? 1 : 0;
  }
  if (right != s.numberCorrect) {
    throw BadRow("number correct is " + std::to_string(s.numberCorrect) + ", the positions have " +
                 std::to_string(right) + " right");
  }
  if (s.rawScore && *s.rawScore != 4 * s.numberCorrect) {
    throw BadRow("raw score is not 4 x number correct");
  }
  return s;
}

// "1 to 3": the versions a row may be of.
std::string Versions() {
  return "1 to " + std::to_string(kResultsRecordVersion);
}

}  // namespace

const std::vector<std::string>& ColumnsOfVersion(int version) {
  static const std::vector<std::vector<std::string>> names = [] {
    std::vector<std::vector<std::string>> all;
    for (int v = 1; v <= kResultsRecordVersion; ++v) {
      std::vector<std::string>& row = all.emplace_back();
      for (const PlacedColumn& column : RecordColumnsOf(v)) row.push_back(column.name);
    }
    return all;
  }();
  return names.at(static_cast<std::size_t>(version - 1));
}

int VersionOfRow(const CsvRow& row) {
  if (row.empty()) return 0;
  for (int v = 2; v <= kResultsRecordVersion; ++v) {
    if (row[0] == std::to_string(v)) return v;
  }
  return std::regex_match(row[0], kDate) ? 1 : 0;
}

bool IsHeaderRow(const CsvRow& row) {
  for (int v = 1; v <= kResultsRecordVersion; ++v) {
    if (row == ColumnsOfVersion(v)) return true;
  }
  return false;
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
    if (IsHeaderRow(row)) continue;
    const int version = VersionOfRow(row);
    try {
      if (version == 0) {
        throw BadRow("not a row of record version " + Versions() + " (its first field is \"" +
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
