// ManageDatabases: choosing, creating, renaming and deleting RecipeBases.
#include "databases/databases_dialog.h"

#include <algorithm>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "base/work_files.h"
#include "platform/cp437.h"
#include "store/databases.h"
#include "store/recipe_base.h"
#include "store/store_io.h"
#include "ui/input_form.h"
#include "ui/keyboard.h"
#include "ui/picklist.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {

namespace {

constexpr std::string_view kChoiceFile = work_file::kList;
constexpr std::string_view kActionFile = work_file::kSecondList;

int CentredAt(int column, std::string_view text) { return std::max(1, column - static_cast<int>(text.size()) / 2); }

void ShowFailure(std::string_view text) { ShowCentredNotice(20, "Fehler", text); }

void SetDialogHotkeys(std::string_view actionLabel) {
  ClearHotkeyBar();
  AddHotkey(key::kF1, "F1", "Hilfe");
  AddHotkey(key::kEsc, "ESC", "Abbruch");
  AddHotkey(key::kF10, "F10", actionLabel);
  DrawHotkeyBar();
}

struct FormValues {
  std::string Name;
  std::string Information;
};
enum class FormKind { kCreate, kRename };

// The check on F10; an empty text when the values may be taken.
std::string FormProblem(const FormValues& v, FormKind kind) {
  if (v.Name.empty()) return "Bitte geben Sie einen Dateinamen ein !";
  if (kind == FormKind::kCreate && v.Information.empty()) return "Bitte geben Sie unter Information etwas ein !";
  if (!IsValidDatabaseName(v.Name)) return "Ungültiger Dateiname ! Erlaubt: A-Z 0-9 _-!#$%&'()@^{}"_cp;
  return {};
}

// The create and rename form. False on Esc.
bool EditDatabaseForm(FormValues& values, FormKind kind) {
  // A damaged list may hold longer texts than the fields take.
  InputForm form;
  form.Fields = {{16, 12, "Dateiname:", 8, CutTo(values.Name, 8), FieldKind::kText, true},
                 {14, 14, "Information:", 40, CutTo(values.Information, 40)}};
  form.HelpTopic = "NNNNNN";
  form.Check = [kind](const std::vector<FormField>& f) {
    const std::string problem = FormProblem({f[0].Value, f[1].Value}, kind);
    if (!problem.empty()) ShowFailure(problem);
    return problem.empty();
  };
  const ScreenGuard guard({.FullScreenArea = true});
  OpenWindow({.Number = 2,
              .Left = 12,
              .Top = 9,
              .Right = 68,
              .Bottom = 17,
              .Frame = 2,
              .TopTitle = " Neue Rezept-Datenbank anlegen "});
  const bool accepted = RunInputForm(form);
  if (accepted) values = {form.Fields[0].Value, form.Fields[1].Value};
  return accepted;
}

bool AnyFileExists(const RecipeFiles& files) {
  return FileExists(files.IndexFile) || FileExists(files.RecipeTextFile) || FileExists(files.IngredientFile);
}

void CreateDatabase() {
  SetDialogHotkeys("Datenbank anlegen");
  FormValues v;
  if (!EditDatabaseForm(v, FormKind::kCreate)) return;
  if (v.Name == kStandardDatabase)
    return ShowFailure("Datenbank REZEPTE = Standart-Datenbank ! Bitte nicht 2 mal anlegen !");
  const std::string& dataDir = Paths().DataDir;
  const RecipeFiles files = DatabaseFiles(dataDir, v.Name);
  if (AnyFileExists(files)) {
    const std::string first = "Datenbank existiert bereits ! Überschreiben"_cp;
    const std::string second = "Datenbank wirklich Überschreiben"_cp;
    if (!AskYesNo(CentredAt(37, first), 19, "ACHTUNG !", first)) return;
    if (!AskYesNo(CentredAt(37, second), 19, "ACHTUNG !", second)) return;
    DeleteRecipeFiles(files);
  }
  const auto failed = [&files] {
    DeleteRecipeFiles(files);  // a half-made database is no database
    ShowCentredNotice(5, "Fehler", "Datenbank konnte nicht angelegt werden !");
    SetCurrentDatabase(std::string(kStandardDatabase));
  };
  if (!CanCreateFile(files.IndexFile) || !CanCreateFile(files.IngredientFile) || !CanCreateFile(files.RecipeTextFile))
    return failed();
  for (const std::string& path : {files.IndexFile, files.RecipeTextFile, files.IngredientFile})
    StoreFile(path, StoreFile::kCreate);
  std::vector<std::string> lines = ReadDatabaseList(dataDir);
  lines.push_back(DatabaseListLine(v.Information, v.Name));
  if (!WriteDatabaseList(dataDir, lines)) return failed();
  SetCurrentDatabase(v.Name);
}

void ReportListNotWritten() { ShowUnsavedChange(Paths().DataDir + "DB-IDX.DAT"); }

// Lets the user pick a line of the DatabaseList for the action (the list's
// title and the HotkeyBar's label); its number from 1, 0 when none was picked.
// An empty list gets the notice instead.
int PickDatabase(const std::vector<std::string>& lines, std::string_view action, std::string_view noneNotice) {
  if (lines.empty()) {
    ShowMessage({.Column = 13, .Row = 20, .Title = action, .Text = noneNotice, .Wait = NoticeWait::kAnyKey});
    return 0;
  }
  SetDialogHotkeys(action);
  const int k = PickListNumber(ShowPickList("NNNNNNNNNNNN", action, kActionFile));
  return k >= 1 && k <= static_cast<int>(lines.size()) ? k : 0;
}

void RenameDatabase() {
  const std::string& dataDir = Paths().DataDir;
  std::vector<std::string> lines = ReadDatabaseList(dataDir);
  const int k = PickDatabase(lines, "Datenbank umbenennen", " Keine Datenbank zum umbenennen vorhanden.  <TASTE>");
  if (k == 0) return;
  const std::string oldName = DatabaseNameOf(lines[static_cast<std::size_t>(k - 1)]);
  FormValues v{oldName, DatabaseInformationOf(lines[static_cast<std::size_t>(k - 1)])};
  if (!EditDatabaseForm(v, FormKind::kRename)) return;
  if (v.Name == kStandardDatabase)
    return ShowFailure("Datenbank REZEPTE = Standard-Datenbank ! Bitte nicht 2 mal verwenden !");
  const RecipeFiles oldFiles = DatabaseFiles(dataDir, oldName);
  const RecipeFiles newFiles = DatabaseFiles(dataDir, v.Name);
  const std::string failed = " Datenbank konnte nicht ordnungsgemäß umbenannt werden ! <ESC>"_cp;
  if (v.Name != oldName) {
    // Another database's files are never taken over or overwritten, and the
    // entry keeps reaching this database's files.
    if (AnyFileExists(newFiles) || !IsValidDatabaseName(oldName))
      return ShowMessage(
          {.Column = CentredAt(37, failed), .Row = 20, .Title = "Fehler", .Text = failed, .Wait = NoticeWait::kEsc});
  }
  lines[static_cast<std::size_t>(k - 1)] = DatabaseListLine(v.Information, v.Name);
  const bool written =
      v.Name != oldName ? RenameDatabaseFiles(dataDir, oldFiles, newFiles, lines) : WriteDatabaseList(dataDir, lines);
  if (!written) return ReportListNotWritten();
  if (Paths().CurrentDatabase == oldName) SetCurrentDatabase(v.Name);
  if (RecipeFilesExist(newFiles)) {
    ShowMessage({.Column = 20,
                 .Row = 20,
                 .Title = "Datenbank umbenennen",
                 .Text = " OK. Datenbank umbenannt ! <TASTE>",
                 .Wait = NoticeWait::kAnyKey});
  } else {
    ShowMessage(
        {.Column = CentredAt(37, failed), .Row = 20, .Title = "Fehler", .Text = failed, .Wait = NoticeWait::kEsc});
  }
}

void DeleteDatabase() {
  const std::string& dataDir = Paths().DataDir;
  std::vector<std::string> lines = ReadDatabaseList(dataDir);
  const int k = PickDatabase(lines, "Datenbank löschen"_cp, " Keine Datenbank zum löschen vorhanden.  <TASTE>"_cp);
  if (k == 0) return;
  const std::string& line = lines[static_cast<std::size_t>(k - 1)];
  std::string information = DatabaseInformationOf(line);
  if (information.size() > 24) information = information.substr(0, 21) + "...";
  const std::string question = " Datenbank \"" + information + "\" wirklich löschen ?"_cp;
  if (!AskYesNo(CentredAt(33, question), 19, "ACHTUNG !", question)) return;
  // A name that is no file name (a damaged list) never reaches the disk.
  const std::string name = DatabaseNameOf(line);
  lines.erase(lines.begin() + (k - 1));
  // Entry and files go in one change: a list that cannot be written keeps the database whole.
  const bool removed = IsValidDatabaseName(name) && name != kStandardDatabase
                           ? DeleteDatabaseFiles(dataDir, DatabaseFiles(dataDir, name), lines)
                           : WriteDatabaseList(dataDir, lines);
  if (!removed) return ReportListNotWritten();
  ShowMessage({.Column = 20,
               .Row = 20,
               .Title = "Datenbank löschen"_cp,
               .Text = " OK. Datenbank gelöscht !  <TASTE>"_cp,
               .Wait = NoticeWait::kAnyKey});
}

// Makes the chosen entry's database current, or REZEPTE when its files are not all there.
void ChooseDatabase(int entry, const std::vector<std::string>& lines) {
  if (entry < 1 || entry > static_cast<int>(lines.size()) + 1) return;
  std::string name(kStandardDatabase);
  if (entry > 1) name = Trim(CutTo(DatabaseNameOf(lines[static_cast<std::size_t>(entry - 2)]), 8));
  if (!IsValidDatabaseName(name) || !RecipeFilesExist(DatabaseFiles(Paths().DataDir, name))) {
    const std::string text = "Datenbank nicht gefunden bzw. nicht komplett !";
    ShowCentredNotice(5, "Fehler", text);
    name = kStandardDatabase;
  }
  SetCurrentDatabase(name);
}

}  // namespace

