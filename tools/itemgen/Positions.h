#pragma once

#include <array>
#include <vector>

// Where the answers land on the screen over the seeds the program really gets. The main
// sequence seeds the random generator once, from the clock, whose readings step by one tick
// (65536 / 1193180 s); every reading of a day is one seed. After the opening screens have drawn
// their background colours, each test draws its plan, then for every item a background colour,
// the shuffle of the options and the figure colour. The program's own functions do all of
// that here; the answer's slot is counted for each layout.
namespace peklar::itemgen {

struct PositionCounts {
  long seeds = 0;
  int drawsBefore = 0;
  std::vector<long> six;    // index 1-6: answers drawn in that slot of the six-option layout
  std::vector<long> eight;  // index 1-8
  double chiSix = 0, chiEight = 0;  // against equal counts; 5 and 7 degrees of freedom
};

// `answers[i]`: item i's answer sub-picture, as record 1 of its file names it. `readings`
// limits the seeds to the day's first readings (0: the whole day).
PositionCounts MeasureAnswerPositions(const std::array<int, 61>& answers, int drawsBefore,
                                      long readings = 0);

// The numbers the opening screens draw in the scripted whole-program run of a participant who
// ends the title show at its first pause and lets the introduction and the lists run: four for
// the title's backgrounds, the rest for the flashing waits.
constexpr int kOpeningDraws = 9;

double ChiSquare(const std::vector<long>& counts);  // counts from index 1

}  // namespace peklar::itemgen
