#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Random-access files of fixed-length records, numbered from 1 (NumberedFiles.h).
namespace peklar {

// Read and write, created empty when missing (mode 0644, as any data file). A file that may not
// be written (a read-only file or medium, a link) is opened for reading only; a write to it
// then fails with 70.
void OpenRandom(int fileNumber, std::string_view name, int recordLength);
// A record past the end of the file reads as zeros (and EndOfFile is then true).
std::vector<std::uint8_t> GetRecord(int fileNumber, long recordNumber);
// A shorter value fills the front of the record; the rest of the record is zero.
void PutRecord(int fileNumber, long recordNumber, const std::vector<std::uint8_t>& bytes);
// Fails with 70, as a write would, when the file was opened for reading only.
void CheckOpenedForWriting(int fileNumber);

}  // namespace peklar
