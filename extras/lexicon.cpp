#include "extras/lexicon.h"

#include <functional>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "base/work_files.h"
#include "catalogs/table_dialog.h"
#include "extras/extras_state.h"
#include "platform/cp437.h"
#include "ui/help.h"
#include "ui/lineedit.h"
#include "ui/picklist.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {

namespace {

constexpr std::size_t kLineCut = 68;
constexpr std::size_t kSearchLimit = 68;
constexpr std::size_t kIndexLimit = 70;
constexpr std::size_t kCandidateWidth = 20;
constexpr std::string_view kMenuFile = work_file::kSecondList;
constexpr std::string_view kBuiltIndexFile = work_file::kLexiconIndex;
constexpr auto kMenuItems = "   Suchen im Lexikon    \r\n   Index des Lexikons   \r\n";

std::optional<std::vector<std::string>> ReadIndexLines() {
  std::string bytes;
  if (!FileExists(kLexiconIndexFile) || !ReadWholeFile(ResolvePath(kLexiconIndexFile), bytes)) return std::nullopt;
  return SplitTextLines(bytes);
}

// Shows the entry in its window until a key ends it; that key.
KeyCode ShowEntry(const LexiconEntry& entry, std::string_view title, std::size_t limit,
                  const std::function<bool(KeyCode)>& ends) {
  std::vector<std::string> lines = BreakExplanation(entry.Explanation, limit);
  const int n = static_cast<int>(lines.size());
  const ScreenGuard guard;
  const int top = 9 - n / 2;
  const int bottom = n / 2 + 15 + (n < 2 ? 1 : 0);
  OpenWindow({.Number = 2, .Left = 5, .Top = top, .Right = 76, .Bottom = bottom, .TopTitle = title});
  WriteAtColour(6, top + 2, colour::kYellow, " \"" + entry.Keyword + "\"");
  std::string& last = lines.back();
  last = Trim(last);
  if (!last.ends_with('.')) last += '.';
  for (int i = 0; i < n; ++i)
    WriteAtColour(6, top + 4 + i, colour::kWhite, " " + Trim(lines[static_cast<std::size_t>(i)]));
  for (;;) {
    if (!KeyPressed()) continue;
    const KeyCode k = ReadKeyCode();
    if (ends(k)) return k;
  }
}

void ReportMissingLexicon() { ShowCentredNotice(20, "Fehler", " Kein Lexikon gefunden ! <TASTE>"); }

// The search text from the small input window; empty after Esc.
std::string AskSearchText() {
  const ScreenGuard guard;
  SetHotkey(1, key::kF1, "F1", "Hilfe");
  SetHotkey(2, key::kEsc, "ESC", "Abbruch");
  SetHotkey(3, key::kEnter, "ENTER", "Suche starten");
  DrawHotkeyBar();
  OpenWindow({.Number = 2, .Left = 22, .Top = 18, .Right = 58, .Bottom = 22, .TopTitle = " Lexikon - Suchen nach... "});
  std::string text = Config().LexiconSearchTerm;
  KeyCode exitKey = 0;
  for (;;) {
    EditLine(text, 25, 20, 29, "", text, exitKey);
    if (exitKey != key::kF1) break;
    ShowHelp("LEXSUCH");
  }
  return exitKey == key::kEsc ? std::string() : text;
}

void RunSearch() {
  const std::string text = Trim(AskSearchText());
  if (text.empty()) return;
  const std::optional<std::vector<std::string>> indexLines = ReadIndexLines();
  const LexiconReader lexicon(kLexiconFile);
  LexiconSearch search(lexicon, indexLines, text);
  const std::string title = " Lexikon - Suchergebnis von \"" + text + "\"";
  for (;;) {
    Config().LexiconSearchTerm = CutTo(text, 40);
    SaveConfig();
    const long found = search.Next();
    if (found == 0) {
      ShowCentredNotice(20, "Fehler", " Keine (weiteren) Übereinstimmung \""_cp + text + "\" gefunden ! <TASTE>");
      return;
    }
    SetHotkey(1, key::kF1, "F1", "Hilfe");
    SetHotkey(2, key::kEsc, "ESC", "Abbruch");
    SetHotkey(3, key::kEnter, "ENTER", "Weiter suchen");
    DrawHotkeyBar();
    const KeyCode k = ShowEntry(lexicon.Entry(found), title, kSearchLimit, [](KeyCode key) {
      if (key == key::kF1) ShowHelp("LEXERG");
      return key == key::kEnter || key == key::kEsc;
    });
    if (k == key::kEsc) return;
  }
}

void RunIndex() {
  const LexiconReader lexicon(kLexiconFile);
  std::string listFile(kLexiconIndexFile);
  if (!FileExists(listFile)) {
    std::vector<LexiconEntry> entries;
    for (long n = 1; n <= lexicon.Count(); ++n) entries.push_back(lexicon.Entry(n));
    std::string bytes;
    for (const std::string& line : LexiconIndexLines(entries)) bytes += line + "\r\n";
    listFile = kBuiltIndexFile;
    if (!WriteListFile(listFile, bytes)) return;
  }
  const std::string title = "Lexikon - Index (" + std::to_string(lexicon.Count()) + ")";
  for (;;) {
    SetHotkey(1, key::kF1, "F1", "Hilfe");
    SetHotkey(2, key::kEsc, "ESC", "Abbruch");
    SetHotkey(3, key::kEnter, "ENTER", "Eintrag anzeigen");
    DrawHotkeyBar();
    const int n =
        ChosenEntry(PickFromTableList("LEXIND", title, listFile, colour::kBlue, TheExtrasState().LexiconIndex),
                    static_cast<int>(lexicon.Count()));
    if (n == 0) break;
    ShowEntry(lexicon.Entry(n), " Lexikon - Indexauswahl ", kIndexLimit, [](KeyCode) { return true; });
  }
  DeleteFile(kBuiltIndexFile);
}

}  // namespace

