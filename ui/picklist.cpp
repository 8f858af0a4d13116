#include "ui/picklist.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/file_journal.h"
#include "base/fileutil.h"
#include "base/text_lines.h"
#include "base/textutil.h"
#include "platform/host_names.h"
#include "ui/help.h"
#include "ui/keyboard.h"
#include "ui/lineedit.h"
#include "ui/list_model.h"
#include "ui/screen.h"
#include "ui/ui_state.h"
#include "ui/windows.h"

namespace tellario {

namespace {

constexpr std::size_t kLineMax = 255;
// The widest shown part that still fits the window on the screen.
constexpr int kShownMax = 76;
constexpr int kFirstRow = 4;

// The lines of a list file (CR LF or LF), each cut to 255, at most 500.
std::vector<std::string> ReadEntries(std::string_view listFile) {
  TextLineReader reader(listFile);
  std::vector<std::string> entries;
  std::string line;
  while (entries.size() < static_cast<std::size_t>(kPickListEntries) && reader.ReadLine(line, kLineMax))
    entries.push_back(line);
  return entries;
}

std::string_view ShownPart(std::string_view entry) { return entry.substr(0, entry.find('~')); }

struct PickList {
  std::vector<std::string> entries;
  ListModel cursor;
  int x = 1;  // window's left column
  int h = 0;  // width of the shown parts
  int background = colour::kBlue;

  // Index of the entry shown on page row r, or -1 for an empty row.
  long long EntryAt(int r) const {
    const long long i = cursor.Top + r;
    return i >= 0 && i < cursor.Count ? i : -1;
  }

  void DrawRow(int r, bool bar) const {
    const long long i = EntryAt(r);
    const std::string_view shown = i < 0 ? std::string_view{} : ShownPart(entries[static_cast<std::size_t>(i)]);
    // Painted cell by cell: a control byte from a damaged list shows as its glyph.
    const std::string_view text = shown.substr(0, static_cast<std::size_t>(h));
    PaintField(x + 1, kFirstRow + r, h + 1, text, bar ? colour::kGreen : background,
               bar ? colour::kBlack : colour::kWhite);
  }
  void DrawPage() const {
    for (int r = 0; r < kPickListRows; ++r) DrawRow(r, cursor.Bar && r == cursor.Row);
  }
  void Redraw(ListChange change, int oldRow) const {
    if (change == ListChange::kPage) DrawPage();
    if (change != ListChange::kCursor || !cursor.Bar) return;
    DrawRow(oldRow, false);
    DrawRow(cursor.Row, true);
  }

  std::string Chosen() const {
    char number[24];
    std::snprintf(number, sizeof number, "%-4lld", cursor.Current() + 1);
    const long long i = cursor.Current();
    const std::string entry = i >= 0 && i < cursor.Count ? entries[static_cast<std::size_t>(i)] : std::string();
    return number + Trim(entry);
  }
};

void OpenListWindow(PickList& list, std::string_view title, int textColour) {
  int h = 0;
  for (const std::string& e : list.entries) h = std::max(h, static_cast<int>(ShownPart(e).size()));
  list.h = std::min(h, kShownMax);
  list.x = (78 - list.h) / 2;
  OpenWindow({.Left = list.x,
              .Top = 3,
              .Right = list.x + list.h + 2,
              .Bottom = 23,
              .TextColour = textColour,
              .Background = list.background,
              .TopTitle = title});
}

// Runs the key loop; the key that ended it.
KeyCode RunKeys(PickList& list, HelpId helpTopic, std::string_view exitKeys) {
  for (;;) {
    if (!KeyPressed()) continue;
    const KeyCode k = UpCaseKey(ReadKeyCode());
    const int oldRow = list.cursor.Row;
    if (const auto change = list.cursor.MoveByKey(k)) {
      list.Redraw(*change, oldRow);
      continue;
    }
    switch (k) {
      case key::kF1: ShowHelp(helpTopic); break;
      case key::kEnter:
      case key::kEsc: return k;
      default:
        if (IsKeyIn(exitKeys, k)) return k;
    }
  }
}

}  // namespace

std::string ShowPickList(HelpId helpTopic, std::string_view title, std::string_view listFile,
                         const PickListOptions& options) {
  if (!FileExists(listFile)) {
    ShowError("Datei \"" + std::string(listFile) + "\" nicht gefunden.");
    return {};
  }
  ScreenGuard guard({.TextArea = true, .DrawColours = true});

  PickList list;
  list.entries = ReadEntries(listFile);
  list.cursor = {static_cast<long long>(list.entries.size()), options.StartTop, options.StartRow, kPickListRows,
                 options.ShowBar};
  list.background = options.Background;
  OpenListWindow(list, title, options.TextColour);
  list.DrawPage();
  const KeyCode k = RunKeys(list, helpTopic, options.ExitKeys);

  guard.Restore();
  TheUiState().PickListLeft = {static_cast<int>(list.cursor.Top), list.cursor.Row};
  if (k == key::kEnter) return list.Chosen();
  if (k == key::kEsc) return {};
  return std::string("&") + static_cast<char>(k);
}

int PickListTop() { return TheUiState().PickListLeft.Top; }
int PickListRow() { return TheUiState().PickListLeft.Row; }

int PickListNumber(std::string_view result) {
  long long n = 0;
  if (result.empty() || result[0] == '&' || !ParseInt(Trim(result.substr(0, 4)), n)) return 0;
  return static_cast<int>(n);
}

std::string PickListEntry(std::string_view result) {
  return result.size() > 4 ? Trim(result.substr(4)) : std::string();
}

std::string PickListHiddenValue(std::string_view entry) {
  const std::size_t tilde = entry.find('~');
  return tilde == std::string_view::npos ? std::string() : std::string(entry.substr(tilde + 1));
}

bool WriteListFile(std::string_view name, std::string_view bytes) {
  const std::string path = HostPath(name);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  const bool written = f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (f != nullptr) {
    file_journal::Created(path);
    file_journal::Truncated(path, 0);
  }
  if (f != nullptr && std::fclose(f) == 0 && written) {
    file_journal::Appended(path, bytes);
    return true;
  }
  DeleteFile(path);
  ShowError("Datei " + HostNameToScreen(path) + " kann nicht geschrieben werden !");
  return false;
}

}  // namespace tellario
