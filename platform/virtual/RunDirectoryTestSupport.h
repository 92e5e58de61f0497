#pragma once

// For tests: a run directory of their own, as the program has the directory it is started in.
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <system_error>

#include "platform/virtual/ScratchDirectory.h"

namespace peklar::testing {

// Makes a new empty directory under the system's temporary directory the current one while it
// lives; then goes back to the directory that was current before, and the new one is removed
// with all it holds.
class ScopedRunDirectory {
 public:
  ScopedRunDirectory()
      : previous_(std::filesystem::current_path()),
        scratch_(std::filesystem::temp_directory_path(), "peklar-run-"),
        path_(scratch_.path()) {
    std::filesystem::current_path(path_);
  }
  ~ScopedRunDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  ScopedRunDirectory(const ScopedRunDirectory&) = delete;
  ScopedRunDirectory& operator=(const ScopedRunDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Copies these files of `from` into the run directory under the same names.
  void Copy(const std::filesystem::path& from,
            std::initializer_list<std::string_view> names) const {
    for (const std::string_view name : names) std::filesystem::copy_file(from / name, path_ / name);
  }

  // Copies every regular file of `from` (not those of its subdirectories).
  void CopyAll(const std::filesystem::path& from) const {
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
      if (entry.is_regular_file()) {
        std::filesystem::copy_file(entry.path(), path_ / entry.path().filename());
      }
    }
  }

 private:
  std::filesystem::path previous_;
  ScratchDirectory scratch_;
  std::filesystem::path path_;
};

}  // namespace peklar::testing
