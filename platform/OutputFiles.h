#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Sequential text files opened for output (NumberedFiles.h): written by records of items or by
// bytes as they are. A new file to replace an old one is opened by OpenForNewTemporary
// (SafeReplace.h).
namespace peklar {

// For writing at the end of the file, created empty (0600) when missing; every write goes to
// the end.
void OpenForAppend(int fileNumber, std::string_view name);

// One record of written items: text items quoted, integers bare, commas between, CR LF.
struct WriteItem {
  std::optional<std::string> text;
  long number = 0;
};
void WriteRecord(int fileNumber, const std::vector<WriteItem>& items);
// The bytes as they are, no quoting, no line end. On a file opened for append a write that
// fails leaves the file as it was: nothing of the bytes stays, so a failed write never leaves
// part of a line for the next write to continue.
void WriteBytes(int fileNumber, std::string_view bytes);

}  // namespace peklar
