#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Names in the run directory (the current directory), looked at or removed without a file
// number.
namespace peklar {

// Whether anything (a file, a directory, a link, even a dangling one) has the name.
bool NameTaken(std::string_view name);
// An existing file in the current directory whose name matches ignoring letter case.
std::optional<std::string> FindFileIgnoringCase(std::string_view name);
// The last byte of an existing, non-empty file; nothing when there is none or it cannot be read.
std::optional<std::uint8_t> LastByteOf(std::string_view name);
void DeleteFile(std::string_view name);

}  // namespace peklar
