// The wording of the notice before the title: the message box has a Chinese section, a rule and
// an English section, each with the directory's reasons and the settings' lines in their order,
// and its title and buttons say what the notice is about.
#include "platform/StartNotice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace peklar {
namespace {

// The directory is set even when nothing is unsaved, so the tests can see that its path stays out
// of the box then. Two reasons are given so that their order can be checked.
StartNotice Notice(bool unsaved, bool settings) {
  StartNotice notice;
  notice.directory = "/home/user/.local/share/peklar";
  if (unsaved) notice.unsaved = {{"原因一", "reason one"}, {"原因二", "reason two"}};
  if (settings) {
    notice.settingsFile = "PEKLAR.INI";
    notice.settings = {{"第 3 行：甲", "line 3: a"}};
  }
  return notice;
}

// Where `words` stand in `text`, or npos.
std::size_t At(const std::string& text, const std::string& words) {
  return text.find(words);
}

// Runs the box through the three notices that have something to say, cuts its text at the rule and
// checks each half by itself, so that words in the wrong language's section are noticed.
TEST(StartNotice, TheBoxSaysEverythingInChineseThenInEnglish) {
  struct Case {
    const char* what;
    bool unsaved, settings;
    const char* title;
    const char* goOn;
    const char* lastChinese;  // the last line of each section
    const char* lastEnglish;
  };
  // The third case shows which part wins when both are present: title and button are those of the
  // directory, while the closing advice names both.
  const Case cases[] = {
      {"the directory", true, false, "PEKLAR：结果无法保存 / results cannot be saved",
       "不保存，继续 Go on without saving", "请修好该目录后重新启动，或者继续而不保存这些内容。",
       "Mend the directory and start again, or go on without saving that."},
      {"the settings", false, true, "PEKLAR：设置没有用上 / settings not used", "继续 Go on",
       "请改正设置文件后重新启动，或者就这样继续。",
       "Correct the settings file and start again, or go on as it is."},
      {"both", true, true, "PEKLAR：结果无法保存 / results cannot be saved",
       "不保存，继续 Go on without saving",
       "请修好该目录并改正设置文件后重新启动，或者继续而不保存无法写入的内容。",
       "Mend the directory and the settings file and start again, or go on without saving what "
       "cannot be written."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StartNoticeBox box = StartNoticeBoxOf(Notice(c.unsaved, c.settings));
    EXPECT_EQ(box.title, c.title);
    EXPECT_EQ(box.quit, "退出 Quit");
    EXPECT_EQ(box.goOn, c.goOn);
    // The blank lines around the rule belong to the search, so the Chinese half ends exactly at
    // its last sentence, as the check of its ending needs.
    const std::size_t rule = At(box.text, "\n\n----------------------------------------\n\n");
    ASSERT_NE(rule, std::string::npos);
    const std::string chinese = box.text.substr(0, rule);
    // This half still begins with the rule; the checks below look at its end or search inside it,
    // so that does no harm.
    const std::string english = box.text.substr(rule);
    // Each section ends with what to do, and holds each item in its language, in order.
    EXPECT_EQ(chinese.substr(chinese.size() - std::string(c.lastChinese).size()), c.lastChinese);
    EXPECT_EQ(english.substr(english.size() - std::string(c.lastEnglish).size()), c.lastEnglish);
    // Empty when only the settings are at fault, and the loop below then checks nothing.
    const std::vector<std::string> chineseItems =
        c.unsaved ? std::vector<std::string>{"  - 原因一\n", "  - 原因二\n"}
                  : std::vector<std::string>{};
    // Position 0 is where the section's heading starts, so even the first item must stand after
    // it, and the second after the first.
    std::size_t after = 0;
    for (const std::string& item : chineseItems) {
      const std::size_t at = At(chinese, item);
      ASSERT_NE(at, std::string::npos) << item;
      EXPECT_GT(at, after);
      after = at;
    }
    EXPECT_EQ(At(chinese, "reason"), std::string::npos);
    EXPECT_EQ(At(english, "原因"), std::string::npos);
    // Comparing the search with the flag tests both ways: the path must be there when something is
    // unsaved and absent otherwise. The line ends and four spaces require it to have an indented
    // line of its own.
    EXPECT_EQ(At(chinese, "\n    /home/user/.local/share/peklar\n") != std::string::npos,
              c.unsaved);
    EXPECT_EQ(At(english, "  - reason two\n") != std::string::npos, c.unsaved);
    // Heading and item are sought as one string, so nothing may come between them.
    EXPECT_EQ(At(chinese, "设置文件 PEKLAR.INI 中有些内容没有用上：\n  - 第 3 行：甲\n") !=
                  std::string::npos,
              c.settings);
    EXPECT_EQ(At(english, "Parts of the settings file PEKLAR.INI are not used:\n  - line 3: a\n") !=
                  std::string::npos,
              c.settings);
  }
}

// Comparing the whole vector fixes the order of the four lines, the separators and the endings at
// once.
TEST(StartNotice, TheLinesComeInPairsChineseFirst) {
  EXPECT_EQ(
      StartNoticeLines(Notice(true, true)),
      (std::vector<std::string>{
          "运行目录 /home/user/.local/share/peklar 不能保存程序写入的全部内容：原因一；原因二；"
          "不保存这些，继续",
          "the run directory /home/user/.local/share/peklar cannot take everything written "
          "there: reason one; reason two; going on without saving that",
          "设置文件 PEKLAR.INI 中有些内容没有用上：第 3 行：甲；不用这些，继续",
          "parts of the settings file PEKLAR.INI are not used: line 3: a; going on without "
          "them"}));
  // A notice with nothing to tell gives no lines at all, and one with a single part gives just
  // that part's pair.
  EXPECT_TRUE(StartNoticeLines(Notice(false, false)).empty());
  EXPECT_EQ(StartNoticeLines(Notice(false, true)).size(), 2u);
}

}  // namespace
}  // namespace peklar
