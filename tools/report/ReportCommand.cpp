#include "tools/report/ReportCommand.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "tools/record/ResultsFile.h"
#include "tools/record/SessionSet.h"
#include "tools/report/GroupStats.h"
#include "tools/report/Outputs.h"
#include "tools/report/Reports.h"
#include "tools/report/Scales.h"

namespace peklar::report {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: peklar-report [--out DIR] [--participants] [--group] [--workbook]\n"
    "                     [--session ID]... [--from YYYY-MM-DD] [--to YYYY-MM-DD]\n"
    "                     [--reliability R] RESULTS.CSV...\n";

// Beyond this many sessions the participant reports are written only when asked for.
constexpr std::size_t kParticipantReportsByDefault = 500;
// Records larger than this may make a workbook of more than 4 GB.
constexpr std::uintmax_t kLargeRecordBytes = 256u << 20;

struct Options {
  fs::path out = "report";
  bool participants = false, group = false, workbook = false;
  bool participantsAsked = false;  // --participants given
  std::vector<std::string> named;  // --session
  std::string from, to;
  std::optional<double> reliability;  // --reliability, from the norms' documentation
  std::vector<std::string> inputs;
};

// A reliability between 0 and 1, exclusive.
std::optional<double> ReliabilityValue(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !(value > 0) || !(value < 1)) {
    return std::nullopt;
  }
  return value;
}

// The command line; nothing when it is not one.
std::optional<Options> ParsedOptions(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t a = 0; a < args.size(); ++a) {
    const std::string& arg = args[a];
    const bool hasValue = a + 1 < args.size();
    if (arg == "--out" && hasValue) {
      o.out = args[++a];
    } else if (arg == "--participants") {
      o.participants = o.participantsAsked = true;
    } else if (arg == "--group") {
      o.group = true;
    } else if (arg == "--workbook") {
      o.workbook = true;
    } else if (arg == "--session" && hasValue) {
      o.named.push_back(args[++a]);
    } else if (arg == "--reliability" && hasValue && ReliabilityValue(args[a + 1])) {
      o.reliability = ReliabilityValue(args[++a]);
    } else if ((arg == "--from" || arg == "--to") && hasValue &&
               record::IsRecordDate(args[a + 1])) {
      (arg == "--from" ? o.from : o.to) = args[++a];
    } else if (!arg.empty() && arg[0] != '-') {
      o.inputs.push_back(arg);
    } else {
      return std::nullopt;
    }
  }
  if (o.inputs.empty()) return std::nullopt;
  if (!o.participants && !o.group && !o.workbook) o.participants = o.group = o.workbook = true;
  return o;
}

// The names a session answers to on the command line: its id and its short id (the id's first
// eight digits), or "line-N" for a version 1 row.
bool Named(const record::Session& s, const std::string& name) {
  if (s.sessionId.empty()) return name == "line-" + std::to_string(s.line);
  return name == s.sessionId || (name.size() == 8 && s.sessionId.starts_with(name));
}

// A participant report's file name, from nothing but checked fields: the test's date and time
// and the session's short id ("line-N" for a version 1 row), never a name from the record.
// `longer`: the whole id, for a session whose short name another session of the run has taken.
std::string ReportFileName(const record::Session& s, bool longer) {
  std::string time = s.time;
  time.erase(std::remove(time.begin(), time.end(), ':'), time.end());
  const std::string id = !record::IsSessionId(s.sessionId) ? "line-" + std::to_string(s.line)
                         : longer                          ? s.sessionId
                                                           : s.sessionId.substr(0, 8);
  return "participant-" + s.date + "-" + time + "-" + id + ".pdf";
}

class Run {
 public:
  Run(const Options& o, std::ostream& out, std::ostream& err) : o_(o), out_(out), err_(err) {}
  int Go();

 private:
  // Reads every record, row by row, and hands each session read for the first time to `take`
  // with the number of its record; false when a record cannot be opened.
  template <class Take>
  bool ReadRecords(bool firstPass, Take&& take);
  bool InRange(const record::Session& s) const {
    return (o_.from.empty() || s.date >= o_.from) && (o_.to.empty() || s.date <= o_.to);
  }
  bool WantsReport(const record::Session& s) const {
    if (o_.named.empty()) return true;
    return std::any_of(o_.named.begin(), o_.named.end(),
                       [&](const std::string& name) { return Named(s, name); });
  }
  void Written(bool ok, const fs::path& path) {
    if (ok) {
      out_ << path.string() << "\n";
    } else {
      err_ << "peklar-report: cannot write " << path.string() << "\n";
      status_ = 1;
    }
  }
  void WriteParticipant(const record::Session& s, const Reliability& reliability);

  const Options& o_;
  std::ostream& out_;
  std::ostream& err_;
  int status_ = 0;
  record::SessionSet seen_;
  GroupReading reading_;
  std::set<std::string> found_;   // the names of --session that named a session
  record::SessionSet fileNames_;  // the participant reports' names of this run
};

