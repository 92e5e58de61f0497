#include "platform/OutputFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <utility>

#include "platform/Failure.h"
#include "platform/FileErrors.h"
#include "platform/FileTable.h"
#include "platform/SafeOpen.h"

namespace peklar {

void OpenForAppend(int fileNumber, std::string_view name) {
  CheckNumberFree(fileNumber);
  CheckFileName(name);
  OpenFile f;
  f.mode = FileMode::Output;
  f.append = true;
  f.fd = OpenForWritingHere(name, O_WRONLY | O_APPEND, true, kPrivateFileMode);
  if (f.fd < 0) RaiseFileError(errno);
  Adopt(fileNumber, std::move(f));
}

void WriteRecord(int fileNumber, const std::vector<WriteItem>& items) {
  OpenFile& f = Opened(fileNumber, FileMode::Output);
  std::string record;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) record += ',';
    if (items[i].text) {
      record += '"' + *items[i].text + '"';
    } else {
      record += std::to_string(items[i].number);
    }
  }
  record += "\r\n";
  WriteAll(f.fd, record.data(), record.size(), -1);
}

void WriteBytes(int fileNumber, std::string_view bytes) {
  OpenFile& f = Opened(fileNumber, FileMode::Output);
  if (!f.append) {
    WriteAll(f.fd, bytes.data(), bytes.size(), -1);
    return;
  }
  // Appended bytes start at the file's present end; a failure part of the way through cuts the
  // file back there, so it holds either all of the bytes or none of them.
  struct stat status {};
  if (::fstat(f.fd, &status) != 0) RaiseFileError(errno);
  try {
    WriteAll(f.fd, bytes.data(), bytes.size(), -1);
  } catch (const RuntimeFailure&) {
    // Should the cut fail too, the write's own failure is still the one reported.
    [[maybe_unused]] const int cut = ::ftruncate(f.fd, status.st_size);
    throw;
  }
}

}  // namespace peklar
