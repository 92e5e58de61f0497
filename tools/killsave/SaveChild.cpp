// killsave-child: in the current directory, loads the top-ten list, ranks one result in and
// saves the list, exactly as the program does at its end. It writes "R" to standard output
// just before the save and "D" once the save has returned, so that the driver can time its
// kill against the save.
//
//   killsave-child [--slow-writes MICROSECONDS] NAME COUNT
//
// --slow-writes: every write, flush and rename of the save waits this long first, so that the
// save lasts long enough for kills to land in the middle of it as well as around it.
#include "platform/FileSystemCalls.h"
#include "registration/Participant.h"
#include "tools/child/ChildProgram.h"
#include "topten/TopTenTable.h"

int main(int argc, char** argv) {
  using namespace peklar;
  return child::RunChild(argc, argv, "killsave-child", [](const child::ChildCommand& command) {
    Participant who;
    who.name = command.name;
    InsertResult(who, command.count);

    const ScopedSystemCalls slowed(child::SlowedCalls(command.slowWrites));
    child::Say("R");
    SaveTopTen();
    child::Say("D");
    return 0;
  });
}
