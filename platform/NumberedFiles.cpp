/*
 * Keeps the table of open files that the opening, reading and writing code shares. An opener calls
 * CheckNumberFree, opens a descriptor and hands it over with Adopt, which replaces the slot
 * unchecked. Later calls find the file through Opened or OpenedInAnyMode, which raise on a wrong
 * number or mode, until Close or ResetFiles frees the number.
 */
#include "platform/NumberedFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <utility>

#include "platform/Failure.h"
#include "platform/FileErrors.h"
#include "platform/FileSystemCalls.h"
#include "platform/FileTable.h"

namespace peklar {

namespace {

std::array<std::optional<OpenFile>, kHighestFileNumber + 1> files;

std::optional<OpenFile>& Slot(int fileNumber) {
  return files[static_cast<std::size_t>(fileNumber)];
}

void CloseDescriptor(int fd) {
  // An interrupted close is not repeated: on Linux the descriptor is already gone, and its number
  // may by then belong to another file.
  if (::close(fd) != 0 && errno != EINTR) RaiseFileError(errno);
}

}  // namespace

void CheckNumberRange(int fileNumber) {
  if (fileNumber < 1 || fileNumber > kHighestFileNumber) Raise(kBadFileNumber);
}

void CheckNumberFree(int fileNumber) {
  CheckNumberRange(fileNumber);
  if (Slot(fileNumber)) Raise(kFileAlreadyOpen);
}

OpenFile& OpenedInAnyMode(int fileNumber) {
  CheckNumberRange(fileNumber);
  if (!Slot(fileNumber)) Raise(kBadFileNumber);
  return *Slot(fileNumber);
}

OpenFile& Opened(int fileNumber, FileMode mode) {
  OpenFile& f = OpenedInAnyMode(fileNumber);
  if (f.mode != mode) Raise(kBadFileMode);
  return f;
}

void Adopt(int fileNumber, OpenFile file) {
  Slot(fileNumber) = std::move(file);
}

void WriteAll(int fd, const char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    // A negative offset writes at the descriptor's own position. With offset 200, a write that
    // takes 60 of 100 bytes leaves 40 to go at 260.
    ssize_t written = offset < 0 ? SystemCalls().write(fd, data, size)
                                 : SystemCalls().pwrite(fd, data, size, offset);
    if (written < 0) {
      if (errno == EINTR) continue;
      RaiseFileError(errno);
    }
    // Without this, a write that makes no progress would loop forever.
    if (written == 0) Raise(kDiskFull);
    data += written;
    size -= static_cast<std::size_t>(written);
    if (offset >= 0) offset += written;
  }
}

int FreeFile() {
  for (int n = 1; n <= kHighestFileNumber; ++n) {
    if (!Slot(n)) return n;
  }
  Raise(kTooManyFiles);
}

long FileLength(int fileNumber) {
  const OpenFile& f = OpenedInAnyMode(fileNumber);
  struct stat status {};
  if (::fstat(f.fd, &status) != 0) RaiseFileError(errno);
  return status.st_size;
}

void Close(int fileNumber) {
  CheckNumberRange(fileNumber);
  if (!Slot(fileNumber)) return;
  int fd = Slot(fileNumber)->fd;
  // Emptied before the close, which may raise, so the number is free either way.
  Slot(fileNumber).reset();
  CloseDescriptor(fd);
}

void ResetFiles() {
  for (auto& f : files) {
    if (f) ::close(f->fd);
    f.reset();
  }
}

}  // namespace peklar
