// The questions and notices around the whole-RecipeBase operations.
#include "databases/reorganise_dialogs.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "ui/progress_bar.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {

namespace {

// The title of the deletion of marked recipes: its question, notices and bar.
constexpr auto kDeleteMarkedTitle = "Löschen"_cp;

int Centred(int column, const std::string& text) { return column - static_cast<int>(text.size()) / 2; }

// Names the first damaged record the reorganisation met (and says whether there were more).
void ReportDamage(const ReorganiseResult& result) {
  if (result.Damaged.empty()) return;
  std::string text =
      "Nr. " + std::to_string(result.Damaged.front()) + " \"" + CutTo(result.FirstDamagedTitle, 16) + "\"";
  if (result.Damaged.size() > 1) text += " u.a.";
  text += " beschädigt: Lesbares gerettet <TASTE>"_cp.str();
  const int boxWidth = static_cast<int>(text.size()) + 7;
  ShowMessage({.Column = std::max(1, (80 - boxWidth) / 2 + 1),
               .Row = 20,
               .Title = "Fehler",
               .Text = text,
               .Wait = NoticeWait::kAnyKey});
}

}  // namespace

void ShowNoRecipeBase() {
  ShowMessage({.Column = 13,
               .Row = 20,
               .Title = "Fehler",
               .Text = "Keine Rezeptdatenbank gefunden !  Drücke <ESC>"_cp,
               .Wait = NoticeWait::kEsc});
}

void SortIndexFile(std::string_view indexPath, SortKey key) {
  const std::string path = ResolvePath(indexPath);
  std::string index;
  if (!ReadWholeFile(path, index)) FailOnFileError(path, errno);
  const long count = static_cast<long>(index.size() / kRecordSize);
  if (count < 2) return;
  SortRecords(index, count, key, [](char progress) {
    WriteAt(61, 6, std::string(1, progress));
    PresentScreen();
  });
  if (!ReplaceIndex(path, index)) FailOnFileError(path, errno);
}

void SortRecipeIndex() {
  const std::string& index = Paths().IndexFile;
  if (!FileExists(index)) return ShowNoRecipeBase();
  if (!AskYesNo(14, 19, "Rezept-Index sortieren", "Sollen die Rezept-Titel sortiert werden")) return;
  const std::string working = "Sortiere " + ZeroPad(RecipeCount(index), 6) + " Rezepte. Bitte warten...";
  ShowMessage(
      {.Column = Centred(37, working), .Row = 5, .Title = "Hinweis", .Text = working, .Wait = NoticeWait::kNone});
  SortIndexFile(index, SortKey::kTitle);
  const std::string done = "OK. Datenbank sortiert. <TASTE>";
  ShowMessage({.Column = Centred(36, done), .Row = 19, .Title = "Hinweis", .Text = done, .Wait = NoticeWait::kAnyKey});
}

bool UnmarkAll(std::string_view indexPath) {
  if (!AskYesNo(20, 19, "Demarkieren", "Alle Markierungen aufheben")) return false;
  if (!FileExists(indexPath)) {
    ShowNoRecipeBase();
    return false;
  }
  ClearMarks(indexPath);
  const ScreenGuard guard;
  ShowMessage({.Column = 23,
               .Row = 20,
               .Title = "Demarkieren",
               .Text = "OK. Alle Rezepte demarkiert",
               .Wait = NoticeWait::kNone});
  Delay(1000);
  return true;
}

// The main menu has no list to redraw; the dialog itself told the user.
void UnmarkAll() { (void)UnmarkAll(Paths().IndexFile); }

std::optional<FileFailure> ReorganiseRecipeBase(ReorganiseMode mode) {
  const bool deleteMarked = mode == ReorganiseMode::kDeleteMarked;
  if (!RecipeFilesExist(CurrentRecipeFiles())) {
    ShowNoRecipeBase();
    return std::nullopt;
  }
  if (deleteMarked && !AskYesNo(13, 19, kDeleteMarkedTitle, "Wirklich ALLE markierten Rezepte löschen"_cp))
    return std::nullopt;
  ShowMessage({.Column = 15,
               .Row = 4,
               .Title = deleteMarked ? std::string_view(kDeleteMarkedTitle) : "Reorganisation",
               .Text = "Bitte warten. Datenbank wird reorganisiert.",
               .Wait = NoticeWait::kNone});
  if (!deleteMarked) return PurgeIndex(CurrentRecipeFiles());
  ReorganiseResult result;
  {
    ProgressBar bar({.Row = 7, .Title = kDeleteMarkedTitle, .ShowAfterMs = kProgressAfterMs});
    result = RebuildRecipeBase(CurrentRecipeFiles(), Paths().DataDir, mode, bar.Reporter());
  }
  ShowMessage({.Column = 19,
               .Row = 20,
               .Title = kDeleteMarkedTitle,
               .Text = "OK. Alle markierten Rezepte gelöscht."_cp,
               .Wait = NoticeWait::kNone});
  Delay(1500);
  ReportDamage(result);
  return std::nullopt;
}

void DeleteMarkedRecipes() { ReorganiseRecipeBase(ReorganiseMode::kDeleteMarked); }

void DeleteAllRecipes() {
  if (!AskYesNo(18, 19, "Löschen"_cp, " Wirklich ALLE Rezepte löschen"_cp)) return;
  if (!AskYesNo(18, 19, "Löschen"_cp, " Sind Sie sich wirklich sicher")) return;
  DeleteRecipeFiles(CurrentRecipeFiles());
  ShowMessage({.Column = 19,
               .Row = 19,
               .Title = "Löschen"_cp,
               .Text = " OK. Alle Rezepte gelöscht. <TASTE>"_cp,
               .Wait = NoticeWait::kAnyKey});
}

}  // namespace tellario
