#pragma once

#include <string>
#include <vector>

#include "platform/virtual/VirtualHost.h"

// The command line of peklar-headless:
//   peklar-headless [--script FILE] [--shots DIR] [--sound-log FILE]
//                   [--start "YYYY-MM-DD HH:MM:SS"] [--no-graphics]
//                   [--medium ok|readonly|full|free=N] [--max-seconds N]
namespace peklar {

struct HeadlessSetup {
  VirtualHost::Options host;
  std::string script;    // empty: no script
  std::string soundLog;  // empty: no sound log
};

// What is wrong with a command line.
struct UsageError {
  std::string message;
};

extern const char* const kHeadlessUsage;

// Throws UsageError for an unknown option, a missing or bad value.
HeadlessSetup ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace peklar
