// Arbitrary bytes for the results reader of peklar-norms-from-results, two ways. As a file:
// ReadResults either refuses it with CsvError or gives results whose ages lie in 0-150 years and
// whose raw scores lie in 0-60. As a participant's name in a row the program writes (after its
// header): the reader must give back exactly that row's decimal age and raw score, whatever the
// name holds (commas, quotes, line ends, formula characters).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "administration/TestState.h"
#include "platform/virtual/VirtualHost.h"
#include "registration/Participant.h"
#include "scoring/Norms.h"
#include "scoring/NormsIdentity.h"
#include "scoring/ResultsRecord.h"
#include "tools/norms/ResultsCsv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace peklar;
  static ScopedVirtualHost host;  // the row's date and time come from the clock
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const std::optional<int> outOf :
       {std::optional<int>{}, std::optional<int>{15}, std::optional<int>{60}}) {
    try {
      for (const norms::Result& r : norms::ReadResults(bytes, outOf)) {
        if (!(r.age >= 0 && r.age < 150) || r.rawScore < 0 || r.rawScore > 60) std::abort();
      }
    } catch (const norms::CsvError&) {
    }
  }

  if (size < 2) return 0;
  Participant who;
  who.name = std::string(bytes.substr(2, 15));
  who.birthDate = "1980-01-01";
  who.decimalAge = static_cast<float>(data[0] % 100) + 0.25f;
  TestOutcome test;
  test.correctCount = static_cast<std::int16_t>(data[1] % 16);
  // A whole test: the first positions answered right, the others wrong.
  for (int p = 1; p <= kItemsPerTest; ++p) {
    const bool right = p <= test.correctCount;
    // A wrong eight-option position may carry the matrix's slot, 9, as its correct option.
    const auto correct = static_cast<std::int16_t>(!right && p > 6 && data[0] % 2 == 1 ? 9 : 1);
    test.items[static_cast<std::size_t>(p)] = {static_cast<std::int16_t>(4 * p - 2), correct,
                                               static_cast<std::int16_t>(right ? 1 : 2), 1.5};
  }
  TestScore score;
  score.rawScore = static_cast<std::int16_t>(4 * test.correctCount);
  score.percentile = static_cast<std::int16_t>(data[1] - 100);  // negative ones too
  score.normsRead = true;
  static const RecordContext context = CurrentRecordContext(NormsIdentity{});
  const std::string record = ResultsRecordHeader() + ResultsRecordRow(who, test, score, context);
  const std::vector<norms::Result> back = norms::ReadResults(record, std::nullopt);
  if (back.size() != 1 || std::fabs(back[0].age - who.decimalAge) > 0.005 ||
      back[0].rawScore != 4 * test.correctCount) {
    std::abort();
  }
  return 0;
}
