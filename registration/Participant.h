#pragma once

#include <cstdint>
#include <string>

// The current participant, written by the registration form (the age through ComputeAge) and
// read by the main sequence, which hands it to the results screen, and by PercentileFromScore.
namespace peklar {

struct Participant {
  std::string name;       // at most 15 bytes
  std::string birthDate;  // year-first
  std::int16_t ageYears = 0;
  std::int16_t ageMonths = 0;
  std::int16_t ageDays = 0;
  float decimalAge = 0;
};

inline Participant participant;

}  // namespace peklar
