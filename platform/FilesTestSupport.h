#pragma once

// For the tests of the numbered files: two operations that the program itself never needs.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/Failure.h"
#include "platform/FileErrors.h"
#include "platform/FileTable.h"
#include "platform/NumberedFiles.h"
#include "platform/SafeOpen.h"

namespace peklar::testing {

// A sequential file for output, created (for its owner only, 0600) or emptied when it exists.
// As every open for writing it refuses a link and a read-only file (70).
inline void OpenForOutput(int fileNumber, std::string_view name) {
  CheckNumberFree(fileNumber);
  CheckFileName(name);
  OpenFile f;
  f.mode = FileMode::Output;
  f.fd = OpenForWritingHere(name, O_WRONLY, true, kPrivateFileMode);
  if (f.fd < 0) RaiseFileError(errno);
  // Emptied only once it is known to be this directory's own file, never through a link.
  if (::ftruncate(f.fd, 0) != 0) {
    const int error = errno;
    ::close(f.fd);
    RaiseFileError(error);
  }
  Adopt(fileNumber, std::move(f));
}

// Closes every open file; the first failure is raised once all are closed.
inline void CloseAll() {
  std::optional<RuntimeFailure> first;
  for (int n = 1; n <= kHighestFileNumber; ++n) {
    try {
      Close(n);
    } catch (const RuntimeFailure& failure) {
      if (!first) first = failure;
    }
  }
  if (first) throw *first;
}

}  // namespace peklar::testing
