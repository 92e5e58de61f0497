#include "tools/report/Outputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace peklar::report {

bool MakePrivateFolder(const std::filesystem::path& folder, std::string& why) {
  std::error_code error;
  if (!folder.parent_path().empty())
    std::filesystem::create_directories(folder.parent_path(), error);
  if (::mkdir(folder.c_str(), S_IRWXU) == 0) {
    // The mode asked for may have been narrowed by the umask, never widened; set it exactly.
    ::chmod(folder.c_str(), S_IRWXU);
    return true;
  }
  if (errno == EEXIST && std::filesystem::is_directory(folder, error)) return true;
  why = std::strerror(errno);
  return false;
}

std::filesystem::path TemporaryFor(const std::filesystem::path& path) {
  return path.parent_path() / ("." + path.filename().string() + ".partial");
}

bool Publish(const std::filesystem::path& path) {
  const std::filesystem::path temporary = TemporaryFor(path);
  if (::chmod(temporary.c_str(), S_IRUSR | S_IWUSR) == 0 &&
      std::rename(temporary.c_str(), path.c_str()) == 0) {
    return true;
  }
  ::unlink(temporary.c_str());
  return false;
}

bool WritePrivately(const std::filesystem::path& path,
                    const std::function<bool(const std::string& temporary)>& write) {
  const std::filesystem::path temporary = TemporaryFor(path);
  // A leftover of a run that was stopped, or whatever else stands there, a link included.
  ::unlink(temporary.c_str());
  if (write(temporary.string())) return Publish(path);
  ::unlink(temporary.c_str());
  return false;
}

}  // namespace peklar::report
