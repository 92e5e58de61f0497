/*
 * Turns the column table into the layouts of rows and the text of their fields. The layout of
 * every record version is built once, on the first request, and then shared, so the header and the
 * rows of a version are made from the same list in the same order. A field's text comes from the
 * column's own writer, which may call the small converters here.
 */
#include "scoring/ResultsRecordColumns.h"

#include <charconv>
#include <cstddef>

#include "registration/EducationNames.h"

namespace peklar {

std::string SexText(Sex sex) {
  switch (sex) {
    case Sex::Male:
      return "男";
    case Sex::Female:
      return "女";
    case Sex::Unknown:
      break;
  }
  return {};
}

std::string EducationText(int education) {
  // A level outside 1 to 6 gives an empty field and never reaches the array.
  if (education < 1 || education > 6) return {};
  return Utf8FromGb(educationNames[static_cast<std::size_t>(education)]);
}

std::string TwoDecimals(double value) {
  std::array<char, 64> text{};
  const auto result =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 2);
  // to_chars writes no terminating zero, so the text ends at result.ptr.
  return std::string(text.data(), result.ptr);
}

namespace {

// The row of one version: the row's own columns under their names, then for each position its
// columns, named "position N item" (in version 1 "item N").
std::vector<PlacedColumn> ColumnsOfVersion(int version) {
  const auto nameIn = [version](const RecordColumn& column) {
    return std::string(version == 1 && !column.version1Name.empty() ? column.version1Name
                                                                    : column.name);
  };
  std::vector<PlacedColumn> row;
  for (const RecordColumn& column : kRecordColumns) {
    if (!IsPositionColumn(column) && column.since <= version) {
      row.push_back({&column, 0, nameIn(column)});
    }
  }
  for (int position = 1; position <= kItemsPerTest; ++position) {
    const std::string n = std::to_string(position);
    for (const RecordColumn& column : kRecordColumns) {
      if (!IsPositionColumn(column) || column.since > version) continue;
      // For position 3, the column "correct option" becomes "answer 3" in version 1 and "position
      // 3 correct option" later.
      row.push_back({&column, position,
                     version == 1 ? nameIn(column) + ' ' + n
                                  : "position " + n + ' ' + std::string(column.name)});
    }
  }
  return row;
}

}  // namespace

std::string RecordFieldText(const RowInputs& in, const PlacedColumn& at) {
  // The row's own columns have position 0, so they pass even when nothing was answered; with 4
  // answered, positions 5 to 15 come out empty.
  if (at.position > in.positionsAnswered) return {};
  return at.column->write(in, at.position);
}

const std::vector<PlacedColumn>& RecordColumnsOf(int version) {
  // Callers get references into this array, which stay valid because it is never changed after it
  // is built.
  static const std::array<std::vector<PlacedColumn>, kResultsRecordVersion> versions = [] {
    std::array<std::vector<PlacedColumn>, kResultsRecordVersion> all;
    for (int v = 1; v <= kResultsRecordVersion; ++v) {
      all[static_cast<std::size_t>(v - 1)] = ColumnsOfVersion(v);
    }
    return all;
  }();
  if (version < 1 || version > kResultsRecordVersion) {
    throw std::out_of_range("no record version " + std::to_string(version));
  }
  return versions[static_cast<std::size_t>(version - 1)];
}

}  // namespace peklar
