#pragma once

#include <string>
#include <string_view>

// Date texts and the participant's age. Two forms are in use: month-first MM-DD-YYYY (the
// system date, what ParseDate gives) and year-first YYYY-MM-DD (what is shown and stored).
namespace peklar {

// Replaces a date typed year first ("1967-12-23", "80-1-5") with its month-first form
// ("12-23-1967", "01-05-1980"), or with "ERROR" when it is not acceptable.
void ParseDate(std::string& text);

// Replaces a month-first text with its year-first form: 12-23-1967 becomes 1967-12-23.
void ReorderDate(std::string& text);

// Sets the participant's age in years, months and days and the decimal age from a year-first
// birth date and today's date (TodayText).
void ComputeAge(std::string_view birthDate);

}  // namespace peklar
