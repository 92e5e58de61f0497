#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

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

// Modes of the files the program creates: data files readable by all, the files that hold
// participants' names and results for their owner only.
constexpr mode_t kDataFileMode = 0644;
constexpr mode_t kPrivateFileMode = 0600;

// Opens a regular file; returns the descriptor, or -1 with errno set. O_NONBLOCK keeps a FIFO
// that happens to carry the name from blocking the program; such a file is then refused.
int OpenRegular(std::string_view name, int flags, mode_t mode = kDataFileMode) {
  std::string path(name);
  int fd;
  do {
    fd = SystemCalls().open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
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

int OpenOrRaise(std::string_view name, int flags, mode_t mode = kDataFileMode) {
  int fd = OpenRegular(name, flags, mode);
  if (fd < 0) RaiseFileError(errno);
  return fd;
}

// A file whose owner has taken away its own write permission is read-only for everyone, the
// superuser included, as the read-only mark of the old file system was; every other refusal is
// the system's own permission check, made by the open itself.
bool OwnerMayWrite(const struct stat& status) {
  return (status.st_mode & S_IWUSR) != 0;
}

// Why the existing file that `status` describes (from lstat or from its descriptor) may not be
// written, as an errno value; 0 when it may.
int WriteRefusal(const struct stat& status) {
  if (S_ISLNK(status.st_mode)) return ELOOP;
  if (S_ISDIR(status.st_mode)) return EISDIR;
  if (!S_ISREG(status.st_mode)) return EINVAL;
  if (status.st_nlink > 1) return EMLINK;
  if (!OwnerMayWrite(status)) return EACCES;
  return 0;
}

// Opens `name` for writing (`access`: O_WRONLY or O_RDWR, with O_APPEND where wanted) without
// following a link, refusing what WriteRefusal refuses. With `create` a missing file is made
// with `mode`. Returns the descriptor, or -1 with errno set.
int OpenForWritingHere(std::string_view name, int access, bool create, mode_t mode) {
  // Two turns: a file that someone else creates between them is opened as an existing one.
  for (int turn = 0; turn < 2; ++turn) {
    int fd = OpenRegular(name, access | O_NOFOLLOW);
    if (fd >= 0) {
      struct stat status {};
      const int refusal = ::fstat(fd, &status) != 0 ? errno : WriteRefusal(status);
      if (refusal == 0) return fd;
      ::close(fd);
      errno = refusal;
      return -1;
    }
    if (errno != ENOENT || !create) return -1;
    fd = OpenRegular(name, access | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

int OpenForWritingOrRaise(std::string_view name, int access, bool create, mode_t mode) {
  const int fd = OpenForWritingHere(name, access, create, mode);
  if (fd < 0) RaiseFileError(errno);
  return fd;
}

// A free name `prefix` + six letters or digits, created for its owner only; -1 with errno set
// when none can be made. The letters come from the system's entropy source, never from the
// program's own random generator, whose sequence belongs to the test.
int CreateTemporary(std::string_view prefix, std::string& name) {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device entropy;
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    name = std::string(prefix);
    for (int k = 0; k < 6; ++k) name += kLetters[pick(entropy)];
    const int fd = OpenRegular(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, kPrivateFileMode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Takes the run directory's lock into `fd`; 0, or the errno value of what failed.
int LockRunDirectory(int& fd) {
  fd = OpenRegular(kLockFileName, O_RDWR | O_CREAT | O_NOFOLLOW, kPrivateFileMode);
  if (fd < 0) return errno;
  struct flock request {};
  request.l_type = F_WRLCK;
  request.l_whence = SEEK_SET;  // from the start, the whole file
  while (SystemCalls().lock(fd, &request) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd);
    fd = -1;
    return error;
  }
  return 0;
}

// An errno value in words for the operator.
std::string ErrorText(int error) {
  switch (error) {
    case ELOOP:
      return "it is a symbolic link";
    case EMLINK:
      return "it has more than one hard link";
    case EISDIR:
      return "it is a directory";
    case EINVAL:
      return "it is not a regular file";
    default:
      return std::strerror(error);
  }
}

// A write-access open of an existing file, made and closed again; 0 or the errno value.
int WriteOpenError(std::string_view name) {
  struct stat status {};
  const std::string path(name);
  if (::lstat(path.c_str(), &status) != 0) return errno;
  if (const int refusal = WriteRefusal(status)) return refusal;
  const int fd = OpenForWritingHere(name, O_WRONLY, false, 0);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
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

void CheckOpenedForWriting(int fileNumber) {
  if (Opened(fileNumber, FileMode::Random).readOnly) Raise(kPermissionDenied);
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
  f.fd = OpenForWritingOrRaise(name, O_WRONLY, true, kPrivateFileMode);
  // Emptied only once it is known to be this directory's own file, never through a link.
  if (::ftruncate(f.fd, 0) != 0) {
    const int error = errno;
    ::close(f.fd);
    RaiseFileError(error);
  }
  files[fileNumber] = std::move(f);
}

void OpenForNewOutput(int fileNumber, std::string_view name) {
  CheckNumberFree(fileNumber);
  CheckFileName(name);
  OpenFile f;
  f.mode = FileMode::Output;
  // O_EXCL refuses whatever already stands under the name, a symbolic link included, so the
  // bytes written can only land in a file created here.
  f.fd = OpenOrRaise(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, kPrivateFileMode);
  files[fileNumber] = std::move(f);
}

std::string OpenForNewTemporary(int fileNumber, std::string_view prefix) {
  CheckNumberFree(fileNumber);
  CheckFileName(prefix);
  OpenFile f;
  f.mode = FileMode::Output;
  std::string name;
  f.fd = CreateTemporary(prefix, name);
  if (f.fd < 0) RaiseFileError(errno);
  files[fileNumber] = std::move(f);
  return name;
}

void KeepOwnerAndMode(int fileNumber, std::string_view like) {
  const OpenFile& f = Opened(fileNumber, FileMode::Output);
  struct stat old {};
  const std::string path(like);
  if (::lstat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
  mode_t mode = old.st_mode & 0777;
  if (::fchown(f.fd, old.st_uid, old.st_gid) != 0 && ::fchown(f.fd, -1, old.st_gid) != 0) {
    mode &= ~static_cast<mode_t>(S_IRWXG);
  }
  [[maybe_unused]] const int kept = ::fchmod(f.fd, mode);
}

void CheckWritable(std::string_view name) {
  CheckFileName(name);
  if (const int error = WriteOpenError(name)) RaiseFileError(error);
}

bool NameTaken(std::string_view name) {
  struct stat status {};
  const std::string path(name);
  return ::lstat(path.c_str(), &status) == 0;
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
  f.fd = OpenForWritingOrRaise(name, O_WRONLY | O_APPEND, true, kPrivateFileMode);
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

void DiscardFile(int fileNumber, std::string_view name) {
  try {
    Close(fileNumber);
  } catch (const RuntimeFailure&) {
  }
  try {
    DeleteFile(name);
  } catch (const RuntimeFailure&) {
  }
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

void SyncDirectory() {
  const int fd = SystemCalls().open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) RaiseFileError(errno);
  const int synced = SystemCalls().fsync(fd);
  const int error = errno;
  ::close(fd);
  // EINVAL: a file system that does not flush directories (the rename is then as safe as it
  // can be made there).
  if (synced != 0 && error != EINVAL) {
    Raise(error == ENOSPC || error == EDQUOT ? kDiskFull : kDeviceIoError);
  }
}

void RemoveLeftovers(std::string_view prefix) {
  std::vector<std::string> leftovers;
  {
    std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir("."), ::closedir);
    if (!directory) return;
    while (const dirent* entry = ::readdir(directory.get())) {
      const std::string_view candidate = entry->d_name;
      if (candidate.size() >= prefix.size() && candidate.substr(0, prefix.size()) == prefix) {
        leftovers.emplace_back(candidate);
      }
    }
  }
  // A directory of that name is not removed: unlink refuses it.
  for (const std::string& name : leftovers) SystemCalls().unlink(name.c_str());
}

RunDirectoryLock::RunDirectoryLock() : fd_(-1) {
  if (const int error = LockRunDirectory(fd_)) RaiseFileError(error);
}

RunDirectoryLock::~RunDirectoryLock() {
  ::close(fd_);  // releases the lock
}

std::optional<std::string> WhyNoNewFile() {
  std::string name;
  const int fd = CreateTemporary("peklar.chk.", name);
  if (fd < 0) return ErrorText(errno);
  const char byte = 0;
  int error = 0;
  ssize_t written;
  do {
    written = SystemCalls().write(fd, &byte, 1);
  } while (written < 0 && errno == EINTR);
  if (written != 1) {
    error = written == 0 ? ENOSPC : errno;
  } else if (SystemCalls().fsync(fd) != 0) {
    error = errno;
  }
  ::close(fd);
  SystemCalls().unlink(name.c_str());
  if (error != 0) return ErrorText(error);
  return std::nullopt;
}

std::optional<std::string> WhyNoLock() {
  int lock = -1;
  if (const int error = LockRunDirectory(lock)) return ErrorText(error);
  ::close(lock);
  return std::nullopt;
}

std::optional<std::string> WhyNotWritable(std::string_view name) {
  const int error = WriteOpenError(name);
  if (error == 0 || error == ENOENT) return std::nullopt;
  if (error == EACCES) {
    struct stat status {};
    const std::string path(name);
    if (::lstat(path.c_str(), &status) == 0 && !OwnerMayWrite(status)) {
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
      return std::string("it is read-only (mode ") + mode + ")";
    }
  }
  return ErrorText(error);
}

std::optional<std::string> WhyNotReadable(std::string_view name) {
  const int fd = OpenRegular(name, O_RDONLY);
  if (fd >= 0) {
    ::close(fd);
    return std::nullopt;
  }
  if (errno == ENOENT) return std::nullopt;
  return ErrorText(errno);
}

std::string CurrentDirectoryPath() {
  std::array<char, 4096> path{};
  if (::getcwd(path.data(), path.size()) == nullptr) return ".";
  return path.data();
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
