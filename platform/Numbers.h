#pragma once

#include <cstdint>
#include <string_view>

// Random numbers and the conversions of reals to integers that the program relies on.
namespace peklar {

void SeedRandom(double seed);
float Random();  // uniform in [0, 1)

std::int16_t RoundHalfEven(double value);       // failure 6 outside the 16-bit range
int WholePart(double value);                    // the floor
std::int16_t TextValue(std::string_view text);  // failure 6 outside the 16-bit range
// The number TextValue reads, before rounding, for callers that check the range themselves.
double TextNumber(std::string_view text);

void ResetRandom();  // the generator back to its start state; for hosts and tests

}  // namespace peklar
