#include "platform/InputFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <utility>

#include "platform/Failure.h"
#include "platform/FileErrors.h"
#include "platform/FileSystemCalls.h"
#include "platform/FileTable.h"
#include "platform/Numbers.h"
#include "platform/SafeOpen.h"

namespace peklar {

namespace {

// A text file is read into memory when it is opened; a larger file is read only this far, so
// that no file in the directory can exhaust memory.
constexpr std::size_t kInputLimit = std::size_t{16} << 20;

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

bool EndOfFile(int fileNumber) {
  OpenFile& f = OpenedInAnyMode(fileNumber);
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
  f.fd = OpenRegular(name, O_RDONLY);
  if (f.fd < 0) RaiseFileError(errno);
  try {
    f.content = ReadAtMost(f.fd, kInputLimit);
  } catch (const RuntimeFailure&) {
    ::close(f.fd);
    throw;
  }
  Adopt(fileNumber, std::move(f));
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

}  // namespace peklar
