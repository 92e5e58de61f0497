/*
 * Turns a StartNotice into the words the operator reads, either as one message box or as lines for
 * standard error. Both forms draw on two constant tables of phrases, one for each language, so the
 * code that joins the pieces is the same for Chinese and English. Which of the notice's two lists
 * hold something decides which parts appear and, in the box, also the title, the go-on button and
 * the closing advice.
 */
#include "platform/StartNotice.h"

#include <string>
#include <vector>

#include "platform/OperatorText.h"

namespace peklar {

namespace {

// A rule between the Chinese and the English section of the box.
constexpr const char* kRule = "----------------------------------------";

// The words of the notice in one language; the texts of its items come in both.
struct Wording {
  // A pointer to member that picks the language of an item: `reason.*w.item` reads
  // `reason.chinese` through kChinese and `reason.english` through kEnglish.
  std::string OperatorText::*item;
  const char* unsavedHead;   // before the directory
  const char* unsavedLoss;   // after its reasons
  const char* settingsHead;  // before the file's name
  const char* settingsTail;  // after the name
  const char* defaults;      // after the lines
  const char* mendDirectory;
  const char* mendSettings;
  const char* mendBoth;
  // On standard error: before the directory, after it, the separator, and the ends.
  const char* lineDirectory;
  const char* lineDirectoryTail;
  const char* lineSettings;
  const char* lineSettingsTail;
  const char* separator;
  const char* lineGoOnUnsaved;
  const char* lineGoOnSettings;
};

// The values are matched to the fields by position, and nearly all are plain strings, so two
// swapped ones would still compile. A field added to Wording needs its value at the same place in
// both tables.
constexpr Wording kChinese{
    &OperatorText::chinese,
    "PEKLAR 无法在运行目录中保存它要写入的全部内容：",
    "无法写入的内容将会丢失：参与者的结果可能进不了排行榜或结果记录。",
    "设置文件 ",
    " 中有些内容没有用上：",
    "没有任何一行给出的设置按默认值处理：examiner 与 site 为空，show_scores 为 yes。",
    "请修好该目录后重新启动，或者继续而不保存这些内容。",
    "请改正设置文件后重新启动，或者就这样继续。",
    "请修好该目录并改正设置文件后重新启动，或者继续而不保存无法写入的内容。",
    "运行目录 ",
    " 不能保存程序写入的全部内容：",
    "设置文件 ",
    " 中有些内容没有用上：",
    "；",
    "不保存这些，继续",
    "不用这些，继续",
};

constexpr Wording kEnglish{
    &OperatorText::english,
    "PEKLAR cannot save everything it writes in its run directory",
    "What cannot be written will be lost: a participant's result may not reach the top-ten "
    "list or the results record.",
    "Parts of the settings file ",
    " are not used:",
    "A setting that no line gives keeps its default: examiner and site empty, show_scores yes.",
    "Mend the directory and start again, or go on without saving that.",
    "Correct the settings file and start again, or go on as it is.",
    "Mend the directory and the settings file and start again, or go on without saving what "
    "cannot be written.",
    "the run directory ",
    " cannot take everything written there: ",
    "parts of the settings file ",
    " are not used: ",
    "; ",
    "going on without saving that",
    "going on without them",
};

std::string Section(const StartNotice& notice, const Wording& w) {
  std::string text;
  if (!notice.unsaved.empty()) {
    // The conversion to std::string comes first because two character pointers cannot be added.
    text += std::string(w.unsavedHead) + "\n\n    " + notice.directory + "\n\n";
    for (const OperatorText& reason : notice.unsaved) text += "  - " + reason.*w.item + "\n";
    text += std::string("\n") + w.unsavedLoss + "\n\n";
  }
  if (!notice.settings.empty()) {
    text += w.settingsHead + notice.settingsFile + w.settingsTail + "\n";
    for (const OperatorText& line : notice.settings) text += "  - " + line.*w.item + "\n";
    text += std::string(w.defaults) + "\n\n";
  }
  // Exactly one closing advice is added, without a line end. With no settings lines it is the
  // directory's; otherwise an empty `unsaved` chooses between the settings' advice and the one for
  // both.
  if (notice.settings.empty()) return text + w.mendDirectory;
  return text + (notice.unsaved.empty() ? w.mendSettings : w.mendBoth);
}

std::string Line(const std::string& head, const std::vector<OperatorText>& items, const Wording& w,
                 const char* end) {
  std::string line = head;
  // The separator follows the last item too, and so parts it from `end`: two reasons give "reason
  // one; reason two; going on without saving that".
  for (const OperatorText& item : items) line += item.*w.item + w.separator;
  return line + end;
}

}  // namespace

StartNoticeBox StartNoticeBoxOf(const StartNotice& notice) {
  StartNoticeBox box;
  const bool unsaved = !notice.unsaved.empty();
  // Lost results outrank unused settings: a notice with both parts gets the directory's title and
  // button, and the settings appear only in the text.
  box.title = unsaved ? "PEKLAR：结果无法保存 / results cannot be saved"
                      : "PEKLAR：设置没有用上 / settings not used";
  box.text = Section(notice, kChinese) + "\n\n" + kRule + "\n\n" + Section(notice, kEnglish);
  box.quit = "退出 Quit";
  box.goOn = unsaved ? "不保存，继续 Go on without saving" : "继续 Go on";
  return box;
}

std::vector<std::string> StartNoticeLines(const StartNotice& notice) {
  std::vector<std::string> lines;
  // The languages are looped over once for each part, not once around both, which keeps a part's
  // Chinese and English lines next to each other.
  for (const Wording* w : {&kChinese, &kEnglish}) {
    if (notice.unsaved.empty()) continue;
    lines.push_back(Line(w->lineDirectory + notice.directory + w->lineDirectoryTail, notice.unsaved,
                         *w, w->lineGoOnUnsaved));
  }
  for (const Wording* w : {&kChinese, &kEnglish}) {
    if (notice.settings.empty()) continue;
    lines.push_back(Line(w->lineSettings + notice.settingsFile + w->lineSettingsTail,
                         notice.settings, *w, w->lineGoOnSettings));
  }
  return lines;
}

}  // namespace peklar
