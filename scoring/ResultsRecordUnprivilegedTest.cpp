// The results record in a directory the user may not write into; run as an ordinary user
// (scripts/as-unprivileged.sh), as the superuser would write there anyway.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "administration/TestState.h"
#include "core/Failure.h"
#include "platform/Gb2312.h"
#include "platform/virtual/RunDirectoryTestSupport.h"
#include "platform/virtual/VirtualHost.h"
#include "registration/Participant.h"
#include "scoring/ResultsRecord.h"

namespace peklar {
namespace {

std::string Contents(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ResultsRecordUnprivileged : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(::geteuid(), 0u) << "run as an ordinary user (scripts/as-unprivileged.sh)";
    SetFailureMode(FailureMode::SkipFailures);
    who_ = {Gb("王小明"), "1970-03-09", 26, 2, 8, 26.19f};
    test_.correctCount = 10;
  }
  void TearDown() override {
    ::chmod(".", 0755);
    SetFailureMode(FailureMode::AdapterPage);
  }

  ScopedVirtualHost host_;
  testing::ScopedRunDirectory directory_;
  Participant who_;
  TestOutcome test_;
};

// No record can be made, and none is: no empty file, no temporary file. An existing record that
// the user may write is appended to once the lock file is there (the programs of a directory
// change their files only under its lock); one the user may not write is reported and left.
TEST_F(ResultsRecordUnprivileged, AReadOnlyDirectoryGetsNoNewRecord) {
  ASSERT_EQ(::chmod(".", 0555), 0);
  AppendResultsRecord(who_, test_, TestScore{});
  EXPECT_TRUE(std::filesystem::is_empty("."));
  ASSERT_EQ(::chmod(".", 0755), 0);

  AppendResultsRecord(who_, test_, TestScore{});
  const std::string one = Contents(kResultsRecordFileName);
  ASSERT_FALSE(one.empty());
  ASSERT_EQ(::chmod(".", 0555), 0);
  AppendResultsRecord(who_, test_, TestScore{});
  EXPECT_EQ(Contents(kResultsRecordFileName), one + ResultsRecordRow(who_, test_, TestScore{}));

  ASSERT_EQ(::chmod(kResultsRecordFileName, 0444), 0);
  const std::string two = Contents(kResultsRecordFileName);
  AppendResultsRecord(who_, test_, TestScore{});
  EXPECT_EQ(Contents(kResultsRecordFileName), two);
  ASSERT_TRUE(ResultsRecordProblem().has_value());
}

}  // namespace
}  // namespace peklar