template <class Take>
bool Run::ReadRecords(bool firstPass, Take&& take) {
  for (std::size_t f = 0; f < o_.inputs.size(); ++f) {
    const std::string& input = o_.inputs[f];
    std::ifstream in(input, std::ios::binary);
    if (!in) {
      err_ << "peklar-report: cannot read " << input << "\n";
      return false;
    }
    record::RecordReader reader(in);
    record::RecordRow row;
    while (reader.Next(row)) {
      if (row.kind == record::RecordRow::Kind::Header) continue;
      if (row.kind == record::RecordRow::Kind::Skipped) {
        if (firstPass) {
          err_ << input << ": " << row.why << ": skipped\n";
          ++reading_.skippedRows;
        }
        continue;
      }
      const record::SessionPlace place{static_cast<int>(f), row.line};
      const record::SessionKey key = record::KeyOf(row);
      if (firstPass) {
        for (const std::string& why : row.mended) err_ << input << ": " << why << "\n";
        if (!row.mended.empty()) ++reading_.mendedRows;
        if (const auto first = seen_.Insert(key, place)) {
          err_ << input << ": line " << row.line << ": session " << row.session.Key()
               << " is the session of " << o_.inputs[static_cast<std::size_t>(first->file)]
               << " line " << first->line << " again: counted once\n";
          ++reading_.repeatedSessions;
          continue;
        }
      } else if (seen_.Find(key) != place) {
        continue;  // a repeat, named in the first pass
      }
      if (InRange(row.session)) take(row.session, f);
    }
    if (in.bad()) {
      err_ << "peklar-report: cannot read " << input << " to its end\n";
      return false;
    }
  }
  return true;
}

void Run::WriteParticipant(const record::Session& s, const Reliability& reliability) {
  // Two sessions of the same second may share their short id, and two version 1 rows of two
  // records their line: the name is made longer until no report of this run has it.
  std::string name = ReportFileName(s, false);
  if (fileNames_.Insert(record::KeyOfText(name), {}).has_value()) {
    name = ReportFileName(s, true);
    for (int n = 2; fileNames_.Insert(record::KeyOfText(name), {}).has_value(); ++n) {
      name = ReportFileName(s, true);
      name.insert(name.size() - 4, "-" + std::to_string(n));
    }
  }
  const fs::path path = o_.out / name;
  Written(WritePrivately(path,
                         [&](const std::string& temporary) {
                           return WriteParticipantReport(s, reliability, temporary);
                         }),
          path);
}

int Run::Go() {
  std::string why;
  if (!MakePrivateFolder(o_.out, why)) {
    err_ << "peklar-report: cannot create " << o_.out.string() << ": " << why << "\n";
    return 1;
  }
  std::uintmax_t bytes = 0;
  for (const std::string& input : o_.inputs) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(input, error);
    if (!error) bytes += size;
  }
  reading_.records = o_.inputs;
  reading_.selection = "全部会话 all sessions";
  if (!o_.from.empty() || !o_.to.empty()) {
    reading_.selection = "日期 dates " + (o_.from.empty() ? std::string("…") : o_.from) +
                         " 至 to " + (o_.to.empty() ? std::string("…") : o_.to);
  }

  const fs::path workbookPath = o_.out / "results.xlsx";
  const fs::path workbookTemporary = TemporaryFor(workbookPath);
  std::optional<Workbook> workbook;
  if (o_.workbook) {
    fs::remove(workbookTemporary);
    workbook.emplace(workbookTemporary.string(), o_.out.string(), bytes > kLargeRecordBytes);
  }
  GroupAccumulator group;
  SessionListing listing;
  // The participant reports wait for the whole reading; up to a bound they are kept, beyond it
  // a second reading writes them.
  std::vector<record::Session> reports;
  bool reportsOverflow = false;
  std::size_t sessions = 0;
  const bool ok = ReadRecords(true, [&](const record::Session& s, std::size_t) {
    ++sessions;
    // The group's figures give the participant reports their reliability too.
    group.Add(s);
    if (o_.group) listing.Add(s);
    if (workbook) workbook->Add(s);
    if (!o_.participants || !WantsReport(s)) return;
    for (const std::string& name : o_.named) {
      if (Named(s, name)) found_.insert(name);
    }
    if (reports.size() < kParticipantReportsByDefault) {
      reports.push_back(s);
    } else {
      reportsOverflow = true;
      reports.clear();
      reports.shrink_to_fit();
    }
  });
  if (!ok) {
    if (workbook) workbook.reset();
    fs::remove(workbookTemporary);
    return 1;
  }

  const GroupStats stats = group.Result();
  const Reliability reliability = ReliabilityOf(o_.reliability, stats.sessions, stats.kr20);
  if (o_.participants) {
    if (reportsOverflow && o_.named.empty() && !o_.participantsAsked) {
      err_ << "peklar-report: " << sessions << " sessions: the participant reports are written "
           << "by default for at most " << kParticipantReportsByDefault
           << " sessions; give --participants to write them all, or --session ID for some\n";
    } else if (reportsOverflow) {
      ReadRecords(false, [&](const record::Session& s, std::size_t) {
        if (WantsReport(s)) WriteParticipant(s, reliability);
      });
    } else {
      for (const record::Session& s : reports) WriteParticipant(s, reliability);
    }
    for (const std::string& name : o_.named) {
      if (found_.count(name)) continue;
      err_ << "peklar-report: no session " << name << " in the records read"
           << (o_.from.empty() && o_.to.empty() ? "" : " between the dates given") << "\n";
      status_ = 1;
    }
  }
  if (o_.group) {
    const fs::path path = o_.out / "group.pdf";
    Written(WritePrivately(path,
                           [&](const std::string& temporary) {
                             return WriteGroupReport(stats, listing, reading_, reliability,
                                                     temporary);
                           }),
            path);
  }
  if (workbook) {
    const bool closed = workbook->Close();
    for (const std::string& note : workbook->Notes()) err_ << "peklar-report: " << note << "\n";
    workbook.reset();
    if (!closed) fs::remove(workbookTemporary);
    Written(closed && Publish(workbookPath), workbookPath);
  }
  return status_;
}

}  // namespace

int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage;
    return 0;
  }
  const std::optional<Options> options = ParsedOptions(args);
  if (!options) {
    err << kUsage;
    return 2;
  }
  return Run(*options, out, err).Go();
}

}  // namespace peklar::report
