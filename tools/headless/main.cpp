// peklar-headless: the whole program on the virtual host, driven by a script.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainSequence.h"
#include "platform/Display.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/virtual/Script.h"
#include "platform/virtual/VirtualHost.h"
#include "tools/headless/CommandLine.h"

namespace {

constexpr int kBadCommandLine = 2;

int Fail(const std::string& message) {
  std::cerr << "peklar-headless: " << message << "\n";
  return kBadCommandLine;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace peklar;

  HeadlessSetup setup;
  try {
    setup = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    std::cerr << "peklar-headless: " << e.message << "\n" << kHeadlessUsage;
    return kBadCommandLine;
  }

  // Everything that can be wrong with the inputs is found before anything runs.
  std::vector<ScriptEvent> events;
  if (!setup.script.empty()) {
    std::error_code error;
    std::ifstream in(setup.script, std::ios::binary);
    // A directory opens like a file on Linux but cannot be read.
    if (!in.is_open() || std::filesystem::is_directory(setup.script, error)) {
      return Fail("cannot read the script " + setup.script);
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return Fail("cannot read the script " + setup.script);
    try {
      events = ParseScript(text.str());
    } catch (const ScriptError& e) {
      return Fail(setup.script + ":" + std::to_string(e.line) + ": " + e.message);
    }
  }
  std::error_code ignored;  // a directory that cannot be made is found just below
  std::filesystem::create_directories(setup.host.shotDirectory, ignored);
  if (!std::filesystem::is_directory(setup.host.shotDirectory)) {
    return Fail("cannot create the screenshot directory " + setup.host.shotDirectory);
  }
  std::ofstream soundLog;
  if (!setup.soundLog.empty()) {
    soundLog.open(setup.soundLog, std::ios::binary | std::ios::trunc);
    if (!soundLog) return Fail("cannot write the sound log " + setup.soundLog);
  }

  VirtualHost host(setup.host);
  ScheduleScript(host, events);
  InstallHost(&host);

  int status = 0;
  try {
    status = RunProgram();
  } catch (const EndOfRun& end) {
    status = end.exitStatus;
  } catch (const RuntimeFailure& failure) {
    // The failure rule handles every failure inside the run; one that gets here is a fault.
    std::cerr << "peklar-headless: run-time failure " << failure.number << " left the program\n";
    status = 1;
  }
  // Writes the final text screen unless the program has already ended the run itself.
  host.Finish(CurrentDisplay());
  if (status == 3) {
    std::cerr << "peklar-headless: stopped at " << host.Elapsed() << " virtual seconds"
              << (host.ScriptDone() ? ", the script done" : ", the script not done") << "\n";
  }

  if (soundLog.is_open()) {
    host.WriteSoundLog(soundLog);
    soundLog.close();
    if (!soundLog) {
      std::cerr << "peklar-headless: cannot write the sound log " << setup.soundLog << "\n";
    }
  }
  return status;
}
