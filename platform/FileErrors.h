#pragma once

#include <string_view>

// How a failed system call becomes a run-time failure number.
namespace peklar {

// The failure number for errno value `error`. `directoryMissing` says that a directory on the
// path does not exist, which turns ENOENT from "file not found" into "path not found".
int FailureFromErrno(int error, bool directoryMissing = false);

// Raises the failure for the errno of a failed call on a name in the current directory (ENOENT
// is told apart into a missing file or a missing current directory).
[[noreturn]] void RaiseFileError(int error);

// File names are plain names in the current directory: an empty name, or one with a "/" or a
// NUL byte, is refused with failure 64.
void CheckFileName(std::string_view name);

}  // namespace peklar