std::vector<std::string> BreakExplanation(std::string_view explanation, std::size_t limit) {
  std::vector<std::string> lines;
  std::string rest(explanation);
  while (rest.size() > limit) {
    std::string line = rest.substr(0, kLineCut);
    rest.erase(0, kLineCut);
    if (const std::size_t blank = line.rfind(' '); blank != std::string::npos) {
      rest.insert(0, line.substr(blank + 1));
      line.erase(blank + 1);
    }
    lines.push_back(std::move(line));
  }
  lines.push_back(rest);
  return lines;
}

LexiconSearch::LexiconSearch(const LexiconReader& lexicon, std::optional<std::vector<std::string>> indexLines,
                             std::string_view searchText)
    : lexicon_(lexicon), indexLines_(std::move(indexLines)), key_(UpCaseText(searchText)) {}

long LexiconSearch::Next() {
  const long count = indexLines_ ? static_cast<long>(indexLines_->size()) : lexicon_.Count();
  while (last_ < count) {
    ++last_;
    const std::string candidate = indexLines_
                                      ? CutTo((*indexLines_)[static_cast<std::size_t>(last_ - 1)], kCandidateWidth)
                                      : lexicon_.Candidate(last_);
    if (UpCaseText(Trim(candidate)).find(key_) != std::string::npos) return last_;
  }
  return 0;
}

void ShowLexicon() {
  if (!FileExists(kLexiconFile)) return ReportMissingLexicon();
  for (;;) {
    SetHotkey(1, key::kF1, "F1", "Hilfe");
    SetHotkey(2, key::kEsc, "ESC", "Abbruch");
    SetHotkey(3, key::kEnter, "ENTER", "Funktion anwählen"_cp);
    DrawHotkeyBar();
    const int item = ChooseMenuItem("LEXHPT", "Lexikon", kMenuFile, kMenuItems, TheExtrasState().LexiconMenu);
    if (item == 1)
      RunSearch();
    else if (item == 2)
      RunIndex();
    else
      return;
  }
}

}  // namespace tellario
