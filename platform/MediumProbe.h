#pragma once

#include <string>

#include "platform/Files.h"

// The disk probe of the real host: what the medium holding a directory can take.
namespace peklar {

// writable: the user may write the directory and it is not on a read-only mount; freeUnits:
// the blocks free for the user. A directory that cannot be examined is neither.
MediumState ProbeDirectoryMedium(const std::string& directory);

}  // namespace peklar
