#include "recipes/recipe_list.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "base/work_files.h"
#include "databases/reorganise_dialogs.h"
#include "recipes/recipe_page.h"
#include "recipes/title_category.h"
#include "store/recipe_base.h"
#include "store/record_batch.h"
#include "ui/clock.h"
#include "ui/help.h"
#include "ui/keyboard.h"
#include "ui/lineedit.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {

// ---- jump model ----

void MoveToFound(ListModel& p, long long n) {
  // Records stepped over going down with wrap; 0 when the cursor record itself is the match.
  const long long stepped = ((n - CursorRecord(p)) % p.Count + p.Count) % p.Count;
  const long long row = std::min<long long>(kListRows - 1, p.Row + stepped);
  p.Top = std::clamp(n - 1 - row, 0LL, p.LastTop());
  p.Row = static_cast<int>(n - 1 - p.Top);
}

std::string ListRowText(char markFlag, std::string_view title) {
  std::string text(1, markFlag == kNotMarked ? ' ' : markFlag);
  text += ' ';
  text += PadRight(title, field::kTitle.Width);
  return text;
}

// ---- dialog ----

namespace {

constexpr int kFirstRow = 4;  // screen row of the page's first row
// How long after the opening the titles' first letters are gathered: well before a user's first key.
constexpr std::chrono::milliseconds kGatherAfter{50};

// The part of a record that tells which recipe it is: its block positions.
std::string_view RecipeIdentity(std::string_view record) {
  return record.substr(field::kTextOffset.Offset, field::kMarkFlag.Offset - field::kTextOffset.Offset);
}
constexpr int kListBackground = colour::kBlue;
constexpr int kListText = colour::kWhite;

class RecipeList {
 public:
  RecipeList(std::string indexPath, long long count, std::vector<long>* databaseNumbers)
      : path_(std::move(indexPath)), numbers_(databaseNumbers) {
    pos_.Count = count;
  }
  ~RecipeList() {
    gathering_.request_stop();
    WakeGathering();
  }
  RecipeList(const RecipeList&) = delete;
  RecipeList& operator=(const RecipeList&) = delete;
  void Run();

 private:
  // The record's own number in the current .IND.
  long DatabaseRecord(long long n) const {
    return numbers_ ? (*numbers_)[static_cast<std::size_t>(n - 1)] : static_cast<long>(n);
  }
  bool CarryToDatabase(long long first, long long last);
  bool CarryToDatabase(long long n) { return CarryToDatabase(n, n); }
  void SetMark(long long n, bool marked);
  bool AfterEditorSaved(long countBefore, bool marked);
  bool RenewCopies();
  std::string RowText(long long n) const;
  void DrawRow(int row, bool cursor);
  void DrawPage();
  void DrawCursor(int oldRow);
  void ToggleMark();
  void GatherInitials();
  // Lets the gathering begin now (or end, once stop was requested).
  void WakeGathering();
  void Jump(KeyCode k);
  bool OpenRecipe();  // false when the list must close
  long long RecordOffset() const { return pos_.Current() * static_cast<long long>(kRecordSize); }

