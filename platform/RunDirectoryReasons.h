#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/OperatorText.h"

// For the start-up check of the run directory, in words for the operator (in both languages):
// why the program could not do the write, or nothing when it can. Nothing is changed but a
// probe file, which is created, written, flushed and removed again, and the lock file
// (RunDirectoryLock.h).
namespace peklar {

// A new file cannot be created, written and flushed; the lock cannot be taken.
std::optional<OperatorText> WhyNoNewFile();
std::optional<OperatorText> WhyNoLock();
// The file exists and may not be written (CheckWritable), or read.
std::optional<OperatorText> WhyNotWritable(std::string_view name);
std::optional<OperatorText> WhyNotReadable(std::string_view name);
// The file exists and may not be replaced by a rename: WhyNotWritable, or a sticky directory
// that lets only the file's owner replace it (SharedFolder.h).
std::optional<OperatorText> WhyNotReplaceable(std::string_view name);
// The current directory's absolute path, for messages.
std::string CurrentDirectoryPath();

}  // namespace peklar
