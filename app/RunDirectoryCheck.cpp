/*
 * Gathers every reason the run directory would refuse a write, joins them with the unused settings
 * lines in one notice, and lets the host put the question. StartNewFileProbe leaves its pending
 * answer in a file-wide future, which RunDirectoryProblems collects when CheckAtStart calls it.
 * That future has no lock, so start the probe before the check and on the same thread.
 */
#include "app/RunDirectoryCheck.h"

#include <future>
#include <optional>
#include <string>
#include <vector>

#include "app/OperatorSettings.h"
#include "platform/Host.h"
#include "platform/OperatorText.h"
#include "platform/RunDirectoryLock.h"
#include "platform/RunDirectoryReasons.h"
#include "platform/StartNotice.h"
#include "scoring/ResultsRecord.h"
#include "text/GlyphStore.h"
#include "topten/TopTenTable.h"

namespace peklar {

namespace {
std::future<std::optional<OperatorText>> newFileProbe;
}  // namespace

void StartNewFileProbe() {
  // The explicit launch policy matters: the default one may defer the probe until get(), and
  // nothing would then run ahead.
  newFileProbe = std::async(std::launch::async, [] { return WhyNoNewFile(); });
}

std::vector<OperatorText> RunDirectoryProblems() {
  std::vector<OperatorText> reasons;
  // get() waits for a probe still running and leaves the future invalid, so a second call probes
  // afresh instead of reusing an old answer.
  const std::optional<OperatorText> noNewFile =
      newFileProbe.valid() ? newFileProbe.get() : WhyNoNewFile();
  if (const std::optional<OperatorText> why = noNewFile) {
    reasons.push_back(
        {"在该目录中无法新建文件（" + why->chinese + "），所以排行榜和新的结果记录都无法写入",
         "no file can be made in it (" + why->english +
             "), so neither the top-ten list nor a new results record can be written"});
  }
  if (const std::optional<OperatorText> why = WhyNoLock()) {
    const std::string lock = kLockFileName;
    reasons.push_back(
        {"无法取得它的锁文件 " + lock + "（" + why->chinese + "），所以排行榜和结果记录都不会写入",
         "its lock file " + lock + " cannot be taken (" + why->english +
             "), so neither the top-ten list nor the results record will be written"});
  }
  for (const OperatorText& problem : TopTenSaveProblems()) reasons.push_back(problem);
  if (const std::optional<OperatorText> problem = ResultsRecordProblem()) {
    reasons.push_back(*problem);
  }
  for (const OperatorText& problem : GlyphStoreGrowthProblems()) reasons.push_back(problem);
  return reasons;
}

bool CheckAtStart(const SettingsRead& settings) {
  StartNotice notice;
  notice.unsaved = RunDirectoryProblems();
  notice.settingsFile = settings.fileName;
  notice.settings = settings.unused;
  if (notice.Empty()) return true;
  notice.directory = CurrentDirectoryPath();
  return CurrentHost().GoOnAtStart(notice);
}

}  // namespace peklar
