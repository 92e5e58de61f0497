#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// The table of open numbered files (NumberedFiles.h), as the operations that open, read and
// write them reach it. For the file operations of platform/ alone.
namespace peklar {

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

// Fails with 52 outside 1-255.
void CheckNumberRange(int fileNumber);
// Before an open: fails with 52 outside 1-255 and with 55 when the number is in use.
void CheckNumberFree(int fileNumber);
// The open file of the number: fails with 52 when none is open under it, and (the first form)
// with 54 when it was opened in another mode.
OpenFile& Opened(int fileNumber, FileMode mode);
OpenFile& OpenedInAnyMode(int fileNumber);
// After an open: the (free) number names the file from now on.
void Adopt(int fileNumber, OpenFile file);

// Writes all the bytes, at `offset` or (negative offset) at the file position. A write that
// makes no progress means the medium is full.
void WriteAll(int fd, const char* data, std::size_t size, off_t offset);

}  // namespace peklar
