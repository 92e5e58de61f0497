#include "tools/report/ReportCommand.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "tools/record/ResultsFile.h"
#include "tools/report/GroupStats.h"
#include "tools/report/Reports.h"

namespace peklar::report {

namespace {

constexpr const char* kUsage =
    "usage: peklar-report [--out DIR] [--participants] [--group] [--workbook]\n"
    "                     [--session ID]... [--from YYYY-MM-DD] [--to YYYY-MM-DD] RESULTS.CSV\n";

// A file name for a session's report: its id when it is a UUID (nothing of a name or another
// field of the record goes into a path), "line-N" for a version 1 row.
std::string FileKey(const record::Session& s) {
  static const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
  if (std::regex_match(s.sessionId, uuid)) return s.sessionId;
  return "line-" + std::to_string(s.line);
}

}  // namespace

int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::filesystem::path outDir = "report";
  bool participants = false, group = false, workbook = false;
  std::vector<std::string> named;
  std::string from, to, input;
  static const std::regex date("[0-9]{4}-[0-9]{2}-[0-9]{2}");
  for (std::size_t a = 0; a < args.size(); ++a) {
    const std::string& arg = args[a];
    const bool hasValue = a + 1 < args.size();
    if (arg == "--out" && hasValue) {
      outDir = args[++a];
    } else if (arg == "--participants") {
      participants = true;
    } else if (arg == "--group") {
      group = true;
    } else if (arg == "--workbook") {
      workbook = true;
    } else if (arg == "--session" && hasValue) {
      named.push_back(args[++a]);
    } else if ((arg == "--from" || arg == "--to") && hasValue &&
               std::regex_match(args[a + 1], date)) {
      (arg == "--from" ? from : to) = args[++a];
    } else if (arg == "--help" || arg == "-h") {
      out << kUsage;
      return 0;
    } else if (input.empty() && !arg.empty() && arg[0] != '-') {
      input = arg;
    } else {
      err << kUsage;
      return 2;
    }
  }
  if (input.empty()) {
    err << kUsage;
    return 2;
  }
  if (!participants && !group && !workbook) participants = group = workbook = true;

  std::ifstream in(input, std::ios::binary);
  if (!in) {
    err << "peklar-report: cannot read " << input << "\n";
    return 1;
  }
  const std::string csv{std::istreambuf_iterator<char>(in), {}};
  const record::ReadOutcome read = record::ReadResultsFile(csv);
  for (const std::string& why : read.skipped) err << input << ": " << why << ": skipped\n";

  std::vector<record::Session> sessions;
  for (const record::Session& s : read.sessions) {
    if ((from.empty() || s.date >= from) && (to.empty() || s.date <= to)) sessions.push_back(s);
  }
  std::string selection = "全部会话 all sessions";
  if (!from.empty() || !to.empty()) {
    selection = "日期 dates " + (from.empty() ? std::string("…") : from) + " 至 to " +
                (to.empty() ? std::string("…") : to);
  }

  std::error_code error;
  std::filesystem::create_directories(outDir, error);
  if (error) {
    err << "peklar-report: cannot create " << outDir.string() << ": " << error.message() << "\n";
    return 1;
  }
  int status = 0;
  const auto written = [&](bool ok, const std::filesystem::path& path) {
    if (ok) {
      out << path.string() << "\n";
    } else {
      err << "peklar-report: cannot write " << path.string() << "\n";
      status = 1;
    }
  };

  if (participants) {
    std::set<std::string> wanted(named.begin(), named.end());
    for (const record::Session& s : sessions) {
      const std::string key = FileKey(s);
      if (!named.empty() && !wanted.count(key)) continue;
      wanted.erase(key);
      const std::filesystem::path path = outDir / ("participant-" + key + ".pdf");
      written(WriteParticipantReport(s, path.string()), path);
    }
    if (!named.empty()) {
      for (const std::string& missing : wanted) {
        err << "peklar-report: no session " << missing << " in " << input
            << (from.empty() && to.empty() ? "" : " between the dates given") << "\n";
        status = 1;
      }
    }
  }
  if (group) {
    const std::filesystem::path path = outDir / "group.pdf";
    written(WriteGroupReport(sessions, ComputeGroupStats(sessions), selection,
                             static_cast<int>(read.skipped.size()), path.string()),
            path);
  }
  if (workbook) {
    const std::filesystem::path path = outDir / "results.xlsx";
    written(WriteWorkbook(sessions, path.string()), path);
  }
  return status;
}

}  // namespace peklar::report
