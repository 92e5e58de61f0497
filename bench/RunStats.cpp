// peklar-run-stats: runs one command and says what it cost: wall time from its exec to its
// exit, processor time (user and system, all threads), and its peak resident memory (VmHWM)
// read from /proc/<pid>/status at the very moment it exits.
//
//   peklar-run-stats [--stats FILE] [--pid-file FILE] -- COMMAND [ARG...]
//
// The command runs under ptrace with only the exec and exit events traced (no system calls),
// so it runs at full speed; the exit stop is what lets VmHWM be read while its memory is still
// there. A rusage maximum (as GNU time reports) would also count the measuring process's own
// copy before the exec, which is a megabyte or more against a floor of a few.
//
// --pid-file gets one line, "PID EXEC_TIME", as soon as the command has been exec'd: its process
// id and the moment of the exec in seconds since 1970 (CLOCK_REALTIME), so that a script can
// watch it and time what it does from its start.
// --stats (default: standard error) gets, once it has ended, one line of name value pairs:
//   wall_s W user_s U sys_s S vmhwm_kib H status N
// with N its exit status, or 128 + the signal that ended it. The exit status of
// peklar-run-stats is N as well, or 125 when the command could not be started.
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kCannotStart = 125;

double RealSeconds() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double SteadySeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The VmHWM line of /proc/PID/status in KiB; -1 when there is none.
long PeakResidentKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

int Usage() {
  std::cerr << "usage: peklar-run-stats [--stats FILE] [--pid-file FILE] -- COMMAND [ARG...]\n";
  return kCannotStart;
}

}  // namespace

int main(int argc, char** argv) {
  std::string statsFile;
  std::string pidFile;
  int first = 1;
  for (; first < argc; ++first) {
    std::string option = argv[first];
    if (option == "--") {
      ++first;
      break;
    }
    if (first + 1 >= argc) return Usage();
    if (option == "--stats") {
      statsFile = argv[++first];
    } else if (option == "--pid-file") {
      pidFile = argv[++first];
    } else {
      return Usage();
    }
  }
  if (first >= argc) return Usage();

  const pid_t child = fork();
  if (child < 0) {
    std::perror("peklar-run-stats: fork");
    return kCannotStart;
  }
  if (child == 0) {
    // The exec stops the child with SIGTRAP until the parent lets it go on.
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(kCannotStart);
    execvp(argv[first], argv + first);
    std::fprintf(stderr, "peklar-run-stats: cannot run %s: %s\n", argv[first],
                 std::strerror(errno));
    _exit(kCannotStart);
  }

  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
    std::cerr << "peklar-run-stats: the command did not start\n";
    return kCannotStart;
  }
  const double execReal = RealSeconds();
  const double execSteady = SteadySeconds();
  // Stop once more just before the exit; everything else runs untraced. Killed with us.
  ptrace(PTRACE_SETOPTIONS, child, nullptr,
         reinterpret_cast<void*>(static_cast<long>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL)));
  if (!pidFile.empty()) {
    std::ofstream out(pidFile + ".tmp");
    char text[64];
    std::snprintf(text, sizeof text, "%d %.6f\n", static_cast<int>(child), execReal);
    out << text;
    out.close();
    std::rename((pidFile + ".tmp").c_str(), pidFile.c_str());
  }
  ptrace(PTRACE_CONT, child, nullptr, nullptr);

  long peakKib = -1;
  double endSteady = 0;
  rusage usage{};
  for (;;) {
    if (wait4(child, &status, 0, &usage) != child) {
      if (errno == EINTR) continue;
      std::perror("peklar-run-stats: wait4");
      return kCannotStart;
    }
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;
    if (!WIFSTOPPED(status)) continue;
    int signal = WSTOPSIG(status);
    if (signal == SIGTRAP && (status >> 16) == PTRACE_EVENT_EXIT) {
      // The process is leaving: its memory is still mapped, its peak final.
      peakKib = PeakResidentKib(child);
      endSteady = SteadySeconds();
      signal = 0;
    } else if (signal == SIGTRAP) {
      signal = 0;  // a later exec of the same process: nothing to pass on
    }
    // Any other stop is a signal for the command: hand it on.
    ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
  }
  if (endSteady == 0) endSteady = SteadySeconds();
  const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);

  std::ostringstream line;
  char text[200];
  std::snprintf(text, sizeof text, "wall_s %.6f user_s %.3f sys_s %.3f vmhwm_kib %ld status %d\n",
                endSteady - execSteady, Seconds(usage.ru_utime), Seconds(usage.ru_stime), peakKib,
                exitStatus);
  if (statsFile.empty()) {
    std::cerr << text;
  } else {
    std::ofstream out(statsFile);
    out << text;
  }
  return exitStatus;
}
