#pragma once

#include <ostream>
#include <string>
#include <vector>

// peklar-report: the reports of one or several results records.
//
//   peklar-report [--out DIR] [--participants] [--group] [--workbook]
//                 [--session ID]... [--from YYYY-MM-DD] [--to YYYY-MM-DD]
//                 [--reliability R] RESULTS.CSV...
//
// Reads the records row by row, merged by session id (a session read again is named on `err`
// and counted once), and writes into DIR (default "report", made for its owner only when
// missing), each file whole or not at all and its owner's only: participant-<date>-<time>-<short
// id>.pdf for each session (without any of the three options, for at most 500 sessions),
// group.pdf and results.xlsx; without --participants, --group or --workbook, all three.
// --session names sessions (their id, its first eight digits, or "line-N" for a version 1 row)
// for the participant reports; --from and --to keep the sessions of those dates, inclusive, for
// every output; --reliability gives the reliability of the participant reports' 90 % bands.
// Returns the exit status: 0 done (rows that are no result are named on `err` and skipped), 1 a
// record could not be read, a named session is not in it, or a file could not be written; 2 a
// bad command line. docs/REPORTS.md describes the outputs.
namespace peklar::report {

int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace peklar::report
