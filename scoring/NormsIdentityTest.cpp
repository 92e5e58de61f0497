#include "scoring/NormsIdentity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/Failure.h"
#include "platform/virtual/VirtualHost.h"
#include "scoring/Norms.h"
#include "text/TextTestSupport.h"

namespace peklar {
namespace {

using testing::ScopedRunDirectory;

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class NormsIdentityTest : public ::testing::Test {
 protected:
  void SetUp() override { SetFailureMode(FailureMode::SkipFailures); }
  void TearDown() override { SetFailureMode(FailureMode::AdapterPage); }
  ScopedRunDirectory directory_;
  ScopedVirtualHost host_;
};

// The digest the program knows the shipped norms by is that of the committed file: when the
// file is replaced by real norms, this test says that the constant must go with it.
TEST_F(NormsIdentityTest, TheShippedNormsAreKnownByTheirDigest) {
  const std::string shipped =
      Bytes(std::filesystem::path(PEKLAR_SOURCE_DIR) / "data" / kNormsFileName);
  ASSERT_FALSE(shipped.empty());
  std::ofstream(kNormsFileName, std::ios::binary) << shipped;
  const NormsIdentity identity = IdentifyNorms();
  EXPECT_EQ(identity.fileName, kNormsFileName);
  EXPECT_EQ(identity.sha256, kShippedNormsSha256);
  EXPECT_TRUE(identity.illustrative);
}

// Other norms, under a name in any letter case, are named and digested and not illustrative;
// without a file (or with one the program cannot read) nothing is claimed.
TEST_F(NormsIdentityTest, OtherNormsAndNoNorms) {
  EXPECT_EQ(IdentifyNorms().fileName, "");
  EXPECT_EQ(IdentifyNorms().sha256, "");
  EXPECT_FALSE(IdentifyNorms().illustrative);

  std::ofstream("percent.dat", std::ios::binary) << "abc";
  NormsIdentity identity = IdentifyNorms();
  EXPECT_EQ(identity.fileName, "percent.dat");
  EXPECT_EQ(identity.sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_FALSE(identity.illustrative);

  std::filesystem::remove("percent.dat");
  std::filesystem::create_directory(kNormsFileName);  // not a regular file: not found
  identity = IdentifyNorms();
  EXPECT_EQ(identity.fileName, "");
  EXPECT_FALSE(identity.illustrative);
}

}  // namespace
}  // namespace peklar
