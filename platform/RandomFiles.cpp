#include "platform/RandomFiles.h"

#include <fcntl.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <limits>
#include <utility>

#include "platform/Failure.h"
#include "platform/FileErrors.h"
#include "platform/FileSystemCalls.h"
#include "platform/FileTable.h"
#include "platform/SafeOpen.h"

namespace peklar {

namespace {

constexpr int kLongestRecord = 32767;

// The record's offset in the file; fails with 63 for a number before the first record or so
// far on that the offset would not fit.
off_t RecordOffset(const OpenFile& f, long recordNumber) {
  if (recordNumber < 1 ||
      recordNumber - 1 > std::numeric_limits<off_t>::max() / f.recordLength - 1) {
    Raise(kBadRecordNumber);
  }
  return off_t{recordNumber - 1} * f.recordLength;
}

}  // namespace

void OpenRandom(int fileNumber, std::string_view name, int recordLength) {
  CheckNumberFree(fileNumber);
  CheckFileName(name);
  if (recordLength < 1 || recordLength > kLongestRecord) Raise(kIllegalFunctionCall);
  OpenFile f;
  f.mode = FileMode::Random;
  f.recordLength = recordLength;
  f.fd = OpenForWritingHere(name, O_RDWR, true, kDataFileMode);
  if (f.fd < 0) {
    int error = errno;
    // A write-protected file or medium can still be read, and so can a file through a link;
    // writing then fails with 70.
    if (error == EACCES || error == EROFS || error == EPERM || error == ELOOP || error == EMLINK) {
      f.fd = OpenRegular(name, O_RDONLY);
    }
    if (f.fd < 0) RaiseFileError(error);
    f.readOnly = true;
  }
  Adopt(fileNumber, std::move(f));
}

std::vector<std::uint8_t> GetRecord(int fileNumber, long recordNumber) {
  OpenFile& f = Opened(fileNumber, FileMode::Random);
  const off_t offset = RecordOffset(f, recordNumber);
  std::vector<std::uint8_t> record(static_cast<std::size_t>(f.recordLength), 0);
  std::size_t got = 0;
  while (got < record.size()) {
    ssize_t n = SystemCalls().pread(f.fd, record.data() + got, record.size() - got,
                                    offset + static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseFileError(errno);
    }
    if (n == 0) break;  // the end of the file: the rest stays zero
    got += static_cast<std::size_t>(n);
  }
  f.lastReadShort = got < record.size();
  return record;
}

void PutRecord(int fileNumber, long recordNumber, const std::vector<std::uint8_t>& bytes) {
  OpenFile& f = Opened(fileNumber, FileMode::Random);
  const off_t offset = RecordOffset(f, recordNumber);
  if (bytes.size() > static_cast<std::size_t>(f.recordLength)) Raise(kIllegalFunctionCall);
  if (f.readOnly) Raise(kPermissionDenied);
  std::vector<std::uint8_t> record(bytes);
  record.resize(static_cast<std::size_t>(f.recordLength), 0);
  WriteAll(f.fd, reinterpret_cast<const char*>(record.data()), record.size(), offset);
}

void CheckOpenedForWriting(int fileNumber) {
  if (Opened(fileNumber, FileMode::Random).readOnly) Raise(kPermissionDenied);
}

}  // namespace peklar
