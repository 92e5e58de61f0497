/*
 * Runs a program as a child process in a given directory, its standard output, and on request its
 * input, piped to the caller. Arguments and pipes are made first; after the fork the child rewires
 * its descriptors and executes the program, while the parent keeps the opposite ends.
 */
#include "tools/child/StartChild.h"

#include <errno.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace peklar::child {

namespace {

[[noreturn]] void Fail(const char* call) {
  // The driver's name before the call's, as perror would print it in the driver itself.
  std::fprintf(stderr, "%s: ", program_invocation_short_name);
  std::perror(call);
  std::exit(1);
}

}  // namespace

ChildProcess StartChild(const std::string& program, const std::filesystem::path& directory,
                        const ChildCommand& command, ChildStart how) {
  // Everything the child needs is made before the fork.
  std::vector<std::string> words = ChildArguments(command);
  words.insert(words.begin(), program);
  std::vector<char*> argv;
  // These pointers lead into the strings of words, which must stay unchanged until execv.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  int in[2] = {-1, -1}, out[2];
  if ((how.input && ::pipe(in) != 0) || ::pipe(out) != 0) Fail("pipe");
  const pid_t pid = ::fork();
  if (pid < 0) Fail("fork");
  if (pid == 0) {
    if (how.processor) {
      cpu_set_t cpus;
      CPU_ZERO(&cpus);
      CPU_SET(*how.processor, &cpus);
      ::sched_setaffinity(0, sizeof cpus, &cpus);
    }
    if (how.input) {
      ::dup2(in[0], STDIN_FILENO);
      ::close(in[0]);
      ::close(in[1]);
    }
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    // A relative program path is resolved from the new directory. _exit keeps stdio output
    // buffered before the fork from being written twice.
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  // If the parent kept out[1] open, reading out[0] would never reach end of file.
  if (how.input) ::close(in[0]);
  ::close(out[1]);
  return {pid, how.input ? in[1] : -1, out[0]};
}

}  // namespace peklar::child
