#include "tools/record/ResultsFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <streambuf>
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

bool Digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool LowerHex(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Two digits from `lowest` to `highest`.
bool TwoDigits(std::string_view text, int lowest, int highest) {
  if (text.size() != 2 || !Digits(text)) return false;
  const int value = (text[0] - '0') * 10 + (text[1] - '0');
  return value >= lowest && value <= highest;
}

// HH:MM:SS of a day.
bool IsTime(std::string_view text) {
  return text.size() == 8 && text[2] == ':' && text[5] == ':' &&
         TwoDigits(text.substr(0, 2), 0, 23) && TwoDigits(text.substr(3, 2), 0, 59) &&
         TwoDigits(text.substr(6, 2), 0, 59);
}

bool IsSha256OrEmpty(std::string_view text) {
  return text.empty() || (text.size() == 64 && LowerHex(text));
}

// A field's value as its form gives it: a text, a whole number, one that may be missing, a real,
// a status.
using Value = std::variant<std::string, int, std::optional<int>, double, RecordStatus>;

// A field as a message shows it: between quotes, bytes that are not UTF-8 as U+FFFD.
std::string Quoted(std::string text) {
  MendUtf8(text);
  return "\"" + text + "\"";
}

int Whole(const PlacedColumn& at, const std::string& text) {
  const int lowest = static_cast<int>(at.column->lowest);
  const int highest = static_cast<int>(at.column->highest);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < lowest ||
      value > highest) {
    throw BadRow(at.name + " is " + Quoted(text) + ", not a whole number from " +
                 std::to_string(lowest) + " to " + std::to_string(highest));
  }
  return value;
}

// A real as the record writes it, digits, a point and two decimals: its hundredths divided by
// 100, which is the nearest double to it, as from_chars would give.
std::optional<double> TwoDecimalsValue(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.size() < 4 || text.size() > 12 || text[text.size() - 3] != '.' ||
      !Digits(text.substr(0, text.size() - 3)) || !Digits(text.substr(text.size() - 2))) {
    return std::nullopt;
  }
  std::int64_t hundredths = 0;
  for (const char c : text) {
    if (c != '.') hundredths = hundredths * 10 + (c - '0');
  }
  return static_cast<double>(negative ? -hundredths : hundredths) / 100.0;
}

double Real(const PlacedColumn& at, const std::string& text) {
  const double lowest = at.column->lowest;
  const double highest = at.column->highest;
  double value = 0;
  const char* end = text.data() + text.size();
  std::errc error{};
  if (const std::optional<double> quick = TwoDecimalsValue(text)) {
    value = *quick;
  } else {
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    end = parsed.ptr;
    error = parsed.ec;
  }
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value) || value < lowest || value > highest) {
    throw BadRow(at.name + " is " + Quoted(text) + ", not a number from " +
                 std::to_string(static_cast<int>(lowest)) + " to " +
                 std::to_string(static_cast<int>(highest)));
  }
  return value;
}

const std::string& Matching(const PlacedColumn& at, const std::string& text,
                            bool (*matches)(std::string_view), std::string_view what) {
  if (!matches(text)) throw BadRow(at.name + " is " + Quoted(text) + ", not " + std::string(what));
  return text;
}

