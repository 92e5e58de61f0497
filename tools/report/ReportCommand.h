#pragma once

#include <ostream>
#include <string>
#include <vector>

// peklar-report: the reports of a results record.
//
//   peklar-report [--out DIR] [--participants] [--group] [--workbook]
//                 [--session ID]... [--from YYYY-MM-DD] [--to YYYY-MM-DD] RESULTS.CSV
//
// Writes into DIR (default "report", created when missing) participant-<session>.pdf for each
// session, group.pdf and results.xlsx; without --participants, --group or --workbook, all three.
// --session names sessions (their id, or "line-N" for a version 1 row) for the participant
// reports; --from and --to keep the sessions of those dates, inclusive, for every output.
// Returns the exit status: 0 done (rows that are no result are named on `err` and skipped), 1 the
// record could not be read, a named session is not in it, or a file could not be written; 2 a
// bad command line.
namespace peklar::report {

int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace peklar::report
