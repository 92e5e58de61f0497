#pragma once

// A results record of any size for the report's measurements, written by the program's own row
// builder: the byte-order mark and the header, then the rows, with answers, times and ages drawn
// from a fixed generator (the same record every time), 2 in 100 of them tests abandoned part of
// the way. Needs a virtual host for the rows' date and time.
#include <algorithm>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>

#include "administration/TestState.h"
#include "registration/EducationNames.h"
#include "registration/Participant.h"
#include "scoring/Norms.h"
#include "scoring/NormsIdentity.h"
#include "scoring/ResultsRecord.h"

namespace peklar {

inline void WriteSyntheticRecord(long sessions, std::ostream& out) {
  FillEducationNames();
  std::mt19937 random(17);
  const NormsIdentity norms{"PERCENT.DAT", std::string(kShippedNormsSha256), true};
  out << ResultsRecordStart();
  for (long s = 0; s < sessions; ++s) {
    const float age = 6.0f + static_cast<float>(random() % 6000) / 100.0f;
    Participant who{"P" + std::to_string(s),
                    "1980-01-01",
                    static_cast<std::int16_t>(age),
                    0,
                    0,
                    age,
                    s % 2 ? Sex::Male : Sex::Female,
                    1 + static_cast<int>(s % 6)};
    TestOutcome test;
    const int ability = static_cast<int>(random() % 10);
    const bool quit = random() % 100 < 2;
    const int answered = quit ? static_cast<int>(random() % kItemsPerTest) : kItemsPerTest;
    for (int n = 1; n <= answered; ++n) {
      ItemRecord& item = test.items[static_cast<std::size_t>(n)];
      item.item =
          static_cast<std::int16_t>(12 * ((n - 1) / 3) + 1 + static_cast<int>(random() % 12));
      item.answerPosition = static_cast<std::int16_t>(1 + random() % 6);
      const bool right = static_cast<int>(random() % 15) < ability + 15 - n;
      item.choice =
          right ? item.answerPosition : static_cast<std::int16_t>(item.answerPosition % 6 + 1);
      item.seconds = 2 + static_cast<double>(random() % 3000) / 100;
      test.correctCount = static_cast<std::int16_t>(test.correctCount + (right ? 1 : 0));
    }
    test.elapsedSeconds = 300;
    char id[64];
    const unsigned long draw = random();
    std::snprintf(id, sizeof id, "%08lx-0000-4000-8000-%012ld", draw, s);
    RecordContext context{id, "1.0.0", "bench", norms, "examiner", "site"};
    if (quit) {
      out << UnfinishedTestRow(who, test, RecordStatus::Abandoned, context);
      continue;
    }
    TestScore score;
    score.rawScore = RawScore(test.correctCount);
    score.percentile = static_cast<std::int16_t>(std::min(100, 7 * test.correctCount));
    score.iq = IqFromPercentile(score.percentile);
    score.band = AbilityBand(score.iq);
    score.shownPercentile = score.percentile;
    score.normsRead = true;
    out << ResultsRecordRow(who, test, score, context);
  }
}

}  // namespace peklar