// The field of a column checked against the column's form.
Value Checked(const PlacedColumn& at, const std::string& text) {
  switch (at.column->form) {
    case ColumnForm::Text:
    case ColumnForm::DateOrText:
      return text;
    case ColumnForm::Date:
      return Matching(at, text, IsRecordDate, "a date YYYY-MM-DD");
    case ColumnForm::Time:
      return Matching(at, text, IsTime, "a time HH:MM:SS");
    case ColumnForm::Uuid:
      return Matching(at, text, IsSessionId, "a UUID");
    case ColumnForm::Sha256:
      return Matching(at, text, IsSha256OrEmpty, "a SHA-256 in hexadecimal");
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
      throw BadRow(at.name + " is " + Quoted(text) + ", not completed, abandoned or interrupted");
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
      throw BadRow(at.name + " is " + Quoted(text) + ", but only " +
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

// The session of a row of `version`, its fields taken as read back (the apostrophes off) into
// `row`.
void ReadSession(int line, int version, CsvRow& row, Session& s) {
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
  s = Session{};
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
  return IsRecordDate(row[0]) ? 1 : 0;
}

bool IsHeaderRow(const CsvRow& row) {
  for (int v = 1; v <= kResultsRecordVersion; ++v) {
    if (row == ColumnsOfVersion(v)) return true;
  }
  return false;
}

// Version 1 rows have no session id, so their line number stands in; such a key tells sessions
// apart only within one file.
std::string Session::Key() const {
  return sessionId.empty() ? "line " + std::to_string(line) : sessionId;
}

bool IsSessionId(std::string_view text) {
  if (text.size() != 36) return false;
  for (const std::size_t dash : {8u, 13u, 18u, 23u}) {
    if (text[dash] != '-') return false;
  }
  return LowerHex(text.substr(0, 8)) && LowerHex(text.substr(9, 4)) &&
         LowerHex(text.substr(14, 4)) && LowerHex(text.substr(19, 4)) &&
         LowerHex(text.substr(24, 12));
}

bool IsRecordDate(std::string_view text) {
  return text.size() == 10 && text[4] == '-' && text[7] == '-' &&
         (text.substr(0, 2) == "19" || text.substr(0, 2) == "20") && Digits(text.substr(2, 2)) &&
         TwoDigits(text.substr(5, 2), 1, 12) && TwoDigits(text.substr(8, 2), 1, 31);
}

bool BeginsLikeARecordRow(std::string_view next) {
  if (next.substr(0, 3) == "\xEF\xBB\xBF") next.remove_prefix(3);
  if (next.starts_with("record version,date,time,") ||
      next.starts_with("date,time,name,birth date,")) {
    return true;
  }
  // "YYYY-MM-DD,HH:MM:SS," after the version of a row that has one.
  const auto dateAndTime = [](std::string_view text) {
    return text.size() >= 20 && IsRecordDate(text.substr(0, 10)) && text[10] == ',' &&
           IsTime(text.substr(11, 8)) && text[19] == ',';
  };
  const std::size_t comma = next.find(',');
  if (comma >= 1 && comma <= 2 && Digits(next.substr(0, comma)) &&
      dateAndTime(next.substr(comma + 1))) {
    return true;
  }
  return dateAndTime(next);
}

bool MendUtf8(std::string& text) {
  // Well-formed UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing above U+10FFFF.
  const auto length = [&](std::size_t at) -> std::size_t {
    const auto byte = [&](std::size_t i) {
      return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
    };
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const auto follows = [&](std::size_t i, unsigned lowest = 0x80, unsigned highest = 0xBF) {
      const unsigned b = byte(at + i);
      return b >= lowest && b <= highest;
    };
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return follows(1) ? 2 : 0;
    if (lead == 0xE0) return follows(1, 0xA0) && follows(2) ? 3 : 0;
    if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
      return follows(1) && follows(2) ? 3 : 0;
    }
    if (lead == 0xED) return follows(1, 0x80, 0x9F) && follows(2) ? 3 : 0;
    if (lead == 0xF0) return follows(1, 0x90) && follows(2) && follows(3) ? 4 : 0;
    if (lead >= 0xF1 && lead <= 0xF3) return follows(1) && follows(2) && follows(3) ? 4 : 0;
    if (lead == 0xF4) return follows(1, 0x80, 0x8F) && follows(2) && follows(3) ? 4 : 0;
    return 0;
  };
  std::size_t at = 0;
  while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  if (at == text.size()) return false;
  std::string mended(text, 0, at);
  bool replaced = false;
  while (at < text.size()) {
    if (const std::size_t n = length(at)) {
      mended.append(text, at, n);
      at += n;
    } else {
      mended += "\xEF\xBF\xBD";
      replaced = true;
      ++at;
    }
  }
  if (replaced) text = std::move(mended);
  return replaced;
}

RecordReader::RecordReader(std::istream& in) : csv_(in, kRecordLimits, BeginsLikeARecordRow) {}

bool RecordReader::Next(RecordRow& row) {
  if (!csv_.Next(line_)) return false;
  row.line = line_.line;
  row.begin = line_.begin;
  row.end = line_.end;
  row.mended.clear();
  row.why.clear();
  // The two rows trade their fields, so that neither gives up what it has taken of the heap.
  std::swap(row.fields, line_.fields);
  const std::string where = "line " + std::to_string(row.line) + ": ";
  if (!line_.problem.empty()) {
    row.kind = RecordRow::Kind::Skipped;
    row.why = where + line_.problem;
    return true;
  }
  if (IsHeaderRow(row.fields)) {
    row.kind = RecordRow::Kind::Header;
    return true;
  }
  const int version = VersionOfRow(row.fields);
  try {
    if (version == 0) {
      std::string first = row.fields.empty() ? std::string() : row.fields[0];
      MendUtf8(first);
      throw BadRow("not a row of record version " + Versions() + " (its first field is \"" + first +
                   "\")");
    }
    // Texts whose bytes are not UTF-8 are read with U+FFFD in their place, and named; the other
    // forms take only ASCII, so a field of theirs with such bytes fails its own check (and is
    // shown mended in the message).
    const std::vector<PlacedColumn>& columns = RecordColumnsOf(version);
    std::vector<std::size_t> mended;
    for (std::size_t i = 0; i < row.fields.size() && i < columns.size(); ++i) {
      const ColumnForm form = columns[i].column->form;
      if ((form == ColumnForm::Text || form == ColumnForm::DateOrText) && MendUtf8(row.fields[i])) {
        mended.push_back(i);
      }
    }
    ReadSession(row.line, version, row.fields, row.session);
    for (const std::size_t i : mended) {
      row.mended.push_back(where + columns[i].name +
                           " holds bytes that are not UTF-8; read with U+FFFD in their place");
    }
    row.kind = RecordRow::Kind::Session;
  } catch (const BadRow& bad) {
    row.kind = RecordRow::Kind::Skipped;
    row.why = where + bad.what();
  }
  return true;
}

namespace {

// A stream over bytes held elsewhere.
struct ViewBuffer : std::streambuf {
  explicit ViewBuffer(std::string_view text) {
    char* begin = const_cast<char*>(text.data());
    setg(begin, begin, begin + text.size());
  }
};

}  // namespace

ReadOutcome ReadResultsFile(std::string_view csv) {
  ViewBuffer buffer(csv);
  std::istream in(&buffer);
  RecordReader reader(in);
  ReadOutcome outcome;
  RecordRow row;
  while (reader.Next(row)) {
    switch (row.kind) {
      case RecordRow::Kind::Session:
        outcome.sessions.push_back(row.session);
        for (std::string& why : row.mended) outcome.mended.push_back(std::move(why));
        break;
      case RecordRow::Kind::Skipped:
        outcome.skipped.push_back(row.why);
        break;
      case RecordRow::Kind::Header:
        break;
    }
  }
  return outcome;
}

}  // namespace peklar::record
