#pragma once

#include <array>
#include <cstdint>

// Program-wide values of the test. The test loop writes all of them except ClockRefresh (set by
// the answer selection and the registration form) and the elapsed time (set by ClockLine).
namespace peklar {

constexpr int kItemsPerTest = 15;

inline std::array<std::int16_t, kItemsPerTest + 1> itemPlan{};  // positions 1-15
inline std::int16_t correctCount = 0;
inline int optionLayout = 1;          // 1: six options, 2: eight options
inline std::int32_t testStartClock = 0;  // whole seconds since midnight
inline int clockRefresh = 0;
inline std::int32_t elapsedSeconds = 0;

}  // namespace peklar