void ManageDatabases() {
  const ScreenGuard guard({.FullScreenArea = true});
  const std::string exitKeys = {static_cast<char>(key::kF4), static_cast<char>(key::kF8), static_cast<char>(key::kF6)};
  for (;;) {
    ClearHotkeyBar();
    AddHotkey(key::kF1, "F1", "Hilfe");
    AddHotkey(key::kEsc, "ESC", "Abbruch");
    AddHotkey(key::kF4, "F4", "Neu anlegen");
    AddHotkey(key::kF8, "F8", "Löschen"_cp);
    AddHotkey(key::kF6, "F6", "Umbenennen");
    DrawHotkeyBar();
    const std::vector<std::string> lines = ReadDatabaseList(Paths().DataDir);
    if (!WriteListFile(kChoiceFile, DatabaseChoiceList(lines)) ||
        !WriteListFile(kActionFile, DatabaseActionList(lines))) {
      DeleteFile(kChoiceFile);
      return;
    }
    const std::string result =
        ShowPickList("DBWECHSELNAUSW", "Datenbank wechseln", kChoiceFile, {.ExitKeys = exitKeys});
    DeleteFile(kChoiceFile);
    if (result.size() == 2 && result[0] == '&') {
      const auto action = static_cast<KeyCode>(static_cast<unsigned char>(result[1]));
      if (action == key::kF4) CreateDatabase();
      if (action == key::kF6) RenameDatabase();
      if (action == key::kF8) DeleteDatabase();
      DeleteFile(kActionFile);
      continue;
    }
    DeleteFile(kActionFile);
    if (!result.empty()) ChooseDatabase(PickListNumber(result), lines);
    break;
  }
}

}  // namespace tellario
