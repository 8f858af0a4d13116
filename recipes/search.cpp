#include "recipes/search.h"

#include <array>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/work_files.h"
#include "catalogs/category_menu.h"
#include "databases/reorganise_dialogs.h"
#include "platform/cp437.h"
#include "ui/help.h"
#include "ui/keyboard.h"
#include "ui/lineedit.h"
#include "ui/picklist.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {

namespace {

constexpr std::string_view kFieldList = work_file::kSearchFields;
constexpr int kInputWidth = 53;

constexpr std::array<std::string_view, 4> kFieldNames = {"Titel", "Kategorien", "Zutaten", "Zubereitung"};

std::string_view FieldName(SearchField field) { return kFieldNames[static_cast<std::size_t>(field) - 1]; }

// The field chosen from the list; false after Esc.
bool PickSearchField(SearchField& field) {
  std::string list;
  // One blank more than the longest name needs: the list's frame then covers
  // the right edge of the main screen's info box (column 55).
  for (const std::string_view name : kFieldNames) list += " " + std::string(name) + " durchsuchen... \r\n";
  if (!WriteListFile(kFieldList, list)) return false;
  const int n = PickListNumber(ShowPickList("NNNNNNNN", "Suchen", kFieldList));
  DeleteFile(kFieldList);
  if (n < 1 || n > static_cast<int>(kFieldNames.size())) return false;
  field = static_cast<SearchField>(n);
  return true;
}

// The search text as typed; false after Esc.
bool AskSearchText(SearchField field, std::string& text) {
  ScreenGuard screen({.FullScreenArea = true});
  SetHotkey(1, key::kF1, "F1", "Hilfe");
  SetHotkey(2, key::kEsc, "ESC", "Abbruch");
  SetHotkey(3, key::kEnter, "CR", "Suche starten");
  if (field == SearchField::kCategories) SetHotkey(4, key::kF5, "F5", "Kategorie wählen"_cp);
  DrawHotkeyBar();
  OpenWindow({.Number = 2,
              .Left = 5,
              .Top = 18,
              .Right = 76,
              .Bottom = 22,
              .TopTitle = " " + std::string(FieldName(field)) + " durchsuchen "});
  KeyCode exitKey = 0;
  do {
    EditLine(text, 8, 20, kInputWidth, "Suche nach: ", text, exitKey, {.ConvertUmlauts = UmlautConversionOn()});
    if (exitKey == key::kF1) ShowHelp("SUCHEN");
    if (exitKey == key::kF5 && field == SearchField::kCategories) {
      const std::string picked = PickCategory(false);
      if (picked != kNoCategoryChosen) text = picked;
    }
  } while (exitKey != key::kEnter && exitKey != key::kEsc);
  return exitKey == key::kEnter;
}

}  // namespace

void SearchRecipes() {
  SearchField field = SearchField::kTitle;
  if (!PickSearchField(field)) return;
  const RecipeFiles files = CurrentRecipeFiles();
  if (!RecipeFilesExist(files)) return ShowNoRecipeBase();
  std::string text;
  if (!AskSearchText(field, text)) return;
  const std::vector<std::string> terms = SearchTerms(text);
  if (terms.empty()) return;
  ScreenGuard screen;
  SetHotkey(1, key::kEsc, "ESC", "Abbruch");
  DrawHotkeyBar();
  ShowMessage({.Column = 15,
               .Row = 4,
               .Title = "Suchen",
               .Text = " Bitte warten. Datenbank wird durchsucht...",
               .Wait = NoticeWait::kNone});
  const RecordCopies found = ScanRecipes(files, field, terms, EscTyped);
  screen.Restore();
  if (found.Numbers.empty())
    ShowMessage({.Column = 15,
                 .Row = 20,
                 .Title = "Suchergebnis",
                 .Text = "Keine Übereinstimmungen gefunden !   <TASTE>"_cp,
                 .Wait = NoticeWait::kAnyKey});
  else
    ShowRecordCopies(found);
}

}  // namespace tellario
