// killsave: kills the top-ten save at random moments and checks what it leaves.
//
//   killsave --child FILE --work DIR [--runs N] [--seed S]
//
// Each run puts an old list into a fresh directory (under one of the letter-case variants of its
// name), starts killsave-child there to rank a new result in and save, and sends it SIGKILL after
// a random delay: counted from the start of the process (so kills land before, during and after
// the load and the save), from the moment it is about to save, or from that moment with every
// write of the save slowed down (so kills land between the writes). Then the list file must read
// back as exactly the old list or exactly the new one, nothing else may stand in the directory
// but the save's temporary file and the (empty) lock file, and after an old outcome a save left
// to finish must give the new list and remove the temporary file.
//
// Prints the counts of each outcome; exits 0 when no run was bad, 1 otherwise (also when the
// kills never landed within a save, which would leave the test proving nothing), 2 for a bad
// command line.
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/child/StartChild.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The save's temporary file is this prefix and six random letters.
constexpr std::string_view kTemporaryPrefix = "peklar.b10.new.";
constexpr const char* kLockName = "peklar.lck";
constexpr std::array<const char*, 3> kNameVariants{"PEKLAR.B10", "peklar.b10", "Peklar.B10"};
constexpr const char* kNewName = "NEW";
constexpr std::int16_t kNewCount = 12;  // ranks third among counts 14 down to 5
constexpr long kSlowWriteMicroseconds = 150;

// Ten rows as the saver writes them, counts 14 down to 5.
std::string OldList() {
  std::string list;
  for (int r = 1; r <= 10; ++r) {
    list += "\"OLD" + std::to_string(r) + "\"," + std::to_string(15 - r) + ",\"1995-0" +
            std::to_string(1 + r % 9) + "-1" + std::to_string(r % 10) + "\"\r\n";
  }
  return list;
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The names in the directory, but for the lock file while it is empty (as it always must be).
std::set<std::string> Names(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name == kLockName && fs::is_regular_file(entry.symlink_status()) &&
        fs::file_size(entry.path()) == 0) {
      continue;
    }
    names.insert(name);
  }
  return names;
}

// The save's temporary file among the names, if there is one.
std::optional<std::string> TemporaryAmong(const std::set<std::string>& names) {
  for (const std::string& name : names) {
    if (name.compare(0, kTemporaryPrefix.size(), kTemporaryPrefix) == 0) return name;
  }
  return std::nullopt;
}

void Fresh(const fs::path& directory, const std::string& listName, const std::string& list) {
  fs::remove_all(directory);
  fs::create_directories(directory);
  std::ofstream(directory / listName, std::ios::binary) << list;
}

// Waits the delay to within a few microseconds: sleeps through most of it (the driver must not
// hold a processor the child may need) and waits out the rest busily.
void WaitMicroseconds(long microseconds) {
  const auto until = Clock::now() + std::chrono::microseconds(microseconds);
  constexpr long kBusyMicroseconds = 30;
  if (microseconds > kBusyMicroseconds) {
    const long sleep = microseconds - kBusyMicroseconds;
    const timespec pause{sleep / 1000000, (sleep % 1000000) * 1000};
    ::nanosleep(&pause, nullptr);
  }
  while (Clock::now() < until) {
  }
}

// The driver and the child on processors of their own where there are two, so that the
// driver's waiting never holds up the child: the processor for the child, or nothing.
std::optional<std::size_t> SeparateProcessors() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2) {
    return std::nullopt;
  }
  std::vector<std::size_t> cpus;
  for (std::size_t cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 2; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
  }
  cpu_set_t mine;
  CPU_ZERO(&mine);
  CPU_SET(cpus[0], &mine);
  if (::sched_setaffinity(0, sizeof mine, &mine) != 0) return std::nullopt;
  return cpus[1];
}
std::optional<std::size_t> childProcessor;

using peklar::child::ChildProcess;

ChildProcess Start(const std::string& program, const fs::path& directory, long slowWrites) {
  return peklar::child::StartChild(program, directory, {slowWrites, kNewName, kNewCount},
                                   {.processor = childProcessor});
}

// The next byte the child wrote, or nothing once its output has ended.
std::optional<char> NextSignal(int fd) {
  char c;
  ssize_t n;
  do {
    n = ::read(fd, &c, 1);
  } while (n < 0 && errno == EINTR);
  if (n == 1) return c;
  return std::nullopt;
}

