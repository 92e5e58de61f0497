#pragma once

// How the drivers of the file tests (killsave, stations) start a child program.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "tools/child/ChildCommand.h"

namespace peklar::child {

struct ChildProcess {
  pid_t pid = -1;
  int input = -1;   // the write end of the child's standard input, or -1 when it has none
  int output = -1;  // the read end of the child's standard output
};

struct ChildStart {
  bool input = false;  // give the child a pipe for its standard input
  std::optional<std::size_t> processor = std::nullopt;  // run the child on this processor alone
};

// Starts `program` in `directory` with the command line of `command`, its standard output going
// to a pipe. The child exits with 126 when it cannot enter the directory and 127 when the program
// cannot be run; a pipe or fork that fails ends the driver with status 1.
ChildProcess StartChild(const std::string& program, const std::filesystem::path& directory,
                        const ChildCommand& command, ChildStart how = {});

}  // namespace peklar::child
