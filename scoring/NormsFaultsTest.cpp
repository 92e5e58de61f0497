// The norms file under faults: a file that cannot be opened or read, and files damaged in every
// way a disk or an editor can damage one. The conversion never fails and never leaves the file
// open; when the norms cannot be read at all it says so, so that no figures are made up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "administration/TestState.h"
#include "core/Failure.h"
#include "platform/NumberedFiles.h"
#include "registration/Participant.h"
#include "scoring/Norms.h"
#include "text/FaultCallsTestSupport.h"
#include "text/TextTestSupport.h"

namespace peklar {
namespace {

namespace fs = std::filesystem;
using testing::Call;
using testing::Describe;
using testing::Fault;
using testing::FaultyCalls;
using testing::ScopedRunDirectory;

std::string ShippedNorms() {
  std::ifstream in(fs::path(PEKLAR_DATA_DIR) / kNormsFileName, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteNorms(const std::string& bytes) {
  std::ofstream(kNormsFileName, std::ios::binary | std::ios::trunc) << bytes;
}

// Everything ScoreTest gives must hold together, whatever the file held: the figures follow
// from the anchors of the line the file gave, the shown percentile is capped at 100 and the
// band is one of the seven.
void ExpectConsistent(const TestScore& score, std::int16_t correct, const std::string& what) {
  EXPECT_EQ(score.rawScore, 4 * correct) << what;
  const NormsLine line = ReadNormsLine(NormsRow(participant.decimalAge));
  EXPECT_EQ(score.normsRead, line.read) << what;
  std::int16_t percentile = 0;
  Step([&] { percentile = PercentileFromAnchors(line.anchors, score.rawScore); });
  EXPECT_EQ(score.percentile, percentile) << what;
  EXPECT_EQ(score.iq, IqFromPercentile(score.percentile)) << what;
  EXPECT_EQ(score.shownPercentile, std::min<std::int16_t>(score.percentile, 100)) << what;
  EXPECT_GE(score.band, 0) << what;
  EXPECT_LE(score.band, 6) << what;
}

class NormsFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFailureMode(FailureMode::SkipFailures);  // scoring runs after the list is loaded
    participant.decimalAge = 26.19f;            // line 27
  }
  void TearDown() override {
    ResetFiles();
    SetFailureMode(FailureMode::AdapterPage);
    participant = {};
  }
  ScopedRunDirectory directory_;
};

// A norms file that is there but cannot be opened or read: no figures are made up, and the
// file is not left open.
TEST_F(NormsFaults, ANormsFileThatCannotBeReadGivesNoFigures) {
  WriteNorms(ShippedNorms());
  const TestScore good = ScoreTest(10, participant.decimalAge);
  ASSERT_TRUE(good.normsRead);
  const std::vector<Fault> faults{
      {Call::OpenForReading, 0, EACCES, -1, false},
      {Call::OpenForReading, 0, EIO, -1, false},
      {Call::OpenForReading, 0, EMFILE, -1, false},
      {Call::Read, 0, EIO, -1, false},
      {Call::Read, 0, EIO, -1, true},
  };
  for (const Fault& fault : faults) {
    TestScore score;
    {
      const FaultyCalls faulty({fault});
      EXPECT_NO_THROW(score = ScoreTest(10, participant.decimalAge)) << Describe(fault);
      EXPECT_GT(faulty.Triggered(), 0) << Describe(fault);
    }
    EXPECT_FALSE(score.normsRead) << Describe(fault);
    // The figures the rules make of zero anchors, reported as not measured.
    EXPECT_EQ(score.percentile, 90) << Describe(fault);
    EXPECT_EQ(score.iq, 127) << Describe(fault);
    EXPECT_EQ(FreeFile(), 1) << Describe(fault);
    // Readable again, the same file gives the same figures as before.
    EXPECT_EQ(ScoreTest(10, participant.decimalAge).percentile, good.percentile) << Describe(fault);
  }
}

// Damaged files of every kind, at every correct count, for every age group: no failure gets
// out, nothing stays open, the figures hold together.
TEST_F(NormsFaults, DamagedNormsFilesNeverFailTheScoring) {
  const std::string shipped = ShippedNorms();
  ASSERT_GT(shipped.size(), 500u);
  std::mt19937 random(20240517);
  auto noise = [&](std::size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
  };
  std::string swappedDigits = shipped;
  for (std::size_t i = 200; i < swappedDigits.size(); i += 7) {
    swappedDigits[i] = "9-&H.eE+ "[i % 9];
  }
  std::string hugeLines;
  for (int n = 0; n < 34; ++n) hugeLines += std::string(300000, '7') + "\r\n";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"binary noise", noise(4096)},
      {"a little binary noise", noise(37)},
      {"the shipped file cut in its middle", shipped.substr(0, shipped.size() / 2)},
      {"the shipped file cut within line 3", shipped.substr(0, 150)},
      {"only the two heading lines",
       shipped.substr(0, shipped.find("\r\n", shipped.find("\r\n") + 2))},
      {"NUL bytes", std::string(2000, '\0')},
      {"line ends only", std::string(500, '\r') + std::string(500, '\n')},
      {"no line ends", std::string(5000, '5')},
      {"signs, exponents and prefixes in the fields", swappedDigits},
      {"anchors that fall", "a\r\nb\r\n" + std::string(40, ' ') + "\r\n" +
                                [] {
                                  std::string lines;
                                  for (int n = 3; n <= 32; ++n) {
                                    lines += "falling  60 50 40 30 20 10  5\r\n";
                                  }
                                  return lines;
                                }()},
      {"lines of 300,000 characters", hugeLines},
      {"the shipped file, then 20 MB of noise", shipped + noise(20u << 20)},
  };
  const std::vector<float> ages{4.0f, 6.0f, 12.5f, 17.0f, 18.0f, 26.19f, 45.0f, 71.0f};
  std::vector<std::int16_t> counts;
  for (std::int16_t correct = 0; correct <= kItemsPerTest; ++correct) counts.push_back(correct);
  for (const auto& c : cases) {
    WriteNorms(c.bytes);
    // A large file is read whole at every scoring; a few ages and counts suffice for it.
    const bool large = c.bytes.size() > 100000;
    for (const float age : large ? std::vector<float>{6.0f, 26.19f, 71.0f} : ages) {
      participant.decimalAge = age;
      for (const std::int16_t correct :
           large ? std::vector<std::int16_t>{0, 8, kItemsPerTest} : counts) {
        TestScore score;
        ASSERT_NO_THROW(score = ScoreTest(correct, participant.decimalAge))
            << c.what << " at " << age;
        ExpectConsistent(score, correct, std::string(c.what) + " at " + std::to_string(age));
        ASSERT_EQ(FreeFile(), 1) << c.what;
      }
    }
  }
}

// A name that is there but is no file: a directory, a dangling link. Treated as missing.
TEST_F(NormsFaults, ANormsNameThatIsNoFileCountsAsMissing) {
  struct Case {
    const char* what;
    void (*make)();
  };
  for (const Case& c :
       {Case{"a directory", [] { fs::create_directory(kNormsFileName); }},
        Case{"a dangling link", [] { fs::create_symlink("nowhere.dat", kNormsFileName); }},
        Case{"a link to a directory", [] {
               fs::create_directory("elsewhere");
               fs::create_directory_symlink("elsewhere", kNormsFileName);
             }}}) {
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    c.make();
    TestScore score;
    EXPECT_NO_THROW(score = ScoreTest(10, participant.decimalAge)) << c.what;
    EXPECT_FALSE(score.normsRead) << c.what;
    EXPECT_EQ(score.percentile, 90) << c.what;
    EXPECT_EQ(FreeFile(), 1) << c.what;
  }
}

}  // namespace
}  // namespace peklar
