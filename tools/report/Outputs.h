#pragma once

#include <filesystem>
#include <functional>
#include <string>

// Where the reports go: they hold names, birth dates and results, as the record does, which is
// its owner's only; so are they.
namespace peklar::report {

// The folder, made for its owner only (0700) when it does not exist; a folder that exists keeps
// its mode (its owner chose it). False, with the reason in `why`, when it cannot be made.
bool MakePrivateFolder(const std::filesystem::path& folder, std::string& why);

// The temporary name beside `path` that its file is written under.
std::filesystem::path TemporaryFor(const std::filesystem::path& path);

// The file written under TemporaryFor(path) made its owner's only (0600) and renamed to `path`;
// when that fails, the temporary file is removed and whatever stood at `path` stays.
bool Publish(const std::filesystem::path& path);

// A file written whole or not at all: `write` writes it under TemporaryFor(path),
// which is then made its owner's only (0600) and renamed to `path`. When `write` fails (returns
// false) or the rename does, the temporary file is removed and whatever stood at `path` stays.
bool WritePrivately(const std::filesystem::path& path,
                    const std::function<bool(const std::string& temporary)>& write);

}  // namespace peklar::report
