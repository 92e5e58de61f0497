// station-child: one station of a lab whose stations share a run directory. In the current
// directory it loads the top-ten list (as the program does at its start), writes "L", waits for a
// byte on standard input, then does what the program does for one completed test and its end:
// ranks the result in, appends its row to the results record, saves the list. It writes the
// monotonic clock in microseconds before and after the record and the save, as "A <us>" and
// "D <us>" lines, so that the driver can see whether saves overlapped.
//
//   station-child [--slow-writes MICROSECONDS] NAME COUNT
//
// --slow-writes: every write, flush and rename waits this long first, so that the appends and
// saves of stations started together overlap.
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "administration/TestState.h"
#include "platform/FileSystemCalls.h"
#include "platform/Host.h"
#include "platform/virtual/VirtualHost.h"
#include "registration/Participant.h"
#include "scoring/Norms.h"
#include "scoring/ResultsRecord.h"
#include "tools/killsave/SlowCalls.h"
#include "topten/TopTenTable.h"

namespace {

long Microseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000L + now.tv_nsec / 1000;
}

void Say(const std::string& text) {
  // Unbuffered, so the driver sees it at once.
  [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
}

int Usage() {
  std::cerr << "usage: station-child [--slow-writes MICROSECONDS] NAME COUNT\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace peklar;
  const int first = slow::ReadCommandLine(argc, argv);
  if (first == 0) return Usage();

  VirtualHost host;  // a writable medium with room to spare: the probe lets the save go ahead
  InstallHost(&host);
  LoadTopTen();
  Say("L");
  char go = 0;
  if (::read(STDIN_FILENO, &go, 1) != 1) return 1;

  const ScopedSystemCalls slowed(slow::Calls());
  Participant who;
  who.name = argv[first];
  who.birthDate = "1980-01-01";
  const auto count = static_cast<std::int16_t>(std::atoi(argv[first + 1]));
  InsertResult(who, count);
  TestOutcome test;
  test.correctCount = count;
  Say("A " + std::to_string(Microseconds()) + "\n");
  AppendResultsRecord(who, test, TestScore{});
  SaveTopTen();
  Say("D " + std::to_string(Microseconds()) + "\n");
  return 0;
}
