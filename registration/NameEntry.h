#pragma once

#include <string>
#include <string_view>

// How a typed name becomes the stored participant name.
namespace peklar {

constexpr std::size_t kNameBytes = 15;

// ASCII letters upper-cased and surrounding blanks removed; empty becomes "无名氏" (GB2312).
std::string NormalisedName(std::string_view typed);

// The name as stored: double quotes become apostrophes (the top-ten file has no escaping) and
// the name is cut to 15 bytes without splitting a GB2312 pair (a pair that would be split is
// dropped whole).
std::string StoredName(std::string_view normalised);

}  // namespace peklar
