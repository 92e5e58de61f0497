/*
 * Finds whether a medium can be written and how much room is left, through the current host or
 * straight from the file system.
 */
#include "platform/MediumProbe.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/Host.h"

namespace peklar {

MediumState ProbeCurrentMedium() {
  return CurrentHost().ProbeMedium();
}

MediumState ProbeDirectoryMedium(const std::string& directory) {
  struct statvfs medium {};
  if (::statvfs(directory.c_str(), &medium) != 0) return MediumState{false, 0};
  bool writable = ::access(directory.c_str(), W_OK) == 0 && (medium.f_flag & ST_RDONLY) == 0;
  // The count is in blocks of f_frsize bytes, so equal values on two file systems can mean
  // different room.
  return MediumState{writable, std::uint64_t{medium.f_bavail}};
}

}  // namespace peklar
