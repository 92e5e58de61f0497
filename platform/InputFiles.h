#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Sequential text files opened for input (NumberedFiles.h), read by lines, by the items that
// the old INPUT statement took (text quoted or bare, numbers, separated by commas or line
// ends), or whole.
namespace peklar {

// The file is read into memory when it is opened, 16 MiB at most.
void OpenForInput(int fileNumber, std::string_view name);
std::string ReadLineFrom(int fileNumber);  // bytes up to CR LF
std::string ReadRestFrom(int fileNumber);  // the bytes up to the end, as they are
std::string ReadItem(int fileNumber);      // one item, read as ReadLine takes its item
std::int16_t ReadNumberItem(int fileNumber);
// An input file is at its end when nothing but blanks and line ends is left; a random-access
// file when its last GetRecord ran past the end.
bool EndOfFile(int fileNumber);

}  // namespace peklar
