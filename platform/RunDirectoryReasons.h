#pragma once

#include <optional>
#include <string>
#include <string_view>

// For the start-up check of the run directory, in words for the operator: why the program
// could not do the write, or nothing when it can. Nothing is changed but a probe file, which is
// created, written, flushed and removed again, and the lock file (RunDirectoryLock.h).
namespace peklar {

// A new file cannot be created, written and flushed; the lock cannot be taken.
std::optional<std::string> WhyNoNewFile();
std::optional<std::string> WhyNoLock();
// The file exists and may not be written (CheckWritable), or read.
std::optional<std::string> WhyNotWritable(std::string_view name);
std::optional<std::string> WhyNotReadable(std::string_view name);
// The file exists and may not be replaced by a rename: WhyNotWritable, or a sticky directory
// that lets only the file's owner replace it (SharedFolder.h).
std::optional<std::string> WhyNotReplaceable(std::string_view name);
// The current directory's absolute path, for messages.
std::string CurrentDirectoryPath();

}  // namespace peklar
