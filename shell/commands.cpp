#include "shell/commands.h"

#include "catalogs/category_menu.h"
#include "catalogs/unit_menu.h"
#include "databases/databases_dialog.h"
#include "databases/reorganise_dialogs.h"
#include "extras/backup.h"
#include "extras/file_functions.h"
#include "extras/launcher.h"
#include "extras/lexicon.h"
#include "extras/settings.h"
#include "extras/system_info.h"
#include "extras/tips.h"
#include "interchange/exchange.h"
#include "interchange/shopping_list.h"
#include "platform/pc_keys.h"
#include "platform/process.h"
#include "platform/version.h"
#include "printing/index_listing.h"
#include "printing/inventory.h"
#include "recipes/recipe_editor.h"
#include "recipes/recipe_list.h"
#include "recipes/search.h"
#include "shell/main_menu.h"
#include "ui/help.h"
#include "ui/keyboard.h"
#include "ui/text_viewer.h"

namespace tellario::command {
namespace {

struct Shortcut {
  std::uint8_t key;  // character, or scan code when extended
  bool extended;
  bool needsCtrl;  // Ctrl+M only: Enter sends the same character
  int command;
};

constexpr Shortcut kShortcuts[] = {
    {key::CtrlKey('A'), false, false, kRecipeList},
    {key::CtrlKey('B'), false, false, kBackup},
    {key::CtrlKey('D'), false, false, kUnmarkAll},
    {key::CtrlKey('E'), false, false, kEnterRecipe},
    {key::CtrlKey('F'), false, false, kFileFunctions},
    {key::CtrlKey('G'), false, false, kLauncher},
    {key::CtrlKey('H'), false, false, kManual},     // Backspace too
    {key::CtrlKey('I'), false, false, kInventory},  // Tab too
    {key::CtrlKey('K'), false, false, kShoppingList},
    {key::CtrlKey('L'), false, false, kDeleteMarked},
    {key::CtrlKey('M'), false, true, kMarkedRecipes},
    {key::CtrlKey('O'), false, false, kCategories},
    {key::CtrlKey('P'), false, false, kImport},
    {key::CtrlKey('R'), false, false, kSortIndex},
    {key::CtrlKey('S'), false, false, kSearch},
    {key::CtrlKey('W'), false, false, kManageDatabases},
    {key::CtrlKey('X'), false, false, kExportMarked},
    {key::CtrlKey('Z'), false, false, kBlankScreen},
    {scan::AltLetter('J'), true, false, kDosShell},
    {scan::kF1, true, false, kMainHelp},
    {scan::kF8, true, false, kLexicon},  // as the menu shows
    {scan::AltLetter('X'), true, false, kProgramEnd},
};

struct Entry {
  int command;
  void (*run)();
};

void ShowMainHelp() { ShowHelp("HAUPT"); }

void OpenDosShell() { RunProgram({}, true, true, true); }

void ShowManual() { ShowTextFile("HANDBUCH.TXT", std::string("Handbuch zu \"Tellario\" v") + kVersion, "DASHANDBUCH"); }

// The entry points of the commands built so far.
const Entry kEntries[] = {
    {kMainHelp, ShowMainHelp},
    {kDosShell, OpenDosShell},
    {kAbout, ShowAbout},
    {kSystemInfo, ShowSystemInfo},
    {kFileFunctions, ShowFileFunctions},
    {kLauncher, ShowLauncher},
    {kRecipeList, ShowCurrentRecipeList},
    {kSearch, SearchRecipes},
    {kEnterRecipe, EnterRecipe},
    {kSortIndex, SortRecipeIndex},
    {kManageDatabases, ManageDatabases},
    {kMarkedRecipes, ShowMarkedRecipes},
    {kUnmarkAll, UnmarkAll},
    {kShoppingList, ShoppingList},
    {kExportMarked, ExportMarkedRecipes},
    {kDeleteMarked, DeleteMarkedRecipes},
    {kImport, ImportMenu},
    {kExportAll, ExportAllRecipes},
    {kCreateIndex, ShowIndexDialog},
    {kDeleteAll, DeleteAllRecipes},
    {kEditShoppingList, EditShoppingList},
    {kCategories, CategoryMenu},
    {kUnits, UnitMenu},
    {kInventory, ShowInventory},
    {kManual, ShowManual},
    {kTips, ShowTipsMenu},
    {kLexicon, ShowLexicon},
    {kSettings, ShowSettings},
    {kBackup, StartBackup},
    {kRestore, StartRestore},
};

const Entry* Find(int id) {
  for (const Entry& e : kEntries)
    if (e.command == id) return &e;
  return nullptr;
}

}  // namespace

int ForShortcut(std::uint8_t key, bool extended, bool ctrlHeld) {
  for (const Shortcut& s : kShortcuts) {
    if (s.key == key && s.extended == extended && (!s.needsCtrl || ctrlHeld)) return s.command;
  }
  return 0;
}

bool IsWired(int id) { return Find(id) != nullptr; }

void Run(int id) {
  if (const Entry* e = Find(id)) e->run();
}

}  // namespace tellario::command
