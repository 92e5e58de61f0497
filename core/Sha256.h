#pragma once

#include <string>
#include <string_view>

// SHA-256 (FIPS 180-4) of a byte string, as 64 lower-case hexadecimal digits. The results record
// names the norms file in use by it, so that a record and a report tell which norms gave the
// figures, and the program tells the shipped illustrative norms from any others.
namespace peklar {

std::string Sha256Hex(std::string_view bytes);

}  // namespace peklar
