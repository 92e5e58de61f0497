#pragma once

#include <array>
#include <string>

// The six education levels the registration form offers, numbered 1 to 6 (GB2312 bytes).
// Written once by FillEducationNames, which the main sequence calls; read by the form.
namespace peklar {

inline std::array<std::string, 7> educationNames;  // entries 1-6

void FillEducationNames();

}  // namespace peklar