  std::string path_;
  std::vector<long>* numbers_;  // null on the current .IND itself
  ListModel pos_{0, 0, 0, kListRows, true};
  std::vector<std::string> rows_ = std::vector<std::string>(kListRows);
  // The first byte of every title, gathered in the background soon after the
  // list opened and again whenever a title may have changed: a jump then
  // needs no pass over the index, and waits only while they are gathered.
  // The gathering begins after a moment, or at once for a jump: a list
  // closed at once does not read the whole index.
  std::string initials_;
  std::mutex jumpMutex_;
  std::condition_variable jumped_;
  bool jumpWaits_ = false;
  std::jthread gathering_;  // last: stopped and joined before the members it uses go
};

std::string RecipeList::RowText(long long n) const {
  RecipeIndexRecord record;
  if (!ReadRecord(path_, static_cast<long>(n), record)) return ListRowText(kNotMarked, "");
  return ListRowText(record.MarkFlag(), record.Title());
}

void RecipeList::DrawRow(int row, bool cursor) {
  const std::string& text = rows_[static_cast<std::size_t>(row)];
  // Painted cell by cell: a control byte of a damaged title shows as its glyph.
  if (cursor)
    PaintField(2, row + kFirstRow, 78, ">     " + PadRight(text, 71) + "<", colour::kGreen, colour::kBlack);
  else
    PaintField(2, row + kFirstRow, 78, "      " + text, kListBackground, kListText);
}

void RecipeList::DrawPage() {
  for (int r = 0; r < kListRows; ++r) {
    const long long n = pos_.Top + r + 1;
    rows_[static_cast<std::size_t>(r)] = n <= pos_.Count ? RowText(n) : std::string();
    DrawRow(r, r == pos_.Row);
  }
  DrawCursor(pos_.Row);
}

void RecipeList::DrawCursor(int oldRow) {
  if (oldRow != pos_.Row) DrawRow(oldRow, false);
  DrawRow(pos_.Row, true);
  DrawRecordCounter(CursorRecord(pos_), pos_.Count);
}

void RecipeList::ToggleMark() {
  const std::string flag = ReadRecordPiece(path_, static_cast<long>(CursorRecord(pos_)), field::kMarkFlag.Offset, 1);
  if (flag.empty()) return;  // the index ended before this record
  SetMark(CursorRecord(pos_), flag[0] == kNotMarked);
}

void RecipeList::SetMark(long long n, bool marked) {
  const char flag = marked ? kMarked : kNotMarked;
  if (!SetMarkFlag(path_, static_cast<long>(n), flag)) return ShowUnsavedChange(path_);
  CarryToDatabase(n);
  if (n > pos_.Top && n <= pos_.Top + kListRows) {
    const int row = static_cast<int>(n - pos_.Top - 1);
    rows_[static_cast<std::size_t>(row)] = RowText(n);
    DrawRow(row, row == pos_.Row);
  }
}

// What the list and the page change in the copies first to last (title,
// categories, mark) goes to their own records, in one batch, unless a record
// no longer holds its copy's recipe. False (with a notice) when the
// database's index took no write.
bool RecipeList::CarryToDatabase(long long first, long long last) {
  if (!numbers_) return true;
  RecordBatch batch(Paths().IndexFile);
  for (long long n = first; n <= last; ++n) {
    RecipeIndexRecord copy, own;
    const long m = DatabaseRecord(n);
    if (!ReadRecord(path_, static_cast<long>(n), copy) || !ReadRecord(Paths().IndexFile, m, own)) continue;
    if (RecipeIdentity(copy.bytes) != RecipeIdentity(own.bytes)) continue;
    RecipeIndexRecord changed = own;
    changed.bytes.replace(0, field::kPortions.Offset, copy.bytes, 0, field::kPortions.Offset);  // title, categories
    changed.bytes[field::kMarkFlag.Offset] = copy.MarkFlag();
    if (changed.bytes != own.bytes) batch.Add(m, changed);
  }
  if (batch.Commit()) return true;
  ShowUnsavedChange(Paths().IndexFile);
  return false;
}

// The temporary index made again from the database's records.
bool RecipeList::RenewCopies() {
  std::string index, copies;
  if (!ReadWholeFile(Paths().IndexFile, index)) return false;
  for (const long n : *numbers_) {
    const std::size_t at = static_cast<std::size_t>(n - 1) * kRecordSize;
    if (n < 1 || at + kRecordSize > index.size()) return false;
    copies.append(index, at, kRecordSize);
  }
  return ReplaceFile(path_, copies);
}

// The editor appended the cursor recipe's new version as the last record and
// purged the old one: the list follows it there (the main index) or renews
// its numbers and copies (a temporary index). The mark the page was left
// with stays on the recipe. False when the list cannot go on.
bool RecipeList::AfterEditorSaved(long countBefore, bool marked) {
  const long dropped = DatabaseRecord(CursorRecord(pos_));
  const long count = RecipeCount(Paths().IndexFile);
  if (!numbers_) {
    pos_.Count = count;
    if (count == 0) return false;
    pos_.ToLast();
  } else {
    if (count != countBefore) return false;  // more than the one recipe was dropped
    for (long& n : *numbers_) n = n == dropped ? count : (n > dropped ? n - 1 : n);
    if (!RenewCopies()) return false;
  }
  SetMark(CursorRecord(pos_), marked);
  DrawPage();
  return true;
}

void RecipeList::WakeGathering() {
  {
    const std::lock_guard lock(jumpMutex_);
    jumpWaits_ = true;
  }
  jumped_.notify_one();
}

void RecipeList::GatherInitials() {
  // A gathering still running reads titles that may be gone: it ends first.
  gathering_.request_stop();
  WakeGathering();
  gathering_ = std::jthread();
  jumpWaits_ = false;
  gathering_ = std::jthread(
      [this, path = ResolvePath(path_), count = static_cast<std::size_t>(pos_.Count)](std::stop_token stop) {
        {
          std::unique_lock lock(jumpMutex_);
          jumped_.wait_for(lock, kGatherAfter, [this] { return jumpWaits_; });
        }
        if (!stop.stop_requested()) initials_ = TitleInitials(path, count, stop);
      });
}

void RecipeList::Jump(KeyCode k) {
  if (k < 1 || k > 26) return;
  const char letter = static_cast<char>(k + 64);
  if (gathering_.joinable()) {
    WakeGathering();
    gathering_.join();
  }
  const long long found =
      FindInitial(pos_, letter, [this](long long n) { return initials_[static_cast<std::size_t>(n - 1)]; });
  if (found == 0) return;
  MoveToFound(pos_, found);
  DrawPage();
}

bool RecipeList::OpenRecipe() {
  RecipePageInput input;
  input.IndexPath = path_;
  input.RecordNumber = CursorRecord(pos_);
  input.RecordCount = pos_.Count;
  input.DatabaseRecord = DatabaseRecord(CursorRecord(pos_));
  if (!ReadRecord(path_, static_cast<long>(input.RecordNumber), input.Record)) return true;
  const bool marked = MarkState(input.Record);
  const long countBefore = RecipeCount(Paths().IndexFile);
  const bool markedAfter = ShowRecipe(input);
  if (RecipeResult() == kSignalNewRecipe) {
    RecipeResult().clear();
    return AfterEditorSaved(countBefore, markedAfter);
  }
  CarryToDatabase(CursorRecord(pos_));
  if (RecipeSignal() == kSignalRedraw) DrawPage();
  if (markedAfter != marked) ToggleMark();
  return true;
}

void RecipeList::Run() {
  SetHotkey(1, key::kF1, "F1", "Hilfe");
  SetHotkey(2, key::kEsc, "ESC", "Abbruch");
  SetHotkey(3, 'M', "M", "\barkieren");
  DrawHotkeyBar();
  OpenWindow({.Left = 1,
              .Top = 2,
              .Right = 80,
              .Bottom = 24,
              .TextColour = kListText,
              .Background = kListBackground,
              .TopTitle = "Rezepte"});
  DrawPage();
  GatherInitials();
  for (;;) {
    DrawClock();
    if (!KeyPressed()) continue;
    KeyCode k = ReadKeyCode();
    if (CtrlKeyDown()) {
      Jump(k);
      continue;
    }
    k = UpCaseKey(k);
    const int oldRow = pos_.Row;
    if (const auto change = pos_.MoveByKey(k)) {
      if (change == ListChange::kPage) DrawPage();
      if (change == ListChange::kCursor) DrawCursor(oldRow);
      continue;
    }
    switch (k) {
      case key::kEnter:
        if (!OpenRecipe()) return;
        GatherInitials();  // the page and the editor may change the title and the records
        break;
      case 'M': ToggleMark(); break;
      case 'D':
        if (UnmarkAll(path_)) {
          CarryToDatabase(1, pos_.Count);
          DrawPage();
        }
        break;
      case 'T':
        if (ChangeTitle(path_, RecordOffset())) {
          CarryToDatabase(CursorRecord(pos_));
          GatherInitials();
          DrawPage();
        }
        break;
      case 'K':
        if (ChangeCategories(path_, RecordOffset())) {
          CarryToDatabase(CursorRecord(pos_));
          DrawPage();
        }
        break;
      case key::kF1: ShowHelp("REZLIST"); break;
      case key::kEsc: return;
      default: break;
    }
  }
}

}  // namespace

