// The operator's settings file: what each line gives, and what the start-up check says about
// a line it cannot use, in both languages.
#include "app/OperatorSettings.h"

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FileSystemCalls.h"
#include "platform/OperatorText.h"
#include "platform/virtual/RunDirectoryTestSupport.h"
#include "platform/virtual/VirtualHost.h"

namespace peklar {
namespace {

// The English half of each note in order, so that a test can compare the whole list at once.
std::vector<std::string> English(const SettingsRead& read) {
  std::vector<std::string> notes;
  for (const OperatorText& note : read.unused) notes.push_back(note.english);
  return notes;
}

// Each text is parsed as a whole and its settings and notes are compared exactly, so an extra note
// fails a case just as a missing one does.
TEST(OperatorSettings, EachLineGivesItsSettingOrIsNamedWithTheReason) {
  const std::string longest(kMaxSettingsValueCharacters, 'x');
  // Each of these characters takes three bytes, so the text is 64 characters in 192 bytes. It is
  // accepted only if the limit counts characters and not bytes.
  const std::string longestChinese = [] {
    std::string s;
    for (std::size_t i = 0; i < kMaxSettingsValueCharacters; ++i) s += "张";
    return s;
  }();
  struct Case {
    // Shown by SCOPED_TRACE when a check fails, to tell which row it was.
    const char* what;
    std::string text;
    OperatorSettings settings;
    std::vector<std::string> notes;  // the English of each, in order
  };
  // Empty braces for the settings mean the defaults, with showScores true. In the last case the
  // first comment is 2 + 1022 = 1024 bytes and passes, while the second is 1025 and is refused
  // although it is a comment; the site line after it has no line feed and still counts.
  const std::vector<Case> cases{
      {"an empty file", "", {}, {}},
      {"comments and blank lines", "# examiner = no one\n\n   \n\t# site = x\n", {}, {}},
      {"all three, any letter case, blanks and tabs around",
       "Examiner = 王老师\n\tSITE\t=  初二(3)班, 北京  \nshow_SCORES=NO\n",
       {"王老师", "初二(3)班, 北京", false},
       {}},
      {"show_scores yes", "show_scores = Yes", {"", "", true}, {}},
      {"CR LF line ends and a byte-order mark",
       "\xEF\xBB\xBFsite = Room 3\r\nexaminer = Li\r\n",
       {"Li", "Room 3", true},
       {}},
      {"a value holding = and #", "site = a=b # c\n", {"", "a=b # c", true}, {}},
      {"an empty value", "examiner =\n", {}, {}},
      {"the longest values",
       "examiner = " + longest + "\nsite = " + longestChinese + "\n",
       {longest, longestChinese, true},
       {}},
      {"a value one character too long",
       "examiner = " + longest + "y\nsite = " + longestChinese + "张\n",
       {},
       {"line 1: examiner is longer than 64 characters",
        "line 2: site is longer than 64 characters"}},
      {"control characters in values",
       "examiner = Wang\tFang\nsite = A\x1b[31mB\nexaminer = \xC2\x85x\nsite = ok\n",
       {"", "ok", true},
       {"line 1: examiner holds a control character", "line 2: site holds a control character",
        "line 3: examiner holds a control character"}},
      {"a key given twice: the first counts",
       "show_scores = no\nshow_scores = yes\nexaminer = A\nEXAMINER = B\n",
       {"A", "", false},
       {"line 2: show_scores is given on line 1 already, which counts",
        "line 4: examiner is given on line 3 already, which counts"}},
      {"a line not used does not count as given",
       "show_scores = nein\nshow_scores = no\n",
       {"", "", false},
       {"line 1: show_scores must be yes or no"}},
      {"lines that are not settings",
       "[peklar]\n= no key\nexaminer: Wang\n",
       {},
       {"line 1 is not of the form key = value", "line 2 is not of the form key = value",
        "line 3 is not of the form key = value"}},
      {"unknown keys, quoted when printable and short",
       "examinor = x\nscores = no\nk\x01y = 1\n" + std::string(40, 'k') + " = 1\n",
       {},
       {"line 1: there is no setting \"examinor\" (the settings are examiner, site and "
        "show_scores)",
        "line 2: there is no setting \"scores\" (the settings are examiner, site and "
        "show_scores)",
        "line 3: not a setting (the settings are examiner, site and show_scores)",
        "line 4: not a setting (the settings are examiner, site and show_scores)"}},
      {"text that is not UTF-8 (GBK, a lone continuation, an overlong form, a surrogate)",
       "examiner = \xCD\xF5\nsite = \x80\nsite = \xC0\xAF\nsite = \xED\xA0\x80\nsite = ok\n",
       {"", "ok", true},
       {"line 1 is not UTF-8 text (save the file as UTF-8)",
        "line 2 is not UTF-8 text (save the file as UTF-8)",
        "line 3 is not UTF-8 text (save the file as UTF-8)",
        "line 4 is not UTF-8 text (save the file as UTF-8)"}},
      {"a line too long",
       "# " + std::string(kMaxSettingsLineBytes - 2, 'c') + "\n# " +
           std::string(kMaxSettingsLineBytes - 1, 'c') + "\nsite = x",
       {"", "x", true},
       {"line 2 is longer than 1024 bytes"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SettingsRead read = ParseOperatorSettings(c.text, "PEKLAR.INI");
    EXPECT_EQ(read.settings, c.settings);
    // The order matters too: notes come in the order of the lines.
    EXPECT_EQ(English(read), c.notes);
    EXPECT_EQ(read.fileName, "PEKLAR.INI");
    for (const OperatorText& note : read.unused) {
      // rfind from position 0 can match only at the start, so this checks the prefix. It holds for
      // these cases because each note is about one line; the notes about a whole file or the
      // uncounted rest begin otherwise.
      EXPECT_EQ(note.chinese.rfind("第 ", 0), 0u) << note.chinese;
    }
  }
}

TEST(OperatorSettings, ChineseNotesSayTheSame) {
  const SettingsRead read = ParseOperatorSettings(
      "examinor = x\nshow_scores = maybe\nsite = \x01\nsite = ok\nsite = again\n", "peklar.ini");
  ASSERT_EQ(read.unused.size(), 4u);
  EXPECT_EQ(read.unused[0].chinese,
            "第 1 行：没有名为“examinor”的设置（设置有 examiner、site 和 show_scores）");
  EXPECT_EQ(read.unused[1].chinese, "第 2 行：show_scores 只能是 yes 或 no");
  EXPECT_EQ(read.unused[2].chinese, "第 3 行：site 含有控制字符");
  EXPECT_EQ(read.unused[3].chinese, "第 5 行：site 已在第 4 行给出，以第 4 行为准");
}

// A file of many bad lines names the first few and counts the rest; a file too large is not
// used at all, nor is one that cannot be read.
TEST(OperatorSettings, WhatIsToldStaysShortAndABadFileIsNotUsed) {
  std::string many;
  for (int i = 0; i < 100; ++i) many += "nonsense\n";
  // Placed after the bad lines to show that parsing goes on once the notes are full: 20 of the 100
  // are named, 80 are counted, and this setting is still taken.
  many += "examiner = Li\n";
  const SettingsRead read = ParseOperatorSettings(many, "PEKLAR.INI");
  ASSERT_EQ(read.unused.size(), kMaxSettingsNotes + 1);
  // The closing note is the 21st entry, hence the limit plus one above.
  EXPECT_EQ(read.unused.back().english, "80 more lines are not used");
  EXPECT_EQ(read.unused.back().chinese, "另有 80 行也没有用上");
  EXPECT_EQ(read.settings.examiner, "Li");

  std::string large = "show_scores = no\n";
  // Fills the text up to one byte over the limit. It begins with a valid show_scores = no, so a
  // result equal to the defaults shows that nothing in it was used.
  large.resize(kMaxSettingsFileBytes + 1, '#');
  const SettingsRead tooLarge = ParseOperatorSettings(large, "PEKLAR.INI");
  EXPECT_EQ(tooLarge.settings, OperatorSettings{});
  EXPECT_EQ(English(tooLarge), std::vector<std::string>{
                                   "the file is larger than 64 KiB; none of its settings is used"});
}

// The steps share one directory and build on each other: no file, a file in mixed case, a
// directory of that name, and last a file that cannot be opened.
TEST(OperatorSettings, TheFileIsFoundInTheRunDirectoryWhateverItsLetterCase) {
  const testing::ScopedRunDirectory directory;
  const ScopedVirtualHost host;
  // An empty name is how the caller tells a missing file from one that was found but not used.
  EXPECT_EQ(ReadOperatorSettings().fileName, "") << "no file: the defaults, nothing to tell";
  EXPECT_EQ(ReadOperatorSettings().settings, OperatorSettings{});

  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before it is read.
  std::ofstream("Peklar.Ini") << "examiner = 王老师\nsite = 一中\nshow_scores = no\n";
  const SettingsRead read = ReadOperatorSettings();
  // The name is given as it stands in the directory, not as kSettingsFileName spells it.
  EXPECT_EQ(read.fileName, "Peklar.Ini");
  // The outer parentheses keep the macro from taking the commas between the braces as separators
  // of its arguments.
  EXPECT_EQ(read.settings, (OperatorSettings{"王老师", "一中", false}));
  EXPECT_TRUE(read.unused.empty());

  // A directory of that name is no settings file; a file that cannot be read is not used.
  std::filesystem::remove("Peklar.Ini");
  // The mixed-case file is removed first, so only the directory could match the name.
  std::filesystem::create_directory("PEKLAR.INI");
  EXPECT_EQ(ReadOperatorSettings().fileName, "");
  std::filesystem::remove("PEKLAR.INI");
  // The setting differs from its default, so showScores staying true shows that the text did not
  // get through.
  std::ofstream("PEKLAR.INI") << "show_scores = no\n";
  // A copy of the real calls in which only open is replaced. It fails as the system call would,
  // with -1 and errno set, although the file is there.
  FileSystemCalls calls = RealSystemCalls();
  calls.open = [](const char*, int, mode_t) {
    errno = EIO;
    return -1;
  };
  const ScopedSystemCalls seam(calls);
  const SettingsRead unread = ReadOperatorSettings();
  EXPECT_EQ(unread.settings, OperatorSettings{});
  // The 57 is the number of the RuntimeFailure that this EIO leads to, so the check also covers
  // how the error is passed up from the failed open to the note.
  EXPECT_EQ(English(unread), std::vector<std::string>{"the file cannot be read (error level 57); "
                                                      "none of its settings is used"});
  EXPECT_EQ(unread.unused[0].chinese, "文件无法读取（错误级别 57），其中的设置一律不用");
}

}  // namespace
}  // namespace peklar
