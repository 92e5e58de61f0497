#pragma once

// The command line of the file tests' child programs (killsave-child, station-child), as their
// drivers write it and the children read it:
//   CHILD [--slow-writes MICROSECONDS] NAME COUNT
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace peklar::child {

struct ChildCommand {
  long slowWrites = 0;  // microseconds each write, flush and rename of the child waits first
  std::string name;     // the participant's name of the result the child ranks in
  std::int16_t count = 0;
};

inline constexpr const char* kSlowWritesOption = "--slow-writes";

// The arguments after the program's name; the option only when the writes are slowed.
inline std::vector<std::string> ChildArguments(const ChildCommand& command) {
  std::vector<std::string> arguments;
  if (command.slowWrites > 0) {
    arguments.insert(arguments.end(), {kSlowWritesOption, std::to_string(command.slowWrites)});
  }
  arguments.insert(arguments.end(), {command.name, std::to_string(command.count)});
  return arguments;
}

// The command read back from a child's argv; nothing for a command line of another shape.
inline std::optional<ChildCommand> ReadChildCommand(int argc, char** argv) {
  ChildCommand command;
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], kSlowWritesOption) == 0) {
    command.slowWrites = std::atol(argv[2]);
    first = 3;
  }
  if (argc - first != 2 || command.slowWrites < 0) return std::nullopt;
  command.name = argv[first];
  command.count = static_cast<std::int16_t>(std::atoi(argv[first + 1]));
  return command;
}

}  // namespace peklar::child
