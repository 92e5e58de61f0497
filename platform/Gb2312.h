#pragma once

#include <string>
#include <string_view>

// Conversions between UTF-8 and GB2312 (EUC-CN) bytes. The program's own texts are written in
// UTF-8 in the sources and painted as GB2312; typed text arrives as UTF-8 from the host.
namespace peklar {

// A character that GB2312 lacks is dropped.
std::string Gb(std::string_view utf8);
// A byte pair that is not GB2312 is dropped.
std::string Utf8FromGb(std::string_view gb);

}  // namespace peklar
