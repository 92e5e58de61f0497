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

#include <string>

#include "administration/TestState.h"
#include "platform/FileSystemCalls.h"
#include "registration/Participant.h"
#include "scoring/Norms.h"
#include "scoring/ResultsRecord.h"
#include "tools/child/ChildProgram.h"
#include "topten/TopTenTable.h"

namespace {

long Microseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000L + now.tv_nsec / 1000;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace peklar;
  return child::RunChild(argc, argv, "station-child", [](const child::ChildCommand& command) {
    child::Say("L");
    char go = 0;
    if (::read(STDIN_FILENO, &go, 1) != 1) return 1;

    const ScopedSystemCalls slowed(child::SlowedCalls(command.slowWrites));
    Participant who;
    who.name = command.name;
    who.birthDate = "1980-01-01";
    InsertResult(who, command.count);
    TestOutcome test;
    test.correctCount = command.count;
    child::Say("A " + std::to_string(Microseconds()) + "\n");
    AppendResultsRecord(who, test, TestScore{});
    SaveTopTen();
    child::Say("D " + std::to_string(Microseconds()) + "\n");
    return 0;
  });
}
