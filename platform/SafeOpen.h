#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

// How every file operation opens a name in the current directory, so that nothing is ever
// written through a link: only regular files are opened (never a FIFO, a device or a
// directory), an open for writing refuses a symbolic link and a file with more than one hard
// link, and a file whose owner has taken away its own write permission is read-only for every
// user, the superuser included, as the old file system's read-only mark was. For the file
// operations of platform/ alone; each returns -1 with errno set where it fails, and raises
// nothing.
namespace peklar {

// Modes of the files the program creates: data files readable by all, the files that hold
// participants' names and results for their owner only; in a directory shared by several
// accounts the directory's group gets the owner's permissions as well (SharedFolder.h).
constexpr mode_t kDataFileMode = 0644;
constexpr mode_t kPrivateFileMode = 0600;

// Opens a regular file; returns the descriptor, or -1 with errno set.
int OpenRegular(std::string_view name, int flags, mode_t mode = kDataFileMode);

// The owner's own write permission (see above).
bool OwnerMayWrite(const struct stat& status);

// Why the existing file that `status` describes (from lstat or from its descriptor) may not be
// written, as an errno value; 0 when it may.
int WriteRefusal(const struct stat& status);

// Opens `name` for writing (`access`: O_WRONLY or O_RDWR, with O_APPEND where wanted) without
// following a link, refusing what WriteRefusal refuses. With `create` a missing file is made
// with `mode`. Returns the descriptor, or -1 with errno set.
int OpenForWritingHere(std::string_view name, int access, bool create, mode_t mode);

// Creates `name`, which must not exist (not even as a dangling link), with `mode` (given to the
// directory's group too in a shared directory, SharedFolder.h) and opens it with `access`.
// Returns the descriptor, or -1 with errno set (EEXIST when the name is taken).
int CreateHere(std::string_view name, int access, mode_t mode);

// A write-access open of an existing file, made and closed again; 0 or the errno value.
int WriteOpenError(std::string_view name);

// A free name `prefix` + six letters or digits, created for its owner only (CreateHere), into
// `name`; -1 with errno set when none can be made. The letters come from the system's entropy
// source, never from the program's own random generator, whose sequence belongs to the test.
int CreateTemporary(std::string_view prefix, std::string& name);

}  // namespace peklar
