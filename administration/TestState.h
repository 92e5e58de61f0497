#pragma once

#include <array>
#include <cstdint>

// Program-wide values of the test, each with one writer: the item plan is written by
// MakeItemPlan, the elapsed time by ClockLine, all the others by RunTest. The main sequence
// hands the correct count and the item records of a completed test to the results screen.
namespace peklar {

// The items of one test, everywhere they are counted: the plan, the loop, the scoring, the record.
constexpr int kItemsPerTest = 15;

inline std::array<std::int16_t, kItemsPerTest + 1> itemPlan{};  // positions 1-15
inline std::int16_t correctCount = 0;
// Which option boxes the test screen shows: six or eight.
enum class OptionLayout { Six = 1, Eight = 2 };
inline OptionLayout optionLayout = OptionLayout::Six;
inline std::int32_t testStartClock = 0;  // whole seconds since midnight
inline std::int32_t elapsedSeconds = 0;  // shown by the clock line

// What happened at one position of the current test, for the results record. It is cleared
// when a test begins and filled as each choice is confirmed; a position not reached (the test
// was quit) keeps choice 0.
struct ItemRecord {
  std::int16_t item = 0;            // item number 1-60
  std::int16_t answerPosition = 0;  // where the correct option was drawn, 0-8
  std::int16_t choice = 0;          // the confirmed option 1-8; 0 while not answered
  double seconds = 0;               // from the item being drawn to the confirmed choice
};
using ItemRecords = std::array<ItemRecord, kItemsPerTest + 1>;  // positions 1-15
inline ItemRecords itemRecords{};

// What a completed test hands on to the results screen and the results record.
struct TestOutcome {
  std::int16_t correctCount = 0;
  ItemRecords items{};
  std::int32_t elapsedSeconds = 0;  // the clock line's last reading
};

// The outcome of the test just finished, from the values above.
inline TestOutcome CurrentTestOutcome() {
  return {correctCount, itemRecords, elapsedSeconds};
}

}  // namespace peklar
