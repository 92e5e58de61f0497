#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "scoring/ResultsRecordColumns.h"
#include "tools/record/Csv.h"

// The results record RESULTS.CSV as the tools read it: rows of every record version, in any mix,
// since a record begun by an older program is continued by a newer one without a new header.
// Version 3 rows have 102 columns, version 2 rows 98, the first field the version; version 1 rows
// 74, the first a date (written before the version column existed). Each row is read by the
// columns of its version, as the column table (scoring/ResultsRecordColumns.h) gives them;
// docs/RESULTS-RECORD.md describes them. A record of any size is read one row at a time.
namespace peklar::record {

constexpr int kPositions = kItemsPerTest;

using Position = RecordedPosition;

struct Session : RecordedSession {
  int line = 0;  // where the row starts in the file

  // A name for the session in messages: its id, or "line N" for version 1.
  std::string Key() const;
};

// The record's own limits: no field the program writes comes near 4096 bytes (a name is at most
// 15 bytes of GB2312), and no row of any version has more than 102 fields.
inline constexpr CsvLimits kRecordLimits{4096, 128};

// One row of a record as read.
struct RecordRow {
  enum class Kind { Session, Header, Skipped };
  Kind kind = Kind::Skipped;
  int line = 0;                      // the line it starts on
  std::uint64_t begin = 0, end = 0;  // its bytes in the file, its line end included
  Session session;                   // a session's row
  CsvRow fields;                     // its fields as read back (the apostrophes taken off)
  std::string why;                   // a row skipped: "line N: why"
  // A session's row whose texts had bytes that are not UTF-8, each replaced by U+FFFD:
  // "line N: name holds bytes that are not UTF-8 ...", one for each such field.
  std::vector<std::string> mended;
};

// Reads a record row by row. A row that is not a whole, consistent result (a row cut short, a
// field out of its range or over the limits, a count that does not match its right answers, a
// quote left open) is skipped and named by its line, never guessed at. A quote left open does
// not swallow the rows after it: a line that begins like a row of the record (its version and
// date and time, a version 1 row's date and time, a header) starts a new row.
class RecordReader {
 public:
  explicit RecordReader(std::istream& in);
  bool Next(RecordRow& row);  // false at the end of the file

 private:
  CsvReader csv_;
  CsvLine line_;
};

struct ReadOutcome {
  std::vector<Session> sessions;
  std::vector<std::string> skipped;  // "line N: why", one for every row that is no result
  std::vector<std::string> mended;   // "line N: ...", the texts whose bytes were not UTF-8
};

// Every session of a record held in memory (for the tests and small records).
ReadOutcome ReadResultsFile(std::string_view csv);

// The column names of each version, in order.
const std::vector<std::string>& ColumnsOfVersion(int version);

// The version whose columns a row has, by its first field: the version itself from version 2
// on, a date in version 1; 0 for a row that is no row of results (a header row among them).
int VersionOfRow(const CsvRow& row);

// The header row of one of the versions.
bool IsHeaderRow(const CsvRow& row);

// Whether the bytes after a line end begin a row of the record: a row of version 2 or later
// (its version, date and time), of version 1 (its date and time) or a header, each after a
// byte-order mark or not. Every one of these is longer than a name can be.
bool BeginsLikeARecordRow(std::string_view next);

// The forms of the record's fields: a session id (8-4-4-4-12 lower-case hexadecimal digits) and
// a date YYYY-MM-DD in the years 1900-2099.
bool IsSessionId(std::string_view text);
bool IsRecordDate(std::string_view text);

// The text with every byte that is not part of well-formed UTF-8 replaced by U+FFFD; whether
// anything was replaced.
bool MendUtf8(std::string& text);

}  // namespace peklar::record
