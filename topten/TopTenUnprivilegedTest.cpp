// The top-ten save in a directory the user may not write into. The superuser may write into any
// directory, so this program runs as an ordinary user (scripts/as-unprivileged.sh makes one in
// CI); run as the superuser it fails rather than pass without having tried.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "core/Failure.h"
#include "platform/OperatorText.h"
#include "platform/RunDirectoryReasons.h"
#include "platform/virtual/RunDirectoryTestSupport.h"
#include "platform/virtual/VirtualHost.h"
#include "registration/Participant.h"
#include "topten/TopTenTable.h"

namespace peklar {
namespace {

namespace fs = std::filesystem;

const std::string kOldList = "\"OLD\",3,\"1990-01-01\"\r\n";

std::string Contents(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::set<std::string> Files() {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename());
  return names;
}

class TopTenUnprivileged : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(::geteuid(), 0u) << "run as an ordinary user (scripts/as-unprivileged.sh)";
    std::ofstream("PEKLAR.B10", std::ios::binary) << kOldList;
    topTenTable = TopTenTable{};
    LoadTopTen();
    Participant who;
    who.name = "NEW";
    InsertResult(who, 9);
  }
  void TearDown() override {
    ::chmod(".", 0755);
    SetFailureMode(FailureMode::AdapterPage);
  }

  ScopedVirtualHost host_;  // its probe says yes: the file system itself refuses
  testing::ScopedRunDirectory directory_;
};

// The probe says yes, so the save is tried and refused by the file system: the old list stays
// and nothing is made. The start-up check says so beforehand.
TEST_F(TopTenUnprivileged, AReadOnlyDirectoryKeepsTheOldListAndIsReported) {
  ASSERT_EQ(::chmod(".", 0555), 0);
  const std::optional<OperatorText> why = WhyNoNewFile();
  ASSERT_TRUE(why.has_value());
  EXPECT_EQ(why->english, "Permission denied");
  EXPECT_EQ(why->chinese, "权限不够");
  EXPECT_TRUE(WhyNoLock().has_value());
  SaveTopTen();
  EXPECT_EQ(Contents("PEKLAR.B10"), kOldList);
  EXPECT_EQ(Files(), std::set<std::string>{"PEKLAR.B10"});
  // Writable again, the same run's save goes through.
  ASSERT_EQ(::chmod(".", 0755), 0);
  EXPECT_FALSE(WhyNoNewFile().has_value());
  SaveTopTen();
  EXPECT_EQ(Contents("PEKLAR.B10").substr(0, 22), "\"NEW\",9,\"1996-05-17\"\r\n");
}

// A list whose owner has no write permission on it is left alone although the directory would
// let a rename replace it, whatever the group's or the others' bits say.
TEST_F(TopTenUnprivileged, AListThisUserMayNotWriteIsNotReplaced) {
  for (const mode_t mode : {0444u, 0464u, 0446u}) {
    ASSERT_EQ(::chmod("PEKLAR.B10", mode), 0);
    SaveTopTen();
    EXPECT_EQ(Contents("PEKLAR.B10"), kOldList) << std::oct << mode;
    const std::vector<OperatorText> problems = TopTenSaveProblems();
    ASSERT_EQ(problems.size(), 1u) << std::oct << mode;
    EXPECT_NE(problems[0].english.find("the top-ten list PEKLAR.B10 will not be saved"),
              std::string::npos);
    EXPECT_NE(problems[0].chinese.find("排行榜 PEKLAR.B10 不会保存"), std::string::npos);
  }
}

}  // namespace
}  // namespace peklar