// Everything the child wrote; the output ends when the child does.
std::string RestOf(int fd) {
  std::string signals;
  while (const std::optional<char> c = NextSignal(fd)) signals += *c;
  ::close(fd);
  return signals;
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// Runs the child to its end; true when it saved and exited normally.
bool RunToEnd(const std::string& program, const fs::path& directory) {
  const ChildProcess child = Start(program, directory, 0);
  const std::string signals = RestOf(child.output);
  const int status = WaitFor(child.pid);
  return signals == "RD" && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

enum class Timing { FromStart, FromSave, FromSlowSave };
constexpr std::array<const char*, 3> kTimingNames{"from the start", "from the save",
                                                  "from a slowed save"};

struct Counts {
  int runs = 0;
  int old = 0;
  int oldNoTemporary = 0;      // killed before the temporary file was made
  int oldEmptyTemporary = 0;   // ... after it was made, before anything was written
  int oldPartTemporary = 0;    // ... in the middle of the writes
  int oldWholeTemporary = 0;   // ... after the writes, before the rename
  int fresh = 0;               // the new list
  int finishedBeforeKill = 0;  // of those, the child had already exited
  int recovered = 0;           // old outcomes whose next, unkilled save gave the new list
  int bad = 0;
  std::array<int, 3> byTiming{};
  std::array<int, 3> oldByTiming{};
  std::array<int, 3> freshByTiming{};
};

int Usage() {
  std::cerr << "usage: killsave --child FILE --work DIR [--runs N] [--seed S]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string program;
  fs::path work;
  int runs = 300;
  unsigned seed = 1;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i + 1 >= args.size()) return Usage();
    if (args[i] == "--child") {
      program = args[++i];
    } else if (args[i] == "--work") {
      work = args[++i];
    } else if (args[i] == "--runs") {
      runs = std::atoi(args[++i].c_str());
    } else if (args[i] == "--seed") {
      seed = static_cast<unsigned>(std::strtoul(args[++i].c_str(), nullptr, 10));
    } else {
      return Usage();
    }
  }
  if (program.empty() || work.empty() || runs < 1) return Usage();
  program = fs::absolute(program).string();
  work = fs::absolute(work);

  const std::string old = OldList();
  const fs::path directory = work / "run";
  // Sleeps as short as asked for, not rounded up by the default 50 us of timer slack.
  ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  childProcessor = SeparateProcessors();

  // The new list, from saves left to finish; they also time how long a run and its save take
  // (the median of seven, so that one run slowed down by the machine does not set the range of
  // the delays).
  std::string fresh;
  std::vector<long> saveTimes, runTimes;
  for (int k = 0; k < 7; ++k) {
    Fresh(directory, kNameVariants[0], old);
    const auto started = Clock::now();
    const ChildProcess child = Start(program, directory, 0);
    if (NextSignal(child.output) != 'R') {
      std::cerr << "killsave: the child did not reach its save\n";
      return 1;
    }
    const auto begin = Clock::now();
    const std::optional<char> done = NextSignal(child.output);
    const auto end = Clock::now();
    RestOf(child.output);
    const int status = WaitFor(child.pid);
    if (done != 'D' || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::cerr << "killsave: the child failed without being killed\n";
      return 1;
    }
    using std::chrono::duration_cast;
    using std::chrono::microseconds;
    saveTimes.push_back(duration_cast<microseconds>(end - begin).count());
    runTimes.push_back(duration_cast<microseconds>(end - started).count());
    const std::string saved = Contents(directory / kNameVariants[0]);
    if (k > 0 && saved != fresh) {
      std::cerr << "killsave: two saves of the same list differ\n";
      return 1;
    }
    fresh = saved;
    if (Names(directory) != std::set<std::string>{kNameVariants[0]}) {
      std::cerr << "killsave: a finished save left other files behind\n";
      return 1;
    }
  }
  auto median = [](std::vector<long> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  };
  const long saveMicroseconds = median(saveTimes);
  const long runMicroseconds = median(runTimes);
  if (fresh == old || fresh.find("\"NEW\",12,") == std::string::npos) {
    std::cerr << "killsave: the finished save did not rank the new result in\n";
    return 1;
  }

  std::mt19937 random(seed);
  Counts counts;
  for (int run = 0; run < runs; ++run) {
    const auto timing = static_cast<Timing>(run % 3);
    const std::string listName = kNameVariants[static_cast<std::size_t>(run / 3) % 3];
    Fresh(directory, listName, old);

    long delay = 0;
    long slow = 0;
    switch (timing) {
      case Timing::FromStart:
        delay = std::uniform_int_distribution<long>(0, runMicroseconds * 5 / 4 + 1)(random);
        break;
      case Timing::FromSave:
        delay = std::uniform_int_distribution<long>(0, saveMicroseconds * 3 / 2 + 1)(random);
        break;
      case Timing::FromSlowSave:
        // Ten writes, the flush and the rename each wait first, then the save's own time.
        slow = kSlowWriteMicroseconds;
        delay =
            std::uniform_int_distribution<long>(0, 12 * slow + saveMicroseconds * 3 / 2)(random);
        break;
    }
    const ChildProcess child = Start(program, directory, slow);
    bool reachedSave = true;
    if (timing != Timing::FromStart) reachedSave = NextSignal(child.output) == 'R';
    WaitMicroseconds(delay);
    ::kill(child.pid, SIGKILL);
    const int status = WaitFor(child.pid);
    const std::string signals = RestOf(child.output);
    ++counts.runs;
    ++counts.byTiming[static_cast<std::size_t>(timing)];

    std::string problem;
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!reachedSave) problem = "the child ended before its save without being killed";
    if (!killed && !finished) problem = "the child failed on its own";
    if (finished && signals.find('D') == std::string::npos) problem = "exit without a save";

    const std::set<std::string> names = Names(directory);
    const std::optional<std::string> temporaryName = TemporaryAmong(names);
    const bool temporary = temporaryName.has_value();
    std::set<std::string> expected{listName};
    if (temporary) expected.insert(*temporaryName);
    if (names != expected) problem = "unexpected files in the directory";
    const std::string list = Contents(directory / listName);
    const std::string temporaryBytes = temporary ? Contents(directory / *temporaryName) : "";

    if (problem.empty() && list == old) {
      ++counts.old;
      ++counts.oldByTiming[static_cast<std::size_t>(timing)];
      if (!temporary) {
        ++counts.oldNoTemporary;
      } else if (temporaryBytes.empty()) {
        ++counts.oldEmptyTemporary;
      } else if (temporaryBytes == fresh) {
        ++counts.oldWholeTemporary;
      } else if (fresh.compare(0, temporaryBytes.size(), temporaryBytes) == 0) {
        ++counts.oldPartTemporary;
      } else {
        problem = "the temporary file holds something that is no part of the new list";
      }
      // Left to finish, the next save takes over from the killed one.
      if (problem.empty()) {
        if (RunToEnd(program, directory) && Contents(directory / listName) == fresh &&
            Names(directory) == std::set<std::string>{listName}) {
          ++counts.recovered;
        } else {
          problem = "the save after a kill did not give the new list";
        }
      }
    } else if (problem.empty() && list == fresh) {
      ++counts.fresh;
      ++counts.freshByTiming[static_cast<std::size_t>(timing)];
      if (finished) ++counts.finishedBeforeKill;
      if (temporary) problem = "the new list stands beside a temporary file";
    } else if (problem.empty()) {
      problem = "the list is neither the old one nor the new one (" + std::to_string(list.size()) +
                " bytes)";
    }
    if (!problem.empty()) {
      ++counts.bad;
      std::cerr << "killsave: run " << run << " (" << kTimingNames[static_cast<std::size_t>(timing)]
                << ", " << delay << " us, " << listName << "): " << problem << "\n";
    }
  }

  std::cout << "killsave: " << counts.runs << " kills; a whole run took " << runMicroseconds
            << " us, its save " << saveMicroseconds << " us (medians)\n";
  for (std::size_t t = 0; t < kTimingNames.size(); ++t) {
    std::cout << "  " << kTimingNames[t] << ": " << counts.byTiming[t] << " kills, old list "
              << counts.oldByTiming[t] << ", new list " << counts.freshByTiming[t] << "\n";
  }
  std::cout << "  old list: " << counts.old << " (no temporary file " << counts.oldNoTemporary
            << ", empty " << counts.oldEmptyTemporary << ", part written "
            << counts.oldPartTemporary << ", whole but not renamed " << counts.oldWholeTemporary
            << "; the next save gave the new list " << counts.recovered << " times)\n"
            << "  new list: " << counts.fresh << " (the child had already finished in "
            << counts.finishedBeforeKill << ")\n"
            << "  bad: " << counts.bad << "\n";
  const int withinSave =
      counts.oldEmptyTemporary + counts.oldPartTemporary + counts.oldWholeTemporary;
  if (withinSave == 0 || counts.fresh == 0) {
    std::cerr << "killsave: no kill landed within a save, or none after it; the runs prove "
                 "nothing\n";
    return 1;
  }
  return counts.bad == 0 ? 0 : 1;
}
