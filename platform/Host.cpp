#include "platform/Host.h"

#include <stdexcept>

namespace peklar {

namespace {
Host* installedHost = nullptr;
}  // namespace

void InstallHost(Host* host) {
  installedHost = host;
}

Host& CurrentHost() {
  // Every platform operation needs a host; running without one is a programming error of the
  // caller (main or a test), not a run-time failure of the program.
  if (installedHost == nullptr) throw std::logic_error("no host installed");
  return *installedHost;
}

bool HostInstalled() {
  return installedHost != nullptr;
}

}  // namespace peklar
