#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Files in the current directory, identified by small numbers, with the semantics of the
// old random-access and sequential files. Every failure is a RuntimeFailure whose number is
// mapped from errno in one place.
//
// Nothing is ever written through a link. Every open for writing refuses a name that is a
// symbolic link and a file with more than one hard link (both fail with 70, as a read-only file
// does), so that no byte reaches a file outside the directory or a file that another name
// shares; reading through a link stays allowed. A file whose owner has taken away its own
// write permission (mode 0444, 0400) is read-only for every user, the superuser included, as
// the old file system's read-only mark was; beyond that the system's permission check decides.
namespace peklar {

int FreeFile();  // the lowest file number not in use

// Random-access files: read and write, created empty when missing (mode 0644, as any data
// file). A file that may not be written (a read-only file or medium, a link) is opened for
// reading only; a write to it then fails with 70.
void OpenRandom(int fileNumber, std::string_view name, int recordLength);
std::vector<std::uint8_t> GetRecord(int fileNumber, long recordNumber);
void PutRecord(int fileNumber, long recordNumber, const std::vector<std::uint8_t>& bytes);
long FileLength(int fileNumber);
bool EndOfFile(int fileNumber);
// Fails with 70, as a write would, when the random-access file was opened for reading only.
void CheckOpenedForWriting(int fileNumber);

// Sequential text files.
void OpenForInput(int fileNumber, std::string_view name);
// Created (for its owner only, 0600) or emptied when it exists.
void OpenForOutput(int fileNumber, std::string_view name);
// For writing at the end of the file, created empty (0600) when missing; every write goes to
// the end.
void OpenForAppend(int fileNumber, std::string_view name);
// The last byte of an existing, non-empty file; nothing when there is none or it cannot be read.
std::optional<std::uint8_t> LastByteOf(std::string_view name);
// Creates the file, for its owner only (0600); fails when anything, even a symbolic link,
// already has the name.
void OpenForNewOutput(int fileNumber, std::string_view name);
// Creates a file named `prefix` and six random letters or digits, for its owner only (0600),
// and returns its name; as OpenForNewOutput, it never takes a name that something has already.
std::string OpenForNewTemporary(int fileNumber, std::string_view prefix);
// Gives the open file the owner, group and permission bits of the existing file `like`, as far
// as this process may (a group it cannot give is left out, and so are the group's permissions
// with it, so that no one gains a right to read the file). Failures are ignored: the file then
// keeps its own mode, 0600.
void KeepOwnerAndMode(int fileNumber, std::string_view like);
// Fails as opening the existing file for writing would (70 for a read-only file and for a link),
// and changes nothing; for a file that is to be replaced by a rename, which itself needs only
// the directory's permission.
void CheckWritable(std::string_view name);
// Whether anything (a file, a directory, a link, even a dangling one) has the name.
bool NameTaken(std::string_view name);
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
// Closes the file and removes it under `name`, ignoring any failure of either: what is left of
// a new file whose writing failed.
void DiscardFile(int fileNumber, std::string_view name);
void CloseAll();
void ResetFiles();  // closes every file, ignoring failures; for hosts and tests
void DeleteFile(std::string_view name);
void RenameFile(std::string_view from, std::string_view to);
// Flushes the directory itself to the disk, so that a file just created or renamed survives a
// power cut under its new name (a file system that cannot flush a directory is not a failure).
void SyncDirectory();
// Removes the files and links whose names begin with `prefix` (temporary files that a killed
// run left behind); what cannot be removed stays, without a failure.
void RemoveLeftovers(std::string_view prefix);

// The run directory's lock: while one of these lives, this process holds an exclusive fcntl
// lock on the file "peklar.lck" in the current directory (created, empty, for its owner only,
// when missing, and never written); another program that asks for the lock waits until it is
// released. The programs that share a directory change their files only under it. A lock that
// cannot be taken (the lock file cannot be made, the file system has no locks) fails as its
// open or lock fails. Not to be nested: the inner one's end would release the outer one.
constexpr const char* kLockFileName = "peklar.lck";
class RunDirectoryLock {
 public:
  RunDirectoryLock();
  ~RunDirectoryLock();
  RunDirectoryLock(const RunDirectoryLock&) = delete;
  RunDirectoryLock& operator=(const RunDirectoryLock&) = delete;

 private:
  int fd_;
};

// For the start-up check of the run directory, in words for the operator: why the program
// could not do the write, or nothing when it can. Nothing is changed but a probe file, which is
// created, written, flushed and removed again, and the lock file.
// A new file cannot be created, written and flushed; the lock cannot be taken.
std::optional<std::string> WhyNoNewFile();
std::optional<std::string> WhyNoLock();
// The file exists and may not be written (CheckWritable), or read.
std::optional<std::string> WhyNotWritable(std::string_view name);
std::optional<std::string> WhyNotReadable(std::string_view name);
// The current directory's absolute path, for messages.
std::string CurrentDirectoryPath();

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
