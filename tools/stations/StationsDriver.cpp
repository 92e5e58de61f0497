// stations: several programs saving into one run directory at the same moment, as the stations
// of a lab that share a folder do, round after round; checks that nothing is lost.
//
//   stations --child FILE --work DIR [--stations N] [--rounds M] [--seed S] [--slow-writes US]
//
// Each round starts N station-child processes in the same directory (kept from round to round),
// each with a result of its own (a name of its own and a count from 1 to 15), lets them all
// load the list, then sets them going at once: each ranks its result in, appends its row to the
// results record and saves the list, every write slowed (--slow-writes, default 300 us) so that
// the saves overlap. After every round:
// - the results record has one header row and then exactly one whole row for every result of
//   every round so far, each with as many fields as the header;
// - the top-ten list is ten rows holding the ten highest counts of all results so far, and
//   every result whose count is above the tenth row's is in it;
// - nothing else stands in the directory but the (empty) lock file.
// Prints the figures; exits 0 when every round passed and saves overlapped in at least one
// round, 1 otherwise, 2 for a bad command line.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/child/StartChild.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kListName = "peklar.b10";
constexpr const char* kRecordName = "RESULTS.CSV";
constexpr const char* kLockName = "peklar.lck";
constexpr int kListRows = 10;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Station {
  pid_t pid = -1;
  int input = -1;   // the write end of its standard input
  int output = -1;  // the read end of its standard output
  std::string name;
  int count = 0;
  std::string said;
};

void Start(Station& s, const std::string& program, const fs::path& directory, long slow) {
  const peklar::child::ChildProcess child = peklar::child::StartChild(
      program, directory, {slow, s.name, static_cast<std::int16_t>(s.count)}, {.input = true});
  s.pid = child.pid;
  s.input = child.input;
  s.output = child.output;
}

// Reads from the station until `until` returns true or its output ends.
void ReadUntil(Station& s, const std::function<bool(const std::string&)>& until) {
  char buffer[256];
  while (!until(s.said)) {
    const ssize_t n = ::read(s.output, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    s.said.append(buffer, static_cast<std::size_t>(n));
  }
}

// The microseconds on the line "TAG <us>" of what the station said; -1 when there is none.
long Stamp(const std::string& said, char tag) {
  std::istringstream lines(said);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find(std::string(1, tag) + " ");
    if (at != std::string::npos) return std::atol(line.c_str() + at + 2);
  }
  return -1;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + separator.size();
  }
}

