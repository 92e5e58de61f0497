#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/record/ResultsFile.h"
#include "tools/report/GroupStats.h"

// The two PDF reports and the workbook. Each returns false when the file could not be written.
namespace peklar::report {

struct Reliability;

// One participant's session: the form's answers, the examiner and the site; the result: the
// percentile, the program's IQ figure with its formula, the deviation IQ of the same percentile,
// the 90 % band where the reliability is known (or why there is none), the band, the norms'
// age group and file; the 15 positions and a chart of the seconds per position.
bool WriteParticipantReport(const record::Session& session, const Reliability& reliability,
                            const std::string& path);

// A session as the group report lists it.
struct ListedSession {
  std::string date, time, name;
  int numberCorrect = 0;
  RecordStatus status = RecordStatus::Completed;
  int positionsAnswered = 0;
};

// The sessions the group report lists, up to kListedSessions of them: a longer list is not
// kept (the workbook lists every session).
inline constexpr std::size_t kListedSessions = 1000;
class SessionListing {
 public:
  void Add(const record::Session& session);
  std::size_t Total() const { return total_; }
  bool Complete() const { return total_ <= kListedSessions; }
  // The sessions by date and time, when the list is complete.
  std::vector<ListedSession> Sorted() const;
  // The first and the last test date; empty without a session.
  const std::string& First() const { return first_; }
  const std::string& Last() const { return last_; }

 private:
  std::vector<ListedSession> listed_;
  std::size_t total_ = 0;
  std::string first_, last_;
};

// What the group report says about its reading: the records, the selection, and the rows that
// are not counted.
struct GroupReading {
  std::vector<std::string> records;  // the records' names as given
  std::string selection;             // all rows, or a date range
  std::size_t skippedRows = 0;       // rows that are no result
  std::size_t repeatedSessions = 0;  // a session read again, counted once
  std::size_t mendedRows = 0;        // rows whose texts were not UTF-8
};

// A group of sessions: the completed tests' figures, the tests not completed apart, the list of
// the sessions.
bool WriteGroupReport(const GroupStats& stats, const SessionListing& listing,
                      const GroupReading& reading, const Reliability& reliability,
                      const std::string& path);

// The workbook, one session at a time in constant memory (libxlsxwriter's constant_memory mode,
// its temporary files in `temporaryFolder`): every session one row in the columns of the newest
// record version (rows of earlier versions leave the columns they lack empty), with dates and
// times as the spreadsheet's own values; and a sheet of one row per answered position. A sheet
// that reaches the spreadsheet's row limit (1,048,576 rows, the head included) goes on in a
// new sheet; the answers stop there instead, and Notes() says where.
inline constexpr std::uint32_t kSheetRowLimit = 1048576;
class Workbook {
 public:
  // `large`: the file may pass 4 GB (ZIP64). `rowLimit`: the rows a sheet holds, the head
  // included (the spreadsheet's limit; the tests give a small one).
  Workbook(const std::string& path, const std::string& temporaryFolder, bool large,
           std::uint32_t rowLimit = kSheetRowLimit);
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  void Add(const record::Session& session);
  bool Close();  // false when the file could not be written
  // Where a sheet was continued or the answers stopped, for the operator.
  const std::vector<std::string>& Notes() const { return notes_; }

  struct State;

 private:
  std::unique_ptr<State> state_;
  std::vector<std::string> notes_;
};

}  // namespace peklar::report
