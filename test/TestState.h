#pragma once

#include <array>
#include <cstdint>

// Program-wide values of the test. The test loop writes all of them except ClockRefresh (set by
// the answer selection and the registration form) and the elapsed time (set by ClockLine).
namespace peklar {

constexpr int kItemsPerTest = 15;

inline std::array<std::int16_t, kItemsPerTest + 1> itemPlan{};  // positions 1-15
inline std::int16_t correctCount = 0;
inline int optionLayout = 1;             // 1: six options, 2: eight options
inline std::int32_t testStartClock = 0;  // whole seconds since midnight
inline int clockRefresh = 0;
inline std::int32_t elapsedSeconds = 0;

// What happened at one position of the current test, for the results record. It is cleared
// when a test begins and filled as each choice is confirmed; a position not reached (the test
// was quit) keeps choice 0.
struct ItemRecord {
  std::int16_t item = 0;            // item number 1-60
  std::int16_t answerPosition = 0;  // where the correct option was drawn, 0-8
  std::int16_t choice = 0;          // the confirmed option 1-8; 0 while not answered
  double seconds = 0;               // from the item being drawn to the confirmed choice
};
inline std::array<ItemRecord, kItemsPerTest + 1> itemRecords{};  // positions 1-15

}  // namespace peklar
