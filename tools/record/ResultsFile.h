#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scoring/ResultsRecordColumns.h"
#include "tools/record/Csv.h"

// The results record RESULTS.CSV as the tools read it: rows of every record version, in any mix,
// since a record begun by an older program is continued by a newer one without a new header.
// Version 3 rows have 102 columns, version 2 rows 98, the first field the version; version 1 rows
// 74, the first a date (written before the version column existed). Each row is read by the columns
// of its version, as the column table (scoring/ResultsRecordColumns.h) gives them;
// docs/RESULTS-RECORD.md describes them.
namespace peklar::record {

constexpr int kPositions = kItemsPerTest;

using Position = RecordedPosition;

struct Session : RecordedSession {
  int line = 0;  // where the row starts in the file

  // A name for the session in messages and file names: its id, or "line N" for version 1.
  std::string Key() const;
};

struct ReadOutcome {
  std::vector<Session> sessions;
  std::vector<std::string> skipped;  // "line N: why", one for every row that is no result
};

// Every session of the record. A row that is not a whole, consistent result (a row cut short,
// a field out of its range, a count that does not match its right answers) is skipped and
// named by its line, never guessed at. Header rows of every version are passed over.
ReadOutcome ReadResultsFile(std::string_view csv);

// The column names of each version, in order.
const std::vector<std::string>& ColumnsOfVersion(int version);

// The version whose columns a row has, by its first field: the version itself from version 2
// on, a date in version 1; 0 for a row that is no row of results (a header row among them).
int VersionOfRow(const CsvRow& row);

// The header row of one of the versions.
bool IsHeaderRow(const CsvRow& row);

}  // namespace peklar::record
