#include "ui/file_dialog.h"

#include <algorithm>

#include "base/fileutil.h"
#include "base/textutil.h"
#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/host_names.h"
#include "ui/help.h"
#include "ui/keyboard.h"
#include "ui/lineedit.h"
#include "ui/list_model.h"
#include "ui/screen.h"
#include "ui/ui_state.h"
#include "ui/windows.h"

namespace tellario {

// ---- model ----

bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

namespace {

bool GlobMatch(std::string_view name, std::string_view pattern) {
  std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    // A "*" of the pattern is a wildcard even where the name holds a "*" too.
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool MatchesWildcard(std::string_view name, std::string_view wildcard) {
  const std::string n = UpCaseText(name);
  std::string w = UpCaseText(wildcard);
  if (GlobMatch(n, w)) return true;
  // DOS: "NAME.*" also matches NAME without an extension.
  return n.find('.') == std::string::npos && w.size() >= 2 && w.ends_with(".*") &&
         GlobMatch(n, std::string_view(w).substr(0, w.size() - 2));
}

std::vector<DirectoryEntry> ListDirectory(const std::string& directory, std::string_view wildcard) {
  std::vector<DirectoryEntry> dirs, files;
  for (auto& e : ReadHostDirectory(directory)) {
    if (e.Host[0] == '.') continue;
    if (e.Directory)
      dirs.push_back({std::move(e.Shown), std::move(e.Host), true});
    else if (MatchesWildcard(e.Shown, wildcard))
      files.push_back({std::move(e.Shown), std::move(e.Host), false});
  }
  const auto byName = [](const DirectoryEntry& a, const DirectoryEntry& b) {
    const std::string ua = UpCaseText(a.Name), ub = UpCaseText(b.Name);
    return ua != ub ? ua < ub : a.Host < b.Host;
  };
  std::sort(dirs.begin(), dirs.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  std::vector<DirectoryEntry> all;
  if (directory != "/") all.push_back({"..", "..", true});
  all.insert(all.end(), dirs.begin(), dirs.end());
  all.insert(all.end(), files.begin(), files.end());
  return all;
}

std::string FullPath(const std::string& directory, std::string_view typed) {
  const std::string name = HostPath(typed);
  std::string path = !name.empty() && name[0] == '/' ? name : directory + "/" + name;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string full;
  for (const auto& part : parts) full += "/" + part;
  return full.empty() ? "/" : full;
}

// ---- dialog ----

namespace {

constexpr int kLeft = 3, kTop = 3, kRight = 78, kBottom = 22;
constexpr int kNameRow = 5, kDirectoryRow = 7, kListTop = 9, kListRows = 12;
constexpr int kTextColumn = 5, kListWidth = 72, kNameWidth = 66;
constexpr int kText = colour::kWhite, kBackground = colour::kBlue;

// The answers given in this run, the newest last.
std::vector<std::string>& History() { return TheUiState().FileDialogAnswers; }

std::string ShownDirectory(const std::string& hostDirectory) {
  constexpr std::size_t room = kListWidth - 13;
  const std::string directory = HostNameToScreen(hostDirectory);
  return directory.size() <= room ? directory : "..." + directory.substr(directory.size() - (room - 3));
}

class FileDialog {
 public:
  // A proposed name without a wildcard is offered over the list of all files.
  FileDialog(std::string directory, std::string proposed)
      : directory_(std::move(directory)), wildcard_(HasWildcard(proposed) ? proposed : "*.*"), name_(proposed) {}
  // The chosen full path, or the empty text after Esc.
  std::string Run();

 private:
  enum class Step { kStay, kList, kDone, kCancel };
  void ReadDirectory();
  void DrawDirectory();
  void DrawList(bool bar);
  Step EditName();
  Step AcceptName();
  Step BrowseList();
  void RecallEarlierAnswer();
  void Offer(std::string shown, std::string hostPath);
  bool ChangeDirectory(const std::string& path);

  std::string directory_;  // host path
  std::string wildcard_;
  std::string name_;  // the name line, code page 437
  // The name line's text when it was filled from the list or the earlier
  // answers, and the host path it stands for: a name the screen cannot show
  // exactly still opens the right file.
  std::string offeredName_, offeredPath_;
  std::string result_;
  std::vector<DirectoryEntry> entries_;
  ListModel list_;
  std::size_t historyPos_ = 0;
};

void FileDialog::ReadDirectory() {
  entries_ = ListDirectory(directory_, wildcard_);
  list_ = {static_cast<long long>(entries_.size()), 0, 0, kListRows, true};
  DrawDirectory();
  DrawList(false);
}

void FileDialog::DrawDirectory() {
  PaintField(kTextColumn, kDirectoryRow, kListWidth, "Verzeichnis: " + ShownDirectory(directory_), kBackground, kText);
}

void FileDialog::DrawList(bool bar) {
  for (int r = 0; r < kListRows; ++r) {
    const auto i = static_cast<std::size_t>(list_.Top + r);
    std::string text;
    if (i < entries_.size()) text = " " + entries_[i].Name + (entries_[i].Directory ? "/" : "");
    const bool highlighted = bar && r == list_.Row;
    // Painted cell by cell: a control byte in a host file name shows as its glyph.
    PaintField(kTextColumn, kListTop + r, kListWidth, text, highlighted ? colour::kGreen : kBackground,
               highlighted ? colour::kBlack : kText);
  }
}

// True when the path is a directory; otherwise the user is told.
bool DirectoryOrNotice(const std::string& path) {
  if (IsDirectory(path)) return true;
  ShowError("Verzeichnis " + HostNameToScreen(path) + " nicht gefunden !");
  return false;
}

bool FileDialog::ChangeDirectory(const std::string& path) {
  if (!DirectoryOrNotice(path)) return false;
  directory_ = path;
  name_ = wildcard_;
  offeredName_.clear();
  offeredPath_.clear();
  ReadDirectory();
  return true;
}

FileDialog::Step FileDialog::AcceptName() {
  const std::string typed = Trim(name_);
  if (typed.empty()) return Step::kStay;
  // A full field may hold a name cut at its end: it is refused, never written under the cut name.
  if (name_.size() >= static_cast<std::size_t>(kNameWidth) && typed != offeredName_) {
    ShowError("Name zu lang: höchstens "_cp + std::to_string(kNameWidth - 1) +
              " Zeichen, oder das Verzeichnis wechseln");
    return Step::kStay;
  }
  const std::string full =
      typed == offeredName_ && !offeredPath_.empty() ? offeredPath_ : FullPath(directory_, ScreenNameToHost(typed));
  const std::size_t slash = full.rfind('/');
  const std::string last = full.substr(slash + 1);
  const std::string parent = slash == 0 ? "/" : full.substr(0, slash);
  if (HasWildcard(last)) {
    wildcard_ = HostNameToScreen(last);
    ChangeDirectory(parent);
    return Step::kStay;
  }
  if (IsDirectory(full)) {
    ChangeDirectory(full);
    return Step::kStay;
  }
  if (!DirectoryOrNotice(parent)) return Step::kStay;
  result_ = full;
  return Step::kDone;
}

FileDialog::Step FileDialog::EditName() {
  KeyCode exitKey = 0;
  std::string edited;
  SetDrawColours(kText, kBackground);
  // The proposed name or wildcard goes as soon as a name is typed over it.
  EditLine(edited, kTextColumn, kNameRow, kNameWidth, "Name:", CutTo(name_, kNameWidth), exitKey,
           {.TypingReplaces = true});
  name_ = edited;
  switch (exitKey) {
    case key::kEnter: return AcceptName();
    case key::kEsc: return Step::kCancel;
    case key::kDown: return entries_.empty() ? Step::kStay : Step::kList;
    case key::kUp: RecallEarlierAnswer(); return Step::kStay;
    case key::kF1: ShowHelp("DATEIAUSWAHL"); return Step::kStay;
    default: return Step::kStay;
  }
}

// Puts the next earlier answer into the name line (newest first, wrapping),
// written relative to the shown directory when it lies below it.
void FileDialog::RecallEarlierAnswer() {
  const auto& history = History();
  for (std::size_t tries = 0; tries < history.size(); ++tries) {
    historyPos_ = historyPos_ == 0 ? history.size() - 1 : historyPos_ - 1;
    const std::string& answer = history[historyPos_];
    const std::string inside = directory_ == "/" ? "/" : directory_ + "/";
    const std::string text = answer.starts_with(inside) ? answer.substr(inside.size()) : answer;
    const std::string shown = HostNameToScreen(text);
    if (shown.size() <= static_cast<std::size_t>(kNameWidth)) {
      Offer(shown, answer);
      return;
    }
  }
}

void FileDialog::Offer(std::string shown, std::string hostPath) {
  name_ = offeredName_ = std::move(shown);
  offeredPath_ = std::move(hostPath);
}

FileDialog::Step FileDialog::BrowseList() {
  CursorOff();
  for (;;) {
    const DirectoryEntry& entry = entries_[static_cast<std::size_t>(list_.Current())];
    if (!entry.Directory) Offer(entry.Name, FullPath(directory_, entry.Host));
    PaintField(kTextColumn + 6, kNameRow, kNameWidth, name_, colour::kBlack, kText);
    DrawList(true);
    const KeyCode k = ReadKeyCode();
    // Up from the first entry goes back to the name line.
    if (k == key::kUp && list_.Current() == 0) {
      DrawList(false);
      CursorOn();
      return Step::kStay;
    }
    if (list_.MoveByKey(k)) continue;
    switch (k) {
      case key::kEnter:
        if (!entry.Directory) {
          result_ = FullPath(directory_, entry.Host);
          return Step::kDone;
        }
        if (ChangeDirectory(FullPath(directory_, entry.Host)) && entries_.empty()) {
          CursorOn();
          return Step::kStay;
        }
        break;
      case key::kF1: ShowHelp("DATEIAUSWAHL"); break;
      case key::kEsc: return Step::kCancel;
      default: break;
    }
  }
}

std::string FileDialog::Run() {
  // The keys stand in the frame, so that the caller's hint on the key line stays readable.
  OpenWindow({.Left = kLeft,
              .Top = kTop,
              .Right = kRight,
              .Bottom = kBottom,
              .TextColour = kText,
              .Background = kBackground,
              .TopTitle = "Dateiauswahl",
              .BottomTitle = " F1 Hilfe  ESC Abbruch  ENTER Öffnen  \x19 Dateiliste "_cp});
  ReadDirectory();
  historyPos_ = History().size();
  CursorOn();
  Step step = Step::kStay;
  while (step != Step::kDone && step != Step::kCancel) {
    step = EditName();
    if (step == Step::kList) step = BrowseList();
  }
  if (step == Step::kCancel) return "";
  std::erase(History(), result_);
  History().push_back(result_);
  return result_;
}

}  // namespace

std::string ChooseFile(std::string_view startDirectory, std::string_view proposedName) {
  const std::string current = CurrentDirectory();
  std::string directory = current;
  if (!startDirectory.empty()) {
    const std::string start = FullPath(current, startDirectory);
    if (IsDirectory(start)) directory = start;
  }
  std::string proposed = CutTo(proposedName, 79);
  if (proposed.empty()) proposed = "*.*";
  const ScreenGuard guard({.Cursor = true});
  std::string result = FileDialog(directory, proposed).Run();
  // DOS: "NAME." is the name without an extension.
  if (result.ends_with('.')) result.pop_back();
  return result;
}

}  // namespace tellario
