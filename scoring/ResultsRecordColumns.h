#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "scoring/RecordColumn.h"
#include "scoring/RecordColumnTable.h"

// The columns of the results record, in one table (kRecordColumns, scoring/RecordColumnTable.h):
// for each its name in the header, its head in the reports, the record version it first appears
// in, how its field is written from what the row is made of, and how the tools' reader
// (tools/record) reads it back; here, what is worked out from the table. The writer
// (ResultsRecordRow and the header), the reader, the workbook and the reports take the columns
// from here, and a test checks docs/RESULTS-RECORD.md against the table. A new column is one
// entry of kRecordColumns, with the version it is new in (and, when the tools are to know its
// value, one field of RecordedSession or RecordedPosition, scoring/RecordColumn.h).
namespace peklar {

// A column of each position is one whose value the reader keeps for the position.
constexpr bool IsPositionColumn(const RecordColumn& column) {
  return std::holds_alternative<int RecordedPosition::*>(column.field) ||
         std::holds_alternative<bool RecordedPosition::*>(column.field) ||
         std::holds_alternative<double RecordedPosition::*>(column.field);
}

// The version of the rows written now, their first field: the newest version a column of the
// table appears in. Rows of earlier versions may stand earlier in a file; the tools read them.
inline constexpr int kResultsRecordVersion =
    std::max_element(kRecordColumns.begin(), kRecordColumns.end(),
                     [](const RecordColumn& a, const RecordColumn& b) { return a.since < b.since; })
        ->since;

// A column by its name in the newest version (for a column of each position, the name after
// "position N "), at compile time.
consteval const RecordColumn& RecordColumnNamed(std::string_view name) {
  for (const RecordColumn& column : kRecordColumns) {
    if (column.name == name) return column;
  }
  throw std::logic_error("the results record has no such column");
}

// A column at its place in a row of one version: the column, the position it is of (1-15, or 0
// for the row's own columns) and its name in that version ("position 3 item", "item 3").
struct PlacedColumn {
  const RecordColumn* column;
  int position;
  std::string name;
};

// The columns of a row of `version` (1 to kResultsRecordVersion), in order.
const std::vector<PlacedColumn>& RecordColumnsOf(int version);

// The field of a placed column in the row made of `in`, before the CSV quoting: the column's
// own text, or nothing for a column of a position after the positions answered.
std::string RecordFieldText(const RowInputs& in, const PlacedColumn& at);

// Calls `use` with the field of `session` (a RecordedSession, or a class made from it) that the
// placed column fills: a std::string, int, double, std::optional<int>, std::optional<bool> or
// bool; not at all for a column the tools do not keep.
template <class Session, class Use>
void UseRecordedField(Session& session, const PlacedColumn& at, Use&& use) {
  std::visit(
      [&](auto member) {
        using Member = decltype(member);
        if constexpr (std::is_same_v<Member, int RecordedPosition::*> ||
                      std::is_same_v<Member, bool RecordedPosition::*> ||
                      std::is_same_v<Member, double RecordedPosition::*>) {
          use(session.positions.at(static_cast<std::size_t>(at.position - 1)).*member);
        } else if constexpr (!std::is_same_v<Member, std::monostate>) {
          use(session.*member);
        }
      },
      at.column->field);
}

}  // namespace peklar
