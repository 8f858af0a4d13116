#include "catalogs/category_menu.h"

#include "base/config.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "base/work_files.h"
#include "catalogs/catalogs_state.h"
#include "catalogs/category_table.h"
#include "catalogs/table_dialog.h"
#include "catalogs/table_file.h"
#include "platform/cp437.h"
#include "ui/help.h"
#include "ui/keyboard.h"
#include "ui/lineedit.h"
#include "ui/picklist.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {

namespace {

constexpr std::string_view kMenuFile = work_file::kCategoryMenu;
constexpr std::string_view kListFile = work_file::kCategoryList;

const std::string& TablePath() { return Paths().CategoryFile; }

void ReportMissingTable() {
  ShowMessage({.Column = 13,
               .Row = 19,
               .Title = "Hinweis",
               .Text = "Keine Kategorie-Datenbank gefunden !  Drück <ESC>"_cp,
               .Wait = NoticeWait::kEsc});
}

struct Choice {
  int n = 0;  // record number from 1; 0 after Esc or for no record
  std::string name;
};

// Shows the records in a pick list (lines of leading spaces, the record and
// trailing spaces) starting at position, which is left as the list was left.
Choice ChooseRecord(HelpId helpTopic, std::string_view title, std::size_t leading, std::size_t trailing, int background,
                    TableListPosition& position) {
  const std::string table = ReadTableFile(TablePath());
  if (!WriteListFile(kListFile, CategoryListFile(table, leading, trailing))) return {};
  const std::string answer = PickFromTableList(helpTopic, title, kListFile, background, position);
  DeleteFile(kListFile);
  Choice choice;
  choice.n = ChosenEntry(answer, CategoryCount(table));
  if (choice.n != 0) choice.name = Trim(PickListEntry(answer));
  return choice;
}

// Edits the name in the open window until Enter (true) or Esc (false); after
// every pass the first character typed is capitalised.
bool EditName(std::string& name) {
  KeyCode exitKey = 0;
  do {
    std::string typed;
    EditLine(typed, 27, 14, static_cast<int>(kCategoryRecordBytes), "Kategoriename: ", name, exitKey,
             {.ConvertUmlauts = UmlautConversionOn()});
    name = CapitaliseFirst(typed);
    if (exitKey == key::kF1) ShowHelp("KATBEARB");
  } while (exitKey != key::kEnter && exitKey != key::kEsc);
  return exitKey == key::kEnter;
}

// Asks for the name in the edit window and stores it as record n (0: appended).
void EditAndStore(bool adding, int n, std::string name) {
  SetHotkey(1, key::kF1, "F1", "Hilfe");
  SetHotkey(2, key::kEsc, "ESC", "Abbruch");
  SetHotkey(3, key::kEnter, "CR", "Speichern");
  DrawHotkeyBar();
  OpenWindow({.Number = 2,
              .Left = 22,
              .Top = 9,
              .Right = 58,
              .Bottom = 17,
              .TopTitle = adding ? " Kategorie hinzufügen "_cp.str() : " Kategorie editieren "_cp.str()});
  WriteAt(23, 11, "   Geben Sie den neuen Name ein.");
  if (!EditName(name)) return;
  StoreCategory(n, name);
}

// One pass of EditCategory; false when changing should not go on.
bool EditCategoryPass(bool adding) {
  if (adding) {
    if (CategoryCount(ReadTableFile(TablePath())) >= kCategoryCapacity) {
      ShowMessage({.Column = 13,
                   .Row = 19,
                   .Title = "Hinweis",
                   .Text = "Max. Anzahl Kategorien erreicht !  Drück <ESC>"_cp,
                   .Wait = NoticeWait::kEsc});
      return false;
    }
    EditAndStore(true, 0, "");
    return false;
  }
  if (!FileExists(TablePath())) {
    ReportMissingTable();
    return false;
  }
  TableListPosition position = TheCatalogsState().CategoryEdit;
  const Choice choice = ChooseRecord("NNNNNNN", "Kategorie editieren", 6, 5, colour::kBlue, position);
  if (choice.n == 0) return false;
  TheCatalogsState().CategoryEdit = position;
  EditAndStore(false, choice.n, choice.name);
  return true;
}

constexpr auto kMenuItems =
    " Kategorie editieren...\r\n"
    " Kategorie hinzufügen...\r\n"
    " Kategorie löschen...\r\n"_cp;

void DeleteChosenCategory() {
  if (!FileExists(TablePath())) {
    ReportMissingTable();
    return;
  }
  TableListPosition fromTop;
  const Choice choice = ChooseRecord("NNNNNN", "Kategorie löschen"_cp, 6, 5, colour::kBlue, fromTop);
  if (choice.n == 0) return;
  WriteTableFile(TablePath(), CategoryTableWithout(ReadTableFile(TablePath()), choice.name));
  ShowMessage(
      {.Column = 25, .Row = 19, .Title = "Hinweis", .Text = "OK. Kategorie gelöscht !"_cp, .Wait = NoticeWait::kNone});
  Delay(700);
}

}  // namespace

void CategoryMenu() {
  TheCatalogsState().CategoryMenu = {};
  for (;;) {
    const int item =
        ChooseMenuItem("KATBEAR", "Kategorien bearbeiten", kMenuFile, kMenuItems, TheCatalogsState().CategoryMenu);
    if (item == 0) return;
    switch (item) {
      case 1:
        while (EditCategory(false)) {
        }
        break;
      case 2: EditCategory(true); break;
      case 3: DeleteCategory(); break;
      default: break;
    }
  }
}

bool EditCategory(bool adding) {
  return WithScreenSaved([adding] { return EditCategoryPass(adding); });
}

void DeleteCategory() { WithScreenSaved(DeleteChosenCategory); }

std::string PickCategory(bool hideCursor) {
  if (!FileExists(TablePath())) {
    ReportMissingTable();
    return std::string(kNoCategoryChosen);
  }
  if (hideCursor) CursorOff();
  TableListPosition fromTop;
  const Choice choice = ChooseRecord("NNNNNN", "Kategorie", 4, 3, colour::kCyan, fromTop);
  if (hideCursor) CursorOn();
  return choice.n == 0 ? std::string(kNoCategoryChosen) : choice.name;
}

}  // namespace tellario
