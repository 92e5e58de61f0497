#pragma once

#include <ostream>
#include <string>
#include <vector>

// peklar-records: the sessions of a run directory's results record.
//
//   peklar-records [--dir DIR] list
//   peklar-records [--dir DIR] erase ID...
//   peklar-records [--dir DIR] merge RECORD...
//
// DIR (default: the current directory) is the run directory: its RESULTS.CSV and its top-ten
// list peklar.b10. `list` prints one line a session: its id ("line-N" for a version 1 row, which
// has none), date and time, name and status. `erase` takes the sessions named (by id, or
// "line-N" for a version 1 row) out of the record, and the entry of each completed one out of
// the top-ten list. `merge` adds to the record the sessions of other records that it lacks, by
// session id. Both change the files under the run directory's lock, each replaced whole by a new
// file (written, flushed, renamed, the directory flushed) that keeps the old one's mode; a
// failure leaves both as they were. docs/REPORTS.md describes the rules.
//
// Returns the exit status: 0 done; 1 nothing changed (a session named is not in the record, a
// file cannot be read or written); 2 a bad command line.
namespace peklar::records {

int RunRecords(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace peklar::records
