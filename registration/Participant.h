#pragma once

#include <cstdint>
#include <string>

// The current participant, written by the registration form (the age through ComputeAge) and
// read by the main sequence, which hands it on to the scoring, the results screen, the top-ten
// list and the results record.
// The sex and the education level are kept for the results record only: nothing on the screens
// shows them again.
namespace peklar {

enum class Sex { Unknown, Male, Female };

struct Participant {
  std::string name;       // at most 15 bytes
  std::string birthDate;  // year-first
  std::int16_t ageYears = 0;
  std::int16_t ageMonths = 0;
  std::int16_t ageDays = 0;
  float decimalAge = 0;
  Sex sex = Sex::Unknown;
  int education = 0;  // 1-6, the education names' number; 0 before the form has asked
};

inline Participant participant;

}  // namespace peklar
