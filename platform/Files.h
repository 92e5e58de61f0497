#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Files in the current directory, identified by small numbers, with the semantics of the
// old random-access and sequential files. Every failure is a RuntimeFailure whose number is
// mapped from errno in one place.
namespace peklar {

int FreeFile();  // the lowest file number not in use

// Random-access files: read and write, created empty when missing.
void OpenRandom(int fileNumber, std::string_view name, int recordLength);
std::vector<std::uint8_t> GetRecord(int fileNumber, long recordNumber);
void PutRecord(int fileNumber, long recordNumber, const std::vector<std::uint8_t>& bytes);
long FileLength(int fileNumber);
bool EndOfFile(int fileNumber);

// Sequential text files.
void OpenForInput(int fileNumber, std::string_view name);
void OpenForOutput(int fileNumber, std::string_view name);
// For writing at the end of the file, created empty when missing; every write goes to the end.
void OpenForAppend(int fileNumber, std::string_view name);
// The last byte of an existing, non-empty file; nothing when there is none or it cannot be read.
std::optional<std::uint8_t> LastByteOf(std::string_view name);
// Creates the file; fails when anything, even a symbolic link, already has the name.
void OpenForNewOutput(int fileNumber, std::string_view name);
// Fails as opening the existing file for writing would (a read-only file: 70), and changes
// nothing.
void CheckWritable(std::string_view name);
std::string ReadLineFrom(int fileNumber);  // bytes up to CR LF
std::string ReadRestFrom(int fileNumber);  // the bytes up to the end (16 MiB at most), as they are
std::string ReadItem(int fileNumber);      // one item, read as ReadLine takes its item
std::int16_t ReadNumberItem(int fileNumber);

// One record of written items: text items quoted, integers bare, commas between, CR LF.
struct WriteItem {
  std::optional<std::string> text;
  long number = 0;
};
void WriteRecord(int fileNumber, const std::vector<WriteItem>& items);
// The bytes as they are, no quoting, no line end, on a file opened for output or append. On a
// file opened for append a write that fails leaves the file as it was: nothing of the bytes
// stays, so a failed write never leaves part of a line for the next write to continue.
void WriteBytes(int fileNumber, std::string_view bytes);
void FlushToDisk(int fileNumber);  // fsync

void Close(int fileNumber);
void CloseAll();
void ResetFiles();  // closes every file, ignoring failures; for hosts and tests
void DeleteFile(std::string_view name);
void RenameFile(std::string_view from, std::string_view to);

// An existing file in the current directory whose name matches ignoring letter case.
std::optional<std::string> FindFileIgnoringCase(std::string_view name);

// Disk probe by role: can the medium holding the current directory be written, and how many
// allocation units are free on it.
struct MediumState {
  bool writable;
  std::uint64_t freeUnits;
};
MediumState ProbeCurrentMedium();

}  // namespace peklar
