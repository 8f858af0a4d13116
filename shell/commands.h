// The commands of the main screen: command ids, the shortcut table and the
// entry point of each command.
#pragma once
#include <cstdint>

namespace tellario::command {

// A menu command is numbered menu * 100 + its place in the menu (separators
// count), so a number in a trace names its item; the menus carry these ids.
// The few shortcuts that are no menu item get ids of their own below 100.
inline constexpr int kMainHelp = 1;     // F1
inline constexpr int kDosShell = 2;     // Alt+J
inline constexpr int kBlankScreen = 3;  // Ctrl+Z

inline constexpr int kAbout = 101;
inline constexpr int kSystemInfo = 103;
inline constexpr int kFileFunctions = 105;
inline constexpr int kLauncher = 107;
inline constexpr int kProgramEnd = 109;  // Alt+X as well

inline constexpr int kRecipeList = 201;
inline constexpr int kSearch = 202;
inline constexpr int kEnterRecipe = 204;
inline constexpr int kSortIndex = 206;
inline constexpr int kManageDatabases = 208;

inline constexpr int kMarkedRecipes = 301;
inline constexpr int kUnmarkAll = 303;
inline constexpr int kShoppingList = 304;
inline constexpr int kExportMarked = 305;
inline constexpr int kDeleteMarked = 307;

inline constexpr int kImport = 401;
inline constexpr int kExportAll = 402;
inline constexpr int kCreateIndex = 404;
inline constexpr int kDeleteAll = 406;
inline constexpr int kEditShoppingList = 408;
inline constexpr int kCategories = 410;
inline constexpr int kUnits = 411;
inline constexpr int kInventory = 413;

inline constexpr int kManual = 501;
inline constexpr int kTips = 503;
inline constexpr int kLexicon = 505;
inline constexpr int kSettings = 507;
inline constexpr int kBackup = 509;
inline constexpr int kRestore = 510;

// The command of a main-screen key as ReadRawKey gave it (character, or scan
// code when extended); ctrlHeld tells Ctrl+M from Enter. 0 when none.
int ForShortcut(std::uint8_t key, bool extended, bool ctrlHeld);
// True when the command has an entry point that Run starts.
bool IsWired(int id);
// Runs the command's entry point; does nothing for one that is not wired.
void Run(int id);

}  // namespace tellario::command
