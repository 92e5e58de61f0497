#pragma once

#include <string>

#include "platform/MediumState.h"

// The disk probe.
namespace peklar {

// By role: what the host finds on the medium holding the current directory (the real host
// looks with ProbeDirectoryMedium, the virtual host answers as its run was told).
MediumState ProbeCurrentMedium();

// The real host's probe. writable: the user may write the directory and it is not on a
// read-only mount; freeUnits: the blocks free for the user. A directory that cannot be
// examined is neither.
MediumState ProbeDirectoryMedium(const std::string& directory);

}  // namespace peklar
