// The committed bank: the files of data/ pass every check against the rule model, the
// options are designed as the model says, and the generator writes all or nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "tools/itemgen/Generator.h"
#include "tools/itemgen/Sets.h"
#include "tools/itemgen/TestFiles.h"

namespace peklar::itemgen {
namespace {

namespace fs = std::filesystem;

const std::vector<Item>& TheBank() {
  static const std::vector<Item> bank = Bank();
  return bank;
}

TEST(CommittedFigures, PassEveryCheckAndTheAuditOfEverySet) {
  const BankCheck result = CheckBankFiles(TheBank(), fs::path(PEKLAR_SOURCE_DIR) / "data");
  for (const std::string& p : result.problems) ADD_FAILURE() << p;
  ASSERT_EQ(result.audit.sets.size(), 5u);
  for (const SetAudit& set : result.audit.sets) {
    EXPECT_DOUBLE_EQ(set.chance, set.set <= 'B' ? 1.0 / 6 : 1.0 / 8) << set.set;
  }
}

TEST(Bank, HasSixtyItemsInFiveSetsOfTheirLayouts) {
  ASSERT_EQ(TheBank().size(), 60u);
  for (const Item& item : TheBank()) {
    const ItemModel& m = item.model;
    EXPECT_EQ(m.layout, m.number < 25 ? Layout::Six : Layout::Eight);
    EXPECT_EQ(m.grid, m.number <= 12 ? 1 : m.number <= 24 ? 2 : 3) << m.number;
    EXPECT_EQ(m.options.size(), m.number < 25 ? 6u : 8u);
  }
}

TEST(Bank, PutsTheAnswerAtEveryPositionAlike) {
  std::map<int, int> six, eight;
  for (const Item& item : TheBank()) ++(item.model.number < 25 ? six : eight)[item.model.answer];
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(six[k], 4) << k;
  for (int k = 1; k <= 8; ++k) EXPECT_TRUE(eight[k] == 4 || eight[k] == 5) << k;
}

// Within each set the items come in the order of how hard they look (ItemModel::looks), the
// designed difficulty not falling among items that look alike; every item of a set is designed
// harder than every item of the set before it; and every item has a look on the panel's scale.
TEST(Bank, RisesInDifficultyWithinAndAcrossSets) {
  double lastOfSet = 0, hardest = 0;
  for (std::size_t i = 0; i < TheBank().size(); ++i) {
    const ItemModel& m = TheBank()[i].model;
    EXPECT_GE(m.looks, 1.0) << m.number;
    EXPECT_LE(m.looks, 5.0) << m.number;
    if (NumberInSet(m.number) == 1) {
      lastOfSet = hardest;
      hardest = 0;
    } else {
      const ItemModel& before = TheBank()[i - 1].model;
      EXPECT_GE(m.looks, before.looks) << m.number;
      if (m.looks == before.looks) {
        EXPECT_GE(m.difficulty.score, before.difficulty.score) << m.number;
      }
    }
    EXPECT_GT(m.difficulty.score, lastOfSet) << m.number;
    hardest = std::max(hardest, m.difficulty.score);
  }
}

// Sets C to E mix kinds of rules within each item, and the last three items of set E find no
// exclusive union (nor its kin, the distribution of two) among their rules.
TEST(Bank, MixesRuleKindsAndEndsWithoutExclusiveUnion) {
  for (const Item& item : TheBank()) {
    const ItemModel& m = item.model;
    std::set<RuleKind> kinds;
    for (const Rule& r : m.rules) kinds.insert(r.kind);
    if (m.number >= 25) {
      EXPECT_GE(kinds.size(), 2u) << m.number;
    }
    if (m.number >= 58) {
      EXPECT_FALSE(kinds.count(RuleKind::ExclusiveUnion) || kinds.count(RuleKind::Distribution2))
          << m.number;
    }
  }
}

TEST(GenerateBank, RefusesABankWithABadItemAndWritesNothing) {
  const ScratchDirectory scratch(fs::temp_directory_path());
  const fs::path target = scratch.path() / "data";
  fs::create_directories(target);
  const fs::path before = testing::Write(target, 2, {0, 1, 0});
  std::vector<Item> bank = {TheBank()[0], TheBank()[1]};
  // Item 2 gets a second option like its answer.
  ItemModel& m = bank[1].model;
  const auto other = static_cast<std::size_t>(m.answer % 6);
  const auto answer = static_cast<std::size_t>(m.answer - 1);
  bank[1].options[other] = bank[1].options[answer];
  m.options[other] = m.options[answer];
  const BankCheck result = GenerateBank(bank, target);
  ASSERT_FALSE(result.Passed());
  auto names = [&](const std::string& who) {
    return std::any_of(result.problems.begin(), result.problems.end(),
                       [&](const std::string& p) { return p.rfind(who, 0) == 0; });
  };
  EXPECT_TRUE(names("item 2 (A2.FIG): "));
  EXPECT_FALSE(names("item 1 "));
  EXPECT_FALSE(fs::exists(target / "A1.FIG"));
  EXPECT_EQ(ReadBytes(before), (Bytes{0, 1, 0}));
  // Nothing but the old file is left in the target: the staging directory is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 1);
}

TEST(GenerateBank, MovesCheckedFilesIntoPlace) {
  const ScratchDirectory scratch(fs::temp_directory_path());
  const fs::path target = scratch.path() / "data";
  const std::vector<Item> bank = {TheBank()[12], TheBank()[40]};
  const BankCheck result = GenerateBank(bank, target);
  for (const std::string& p : result.problems) ADD_FAILURE() << p;
  EXPECT_EQ(ReadBytes(target / "B1.FIG"), testing::Encoded(bank[0]));
  EXPECT_EQ(ReadBytes(target / "D5.FIG"), testing::Encoded(bank[1]));
  EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace peklar::itemgen
