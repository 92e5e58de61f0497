#pragma once

// The start of the file tests' child programs (killsave-child, station-child), which do in the
// current directory what the program does with its top-ten list and results record.
#include <functional>
#include <string_view>

#include "platform/FileSystemCalls.h"
#include "tools/child/ChildCommand.h"

namespace peklar::child {

// Reads the command line (for another one: the usage of `program` and status 2), installs a
// virtual host whose medium is writable with room to spare (so the probe lets a save go ahead),
// loads the top-ten list, then runs `work` and returns its status.
int RunChild(int argc, char** argv, std::string_view program,
             const std::function<int(const ChildCommand&)>& work);

// The real file-system calls, with every write, flush and rename waiting `microseconds` first
// when that is above 0, so that a save lasts long enough for a kill or another program's save
// to land in the middle of it.
FileSystemCalls SlowedCalls(long microseconds);

// Writes to standard output unbuffered, so that the driver sees it at once.
void Say(std::string_view text);

}  // namespace peklar::child