int Usage() {
  std::cerr << "usage: stations --child FILE --work DIR [--stations N] [--rounds M] [--seed S]"
               " [--slow-writes US]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string program;
  fs::path work;
  int stations = 4, rounds = 40;
  unsigned seed = 1;
  long slow = 300;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return Usage();
    const std::string& value = args[i + 1];
    if (args[i] == "--child") {
      program = value;
    } else if (args[i] == "--work") {
      work = value;
    } else if (args[i] == "--stations") {
      stations = std::atoi(value.c_str());
    } else if (args[i] == "--rounds") {
      rounds = std::atoi(value.c_str());
    } else if (args[i] == "--seed") {
      seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
    } else if (args[i] == "--slow-writes") {
      slow = std::atol(value.c_str());
    } else {
      return Usage();
    }
  }
  if (program.empty() || work.empty() || stations < 2 || rounds < 1 || slow < 0) return Usage();
  program = fs::absolute(program).string();
  const fs::path directory = fs::absolute(work) / "run";
  fs::remove_all(directory);
  fs::create_directories(directory);
  ::signal(SIGPIPE, SIG_IGN);

  std::mt19937 random(seed);
  std::uniform_int_distribution<int> counts(1, 15);
  std::vector<std::pair<std::string, int>> results;  // every result so far
  int bad = 0, overlappingRounds = 0, overlappingPairs = 0;
  for (int round = 1; round <= rounds; ++round) {
    std::vector<Station> all(static_cast<std::size_t>(stations));
    for (int k = 0; k < stations; ++k) {
      Station& s = all[static_cast<std::size_t>(k)];
      s.name = "S" + std::to_string(k + 1) + "R" + std::to_string(1000 + round).substr(1);
      s.count = counts(random);
      Start(s, program, directory, slow);
    }
    // All have loaded the list; then all go at once.
    for (Station& s : all) ReadUntil(s, [](const std::string& said) { return !said.empty(); });
    for (Station& s : all) {
      const char go = 'g';
      [[maybe_unused]] const ssize_t sent = ::write(s.input, &go, 1);
      ::close(s.input);
    }
    std::string problem;
    for (Station& s : all) {
      ReadUntil(s, [](const std::string&) { return false; });
      ::close(s.output);
      int status = 0;
      while (::waitpid(s.pid, &status, 0) < 0 && errno == EINTR) {
      }
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || Stamp(s.said, 'D') < 0) {
        problem = s.name + " did not finish its save";
      }
      results.emplace_back(s.name, s.count);
    }
    // Saves overlap when one began before another had ended.
    int pairs = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
      for (std::size_t j = i + 1; j < all.size(); ++j) {
        if (Stamp(all[i].said, 'A') < Stamp(all[j].said, 'D') &&
            Stamp(all[j].said, 'A') < Stamp(all[i].said, 'D')) {
          ++pairs;
        }
      }
    }
    overlappingPairs += pairs;
    overlappingRounds += pairs > 0 ? 1 : 0;

    // The record: one header, then one whole row for every result.
    const std::vector<std::string> lines = Split(Contents(directory / kRecordName), "\r\n");
    if (lines.size() < 2 || !lines.back().empty()) {
      problem = "the record does not end in a whole row";
    } else {
      const std::vector<std::string> header = Split(lines[0], ",");
      const auto nameColumn = std::find(header.begin(), header.end(), "name") - header.begin();
      std::map<std::string, int> rows;
      for (std::size_t l = 1; l + 1 < lines.size(); ++l) {
        const std::vector<std::string> fields = Split(lines[l], ",");
        if (fields.size() != header.size() || lines[l] == lines[0]) {
          problem = "record line " + std::to_string(l + 1) + " is not a whole row";
          break;
        }
        ++rows[fields[static_cast<std::size_t>(nameColumn)]];
      }
      if (problem.empty() && lines.size() - 2 != results.size()) {
        problem = "the record holds " + std::to_string(lines.size() - 2) + " rows for " +
                  std::to_string(results.size()) + " results";
      }
      for (const auto& [name, count] : results) {
        if (problem.empty() && rows[name] != 1) problem = name + " is not in the record once";
      }
    }
    // The list: the ten highest counts, every result above the tenth row in it.
    const std::vector<std::string> list = Split(Contents(directory / kListName), "\r\n");
    std::vector<int> listed;
    std::set<std::string> listedNames;
    for (int r = 0; r < kListRows && r < static_cast<int>(list.size()); ++r) {
      const std::vector<std::string> fields = Split(list[static_cast<std::size_t>(r)], ",");
      if (fields.size() != 3) break;
      listed.push_back(std::atoi(fields[1].c_str()));
      listedNames.insert(fields[0].substr(1, fields[0].size() - 2));
    }
    std::vector<int> best;
    for (const auto& result : results) best.push_back(result.second);
    best.resize(best.size() + kListRows, 0);  // the default rows
    std::sort(best.rbegin(), best.rend());
    best.resize(kListRows);
    if (problem.empty() && (list.size() != kListRows + 1 || listed != best)) {
      problem = "the list does not hold the ten highest counts";
    }
    for (const auto& [name, count] : results) {
      if (problem.empty() && count > best.back() && listedNames.count(name) == 0) {
        problem = name + " (" + std::to_string(count) + " right) is missing from the list";
      }
    }
    for (const auto& entry : fs::directory_iterator(directory)) {
      const std::string name = entry.path().filename();
      const bool own = name == kListName || name == kRecordName ||
                       (name == kLockName && fs::file_size(entry.path()) == 0);
      if (problem.empty() && !own) problem = "left in the directory: " + name;
    }
    if (!problem.empty()) {
      ++bad;
      std::cerr << "stations: round " << round << ": " << problem << "\n";
    }
  }
  std::cout << "stations: " << stations << " programs x " << rounds << " rounds, " << results.size()
            << " results: "
            << (bad == 0 ? "every round whole" : std::to_string(bad) + " rounds bad")
            << " (one header, every result in the record once, the list the ten best); saves "
               "overlapped in "
            << overlappingRounds << " rounds (" << overlappingPairs << " pairs)\n";
  if (overlappingRounds == 0) {
    std::cerr << "stations: no two saves overlapped; the rounds prove nothing\n";
    return 1;
  }
  return bad == 0 ? 0 : 1;
}