namespace {

void ShowList(const std::string& indexPath, std::vector<long>* databaseNumbers) {
  if (!FileExists(indexPath)) {
    ShowNoRecipeBase();
    return;
  }
  const long count = RecipeCount(indexPath);
  if (count == 0) {
    ShowCentredNotice(20, "Information", "Noch keine Rezepte vorhanden ! <TASTE>");
    return;
  }
  const ScreenGuard guard;
  RecipeList(indexPath, count, databaseNumbers).Run();
}

}  // namespace

void ShowRecipeList(const std::string& indexPath) { ShowList(indexPath, nullptr); }

void ShowCurrentRecipeList() { ShowRecipeList(Paths().IndexFile); }

// ---- lists on copies of records ----

namespace {

constexpr std::string_view kTempIndex = work_file::kRecipeListIndex;

// Copies the marked records and their record numbers, in index order. Esc stops the copying early.
RecordCopies CopyMarkedRecords(const std::string& indexPath) {
  std::string index;
  if (!ReadWholeFile(indexPath, index)) FailOnFile(indexPath, "kann nicht gelesen werden");
  RecordCopies marked;
  const std::size_t count = index.size() / kRecordSize;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view record = std::string_view(index).substr(i * kRecordSize, kRecordSize);
    if (record[field::kMarkFlag.Offset] == kMarked) {
      marked.Records += record;
      marked.Numbers.push_back(static_cast<long>(i + 1));
    }
    if (i % kRecordsPerEscCheck == 0 && EscTyped()) break;
  }
  return marked;
}

}  // namespace

void ShowRecordCopies(const RecordCopies& copies) {
  if (!ReplaceFile(kTempIndex, copies.Records)) FailOnFile(kTempIndex, "kann nicht geschrieben werden");
  std::vector<long> numbers = copies.Numbers;
  ShowList(std::string(kTempIndex), &numbers);
  DeleteFile(kTempIndex);
}

void ShowMarkedRecipes() {
  const RecipeFiles files = CurrentRecipeFiles();
  if (!RecipeFilesExist(files)) return;
  const RecordCopies marked = CopyMarkedRecords(files.IndexFile);
  if (marked.Numbers.empty())
    ShowMessage({.Column = 16,
                 .Row = 20,
                 .Title = "Hinweis",
                 .Text = "Keine markierten Rezepte gefunden ! <TASTE>",
                 .Wait = NoticeWait::kAnyKey});
  else
    ShowRecordCopies(marked);
}

}  // namespace tellario
