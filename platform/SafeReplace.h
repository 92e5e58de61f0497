#pragma once

#include <string>
#include <string_view>

// Replacing a file so that a power cut or a failed write never leaves it half written: the new
// content goes into a temporary file of its own, which is flushed to the disk, given the old
// file's owner and mode, and renamed over the old one, and the directory is flushed after it.
// What a failure or a killed run leaves behind is discarded or removed.
namespace peklar {

// Creates a file named `prefix` and six random letters or digits, for its owner only (0600),
// open for output on `fileNumber`, and returns its name. It never takes a name that something,
// even a symbolic link, already has, so the bytes written can only land in a file created here.
std::string OpenForNewTemporary(int fileNumber, std::string_view prefix);
// Gives the open file the owner, group and permission bits of the existing file `like`, as far
// as this process may (a group it cannot give is left out, and so are the group's permissions
// with it, so that no one gains a right to read the file). Failures are ignored: the file then
// keeps its own mode, 0600.
void KeepOwnerAndMode(int fileNumber, std::string_view like);
// Fails as opening the existing file for writing would (70 for a read-only file and for a link),
// and changes nothing; for a file that is to be replaced by a rename, which itself needs only
// the directory's permission. In a sticky directory a file of another account fails with 70
// too: the rename would be refused (SharedFolder.h).
void CheckWritable(std::string_view name);
void FlushToDisk(int fileNumber);  // fsync
void RenameFile(std::string_view from, std::string_view to);
// Flushes the directory itself to the disk, so that a file just created or renamed survives a
// power cut under its new name (a file system that cannot flush a directory is not a failure).
void SyncDirectory();
// Closes the file and removes it under `name`, ignoring any failure of either: what is left of
// a new file whose writing failed.
void DiscardFile(int fileNumber, std::string_view name);
// Removes the files and links whose names begin with `prefix` (temporary files that a killed
// run left behind); what cannot be removed stays, without a failure.
void RemoveLeftovers(std::string_view prefix);

}  // namespace peklar
