#include "tools/record/Csv.h"

namespace peklar::record {

namespace {

std::string Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

std::vector<std::pair<int, CsvRow>> CsvRows(std::string_view csv) {
  std::vector<std::pair<int, CsvRow>> rows;
  CsvRow row;
  std::string field;
  bool quoted = false, fieldWasQuoted = false;
  int line = 1, rowLine = 1;
  auto endField = [&] {
    row.push_back(fieldWasQuoted ? field : Trimmed(field));
    field.clear();
    fieldWasQuoted = false;
  };
  auto endRow = [&] {
    endField();
    const bool blank = row.size() == 1 && row[0].empty();
    const bool comment = !row.empty() && !row[0].empty() && row[0][0] == '#';
    if (!blank && !comment) rows.emplace_back(rowLine, row);
    row.clear();
  };
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  for (std::size_t i = 0; i < csv.size(); ++i) {
    // A record begins with a byte-order mark, and so may a row where two records were joined.
    if (!quoted && !fieldWasQuoted && row.empty() && field.empty() &&
        csv.substr(i, 3) == kByteOrderMark) {
      i += 3;
    }
    if (i >= csv.size()) break;
    const char c = csv[i];
    if (quoted) {
      if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        field += c;
      }
    } else if (c == '"' && Trimmed(field).empty()) {
      quoted = fieldWasQuoted = true;
      field.clear();
    } else if (c == ',') {
      endField();
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') ++i;
      endRow();
      rowLine = ++line;
    } else {
      field += c;
    }
  }
  if (quoted) throw CsvError("line " + std::to_string(rowLine) + ": a quote is not closed");
  if (!field.empty() || !row.empty()) endRow();
  return rows;
}

}  // namespace peklar::record
