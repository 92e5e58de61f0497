#include "app/RunDirectoryCheck.h"

#include <future>
#include <optional>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/RunDirectoryLock.h"
#include "platform/RunDirectoryReasons.h"
#include "scoring/ResultsRecord.h"
#include "text/GlyphStore.h"
#include "topten/TopTenTable.h"

namespace peklar {

namespace {
std::future<std::optional<std::string>> newFileProbe;
}  // namespace

void StartNewFileProbe() {
  newFileProbe = std::async(std::launch::async, [] { return WhyNoNewFile(); });
}

bool CheckRunDirectory() {
  std::vector<std::string> reasons;
  const std::optional<std::string> noNewFile =
      newFileProbe.valid() ? newFileProbe.get() : WhyNoNewFile();
  if (const std::optional<std::string> why = noNewFile) {
    reasons.push_back("no file can be made in it (" + *why +
                      "), so neither the top-ten list nor a new results record can be written");
  }
  if (const std::optional<std::string> why = WhyNoLock()) {
    reasons.push_back(std::string("its lock file ") + kLockFileName + " cannot be taken (" + *why +
                      "), so neither the top-ten list nor the results record will be written");
  }
  for (const std::string& problem : TopTenSaveProblems()) reasons.push_back(problem);
  if (const std::optional<std::string> problem = ResultsRecordProblem()) {
    reasons.push_back(*problem);
  }
  for (const std::string& problem : GlyphStoreGrowthProblems()) reasons.push_back(problem);
  if (reasons.empty()) return true;
  return CurrentHost().GoOnWithoutSaving(CurrentDirectoryPath(), reasons);
}

}  // namespace peklar
