// killsave-child: in the current directory, loads the top-ten list, ranks one result in and
// saves the list, exactly as the program does at its end. It writes "R" to standard output
// just before the save and "D" once the save has returned, so that the driver can time its
// kill against the save.
//
//   killsave-child [--slow-writes MICROSECONDS] NAME COUNT
//
// --slow-writes: every write, flush and rename of the save waits this long first, so that the
// save lasts long enough for kills to land in the middle of it as well as around it.
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/FileSystemCalls.h"
#include "platform/Host.h"
#include "platform/virtual/VirtualHost.h"
#include "registration/Participant.h"
#include "tools/killsave/SlowCalls.h"
#include "topten/TopTenTable.h"

namespace {

void Signal(char c) {
  // Unbuffered, so the driver sees it at once.
  [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, &c, 1);
}

int Usage() {
  std::cerr << "usage: killsave-child [--slow-writes MICROSECONDS] NAME COUNT\n";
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
  Participant who;
  who.name = argv[first];
  InsertResult(who, static_cast<std::int16_t>(std::atoi(argv[first + 1])));

  const ScopedSystemCalls slowed(slow::Calls());
  Signal('R');
  SaveTopTen();
  Signal('D');
  return 0;
}
