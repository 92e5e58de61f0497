#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <limits>
#include <memory>

#include "platform/Failure.h"
#include "platform/FileErrors.h"
#include "platform/FileSystemCalls.h"
#include "platform/Host.h"
#include "platform/Numbers.h"

namespace peklar {

namespace {

constexpr int kHighestFileNumber = 255;
constexpr int kLongestRecord = 32767;
// A text file is read into memory when it is opened; a larger file is read only this far, so
// that no file in the directory can exhaust memory.
constexpr std::size_t kInputLimit = std::size_t{16} << 20;

enum class FileMode { Random, Input, Output };

struct OpenFile {
  int fd = -1;
  FileMode mode = FileMode::Random;
  int recordLength = 0;
  bool readOnly = false;       // Random: opened for reading only (a read-only file or medium)
  bool lastReadShort = false;  // Random: the last GetRecord got less than a whole record
  bool append = false;         // Output: opened by OpenForAppend
  std::string content;         // Input: the bytes read when the file was opened
  std::size_t position = 0;    // Input: the next byte to read
};

std::array<std::optional<OpenFile>, kHighestFileNumber + 1> files;

void CheckNumberRange(int fileNumber) {
  if (fileNumber < 1 || fileNumber > kHighestFileNumber) Raise(kBadFileNumber);
}

void CheckNumberFree(int fileNumber) {
  CheckNumberRange(fileNumber);
  if (files[fileNumber]) Raise(kFileAlreadyOpen);
}

OpenFile& Opened(int fileNumber, FileMode mode) {
  CheckNumberRange(fileNumber);
  if (!files[fileNumber]) Raise(kBadFileNumber);
  if (files[fileNumber]->mode != mode) Raise(kBadFileMode);
  return *files[fileNumber];
}

// Opens a regular file; returns the descriptor, or -1 with errno set. O_NONBLOCK keeps a FIFO
// that happens to carry the name from blocking the program; such a file is then refused.
int OpenRegular(std::string_view name, int flags) {
  std::string path(name);
  int fd;
  do {
    fd = SystemCalls().open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int OpenOrRaise(std::string_view name, int flags) {
  int fd = OpenRegular(name, flags);
  if (fd < 0) RaiseFileError(errno);
  return fd;
}

// Writes all the bytes, at `offset` or (negative offset) at the file position. A write that
// makes no progress means the medium is full.
void WriteAll(int fd, const char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    ssize_t written = offset < 0 ? SystemCalls().write(fd, data, size)
                                 : SystemCalls().pwrite(fd, data, size, offset);
    if (written < 0) {
      if (errno == EINTR) continue;
      RaiseFileError(errno);
    }
    if (written == 0) Raise(kDiskFull);
    data += written;
    size -= static_cast<std::size_t>(written);
    if (offset >= 0) offset += written;
  }
}

std::string ReadAtMost(int fd, std::size_t limit) {
  std::string content;
  std::array<char, 65536> buffer;
  while (content.size() < limit) {
    std::size_t want = std::min(buffer.size(), limit - content.size());
    ssize_t got = SystemCalls().read(fd, buffer.data(), want);
    if (got < 0) {
      if (errno == EINTR) continue;
      RaiseFileError(errno);
    }
    if (got == 0) break;
    content.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return content;
}

void CloseDescriptor(int fd) {
  if (::close(fd) != 0 && errno != EINTR) RaiseFileError(errno);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}
bool EndsItem(char c) {
  return c == ',' || IsLineEnd(c);
}

bool AtEnd(const OpenFile& f) {
  return f.position >= f.content.size();
}
char Current(const OpenFile& f) {
  return f.content[f.position];
}

// A CR, with a LF right after it belonging to it, or a lone LF.
void SkipLineEnd(OpenFile& f) {
  if (AtEnd(f)) return;
  if (Current(f) == '\r') {
    ++f.position;
    if (!AtEnd(f) && Current(f) == '\n') ++f.position;
  } else if (Current(f) == '\n') {
    ++f.position;
  }
}

void SkipBlanksAndLineEnds(OpenFile& f) {
  while (!AtEnd(f) && (IsBlank(Current(f)) || IsLineEnd(Current(f)))) ++f.position;
}

// The comma or line end that ends an item.
void SkipSeparator(OpenFile& f) {
  if (AtEnd(f)) return;
  if (Current(f) == ',') {
    ++f.position;
  } else {
    SkipLineEnd(f);
  }
}

// The bytes from the position up to the next comma or line end, which is then consumed.
std::string TakeUnquoted(OpenFile& f) {
  std::size_t start = f.position;
  while (!AtEnd(f) && !EndsItem(Current(f))) ++f.position;
  std::string item = f.content.substr(start, f.position - start);
  SkipSeparator(f);
  return item;
}

}  // namespace

int FreeFile() {
  for (int n = 1; n <= kHighestFileNumber; ++n) {
    if (!files[n]) return n;
  }
  Raise(kTooManyFiles);
}

void OpenRandom(int fileNumber, std::string_view name, int recordLength) {
  CheckNumberFree(fileNumber);
  CheckFileName(name);
  if (recordLength < 1 || recordLength > kLongestRecord) Raise(kIllegalFunctionCall);
  OpenFile f;
  f.mode = FileMode::Random;
  f.recordLength = recordLength;
  f.fd = OpenRegular(name, O_RDWR | O_CREAT);
  if (f.fd < 0) {
    int error = errno;
    // A write-protected file or medium can still be read; writing then fails with 70.
    if (error == EACCES || error == EROFS) f.fd = OpenRegular(name, O_RDONLY);
    if (f.fd < 0) RaiseFileError(error);
    f.readOnly = true;
  }
  files[fileNumber] = std::move(f);
}

std::vector<std::uint8_t> GetRecord(int fileNumber, long recordNumber) {
  OpenFile& f = Opened(fileNumber, FileMode::Random);
  if (recordNumber < 1 ||
      recordNumber - 1 > std::numeric_limits<off_t>::max() / f.recordLength - 1) {
    Raise(kBadRecordNumber);
  }
  std::vector<std::uint8_t> record(static_cast<std::size_t>(f.recordLength), 0);
  off_t offset = static_cast<off_t>(recordNumber - 1) * f.recordLength;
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
  if (recordNumber < 1 ||
      recordNumber - 1 > std::numeric_limits<off_t>::max() / f.recordLength - 1) {
    Raise(kBadRecordNumber);
  }
  if (bytes.size() > static_cast<std::size_t>(f.recordLength)) Raise(kIllegalFunctionCall);
  if (f.readOnly) Raise(kPermissionDenied);
  // A shorter value fills the front of the record; the rest of the record is zero.
  std::vector<std::uint8_t> record(bytes);
  record.resize(static_cast<std::size_t>(f.recordLength), 0);
  WriteAll(f.fd, reinterpret_cast<const char*>(record.data()), record.size(),
           static_cast<off_t>(recordNumber - 1) * f.recordLength);
}

long FileLength(int fileNumber) {
  CheckNumberRange(fileNumber);
  if (!files[fileNumber]) Raise(kBadFileNumber);
  struct stat status {};
  if (::fstat(files[fileNumber]->fd, &status) != 0) RaiseFileError(errno);
  return static_cast<long>(status.st_size);
}

bool EndOfFile(int fileNumber) {
  CheckNumberRange(fileNumber);
  if (!files[fileNumber]) Raise(kBadFileNumber);
  OpenFile& f = *files[fileNumber];
  switch (f.mode) {
    case FileMode::Random:
      return f.lastReadShort;
    case FileMode::Input: {
      // Trailing blanks and line ends hold no further item, so they count as nothing.
      std::size_t saved = f.position;
      SkipBlanksAndLineEnds(f);
      bool end = AtEnd(f);
      f.position = saved;
      return end;
    }
    case FileMode::Output:
      break;
  }
  Raise(kBadFileMode);
}

void OpenForInput(int fileNumber, std::string_view name) {
  CheckNumberFree(fileNumber);
  CheckFileName(name);
  OpenFile f;
  f.mode = FileMode::Input;
  f.fd = OpenOrRaise(name, O_RDONLY);
  try {
    f.content = ReadAtMost(f.fd, kInputLimit);
  } catch (const RuntimeFailure&) {
    ::close(f.fd);
    throw;
  }
  files[fileNumber] = std::move(f);
}

void OpenForOutput(int fileNumber, std::string_view name) {
  CheckNumberFree(fileNumber);
  CheckFileName(name);
  OpenFile f;
  f.mode = FileMode::Output;
  f.fd = OpenOrRaise(name, O_WRONLY | O_CREAT | O_TRUNC);
  files[fileNumber] = std::move(f);
}

void OpenForNewOutput(int fileNumber, std::string_view name) {
  CheckNumberFree(fileNumber);
  CheckFileName(name);
  OpenFile f;
  f.mode = FileMode::Output;
  // O_EXCL refuses whatever already stands under the name, a symbolic link included, so the
  // bytes written can only land in a file created here.
  f.fd = OpenOrRaise(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
  files[fileNumber] = std::move(f);
}

void CheckWritable(std::string_view name) {
  CheckFileName(name);
  const int fd = OpenRegular(name, O_WRONLY);
  if (fd < 0) RaiseFileError(errno);
  ::close(fd);
}

std::optional<std::uint8_t> LastByteOf(std::string_view name) {
  CheckFileName(name);
  const int fd = OpenRegular(name, O_RDONLY);
  if (fd < 0) return std::nullopt;
  std::optional<std::uint8_t> last;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && status.st_size > 0) {
    std::uint8_t byte = 0;
    if (SystemCalls().pread(fd, &byte, 1, status.st_size - 1) == 1) last = byte;
  }
  ::close(fd);
  return last;
}

void OpenForAppend(int fileNumber, std::string_view name) {
  CheckNumberFree(fileNumber);
  CheckFileName(name);
  OpenFile f;
  f.mode = FileMode::Output;
  f.append = true;
  f.fd = OpenOrRaise(name, O_WRONLY | O_CREAT | O_APPEND);
  files[fileNumber] = std::move(f);
}

std::string ReadLineFrom(int fileNumber) {
  OpenFile& f = Opened(fileNumber, FileMode::Input);
  if (AtEnd(f)) Raise(kInputPastEndOfFile);
  std::size_t start = f.position;
  while (!AtEnd(f) && !IsLineEnd(Current(f))) ++f.position;
  std::string line = f.content.substr(start, f.position - start);
  SkipLineEnd(f);
  return line;
}

// The bytes of an input file from the current position to its end, as they are.
std::string ReadRestFrom(int fileNumber) {
  OpenFile& f = Opened(fileNumber, FileMode::Input);
  std::string rest = f.content.substr(f.position);
  f.position = f.content.size();
  return rest;
}

std::string ReadItem(int fileNumber) {
  OpenFile& f = Opened(fileNumber, FileMode::Input);
  SkipBlanksAndLineEnds(f);
  if (AtEnd(f)) Raise(kInputPastEndOfFile);
  if (Current(f) != '"') {
    std::string item = TakeUnquoted(f);
    while (!item.empty() && IsBlank(item.back())) item.pop_back();
    return item;
  }
  // A quoted item runs to the closing quote, or to the end of the file when it has none;
  // whatever follows it up to the comma or line end is passed over.
  std::size_t start = f.position + 1;
  std::size_t close = std::min(f.content.find('"', start), f.content.size());
  std::string item = f.content.substr(start, close - start);
  f.position = std::min(close + 1, f.content.size());
  TakeUnquoted(f);
  return item;
}

std::int16_t ReadNumberItem(int fileNumber) {
  OpenFile& f = Opened(fileNumber, FileMode::Input);
  SkipBlanksAndLineEnds(f);
  if (AtEnd(f)) Raise(kInputPastEndOfFile);
  double value = TextNumber(TakeUnquoted(f));
  try {
    return RoundHalfEven(value);
  } catch (const RuntimeFailure&) {
    return 0;  // a hand-edited file may hold a number that no 16-bit item can take
  }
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

void FlushToDisk(int fileNumber) {
  CheckNumberRange(fileNumber);
  if (!files[fileNumber]) Raise(kBadFileNumber);
  if (SystemCalls().fsync(files[fileNumber]->fd) != 0) {
    Raise(errno == ENOSPC || errno == EDQUOT ? kDiskFull : kDeviceIoError);
  }
}

void Close(int fileNumber) {
  CheckNumberRange(fileNumber);
  // Closing a number that is not open does nothing, as it always did.
  if (!files[fileNumber]) return;
  int fd = files[fileNumber]->fd;
  files[fileNumber].reset();
  CloseDescriptor(fd);
}

void CloseAll() {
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

void ResetFiles() {
  for (auto& f : files) {
    if (f) ::close(f->fd);
    f.reset();
  }
}

void DeleteFile(std::string_view name) {
  CheckFileName(name);
  std::string path(name);
  if (SystemCalls().unlink(path.c_str()) != 0) RaiseFileError(errno);
}

void RenameFile(std::string_view from, std::string_view to) {
  CheckFileName(from);
  CheckFileName(to);
  std::string fromPath(from), toPath(to);
  if (SystemCalls().rename(fromPath.c_str(), toPath.c_str()) != 0) RaiseFileError(errno);
}

std::optional<std::string> FindFileIgnoringCase(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  auto isRegular = [](const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
  };
  auto sameIgnoringCase = [&](std::string_view other) {
    return std::equal(name.begin(), name.end(), other.begin(), other.end(), [](char a, char b) {
      auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
      return lower(a) == lower(b);
    });
  };
  std::string exact(name);
  if (isRegular(exact)) return exact;
  std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir("."), ::closedir);
  if (!directory) return std::nullopt;
  // Several names can match; the smallest is taken, so the answer does not depend on the
  // order in which the directory lists them.
  std::optional<std::string> found;
  while (const dirent* entry = ::readdir(directory.get())) {
    std::string candidate = entry->d_name;
    if (sameIgnoringCase(candidate) && isRegular(candidate) && (!found || candidate < *found)) {
      found = candidate;
    }
  }
  return found;
}

MediumState ProbeCurrentMedium() {
  return CurrentHost().ProbeMedium();
}

}  // namespace peklar
