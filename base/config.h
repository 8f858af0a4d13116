// The program's settings (TELLARIO.CFG) and the paths every dialog uses.
// They live below the dialogs because the toolkit itself reads them
// (printer port and page feed for help printing, the umlaut converter).
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tellario {

struct ProgramConfig {
  std::string ExternalEditor;                   // line 1, 80
  std::string PrinterPort = "LPT1";             // line 2, 10
  std::string PageFeed = "#12";                 // line 3, 40
  std::string UmlautConverter = " ";            // line 4, check box
  std::string MealMasterUnits = " ";            // line 5, check box
  int ScreenSaverMinutes = 5;                   // line 6, signed 16-bit
  std::array<std::string, 3> IndexHeaderLines;  // lines 7-9, 67 each
  std::array<std::string, 3> IndexFooterLines;  // lines 10-12, 67 each
  std::array<std::string, 10> ImportOptions;    // lines 13-22, 80 each
  std::array<std::string, 10> ExportOptions;    // lines 23-32, 80 each
  std::string NoExitQuestion = "X";             // line 33, check box
  std::string TipsAtStart = "X";                // line 34, check box
  std::string LexiconSearchTerm;                // line 35, 40
};

// Export option slots the shopping list's form keeps its last values in
// (slots 9 and 10, lines 31 and 32): files written before hold them empty,
// which is the form's default.
inline constexpr std::size_t kShoppingPortionsSlot = 8;  // "Portionen je Rezept:"
inline constexpr std::size_t kShoppingCombineSlot = 9;   // "Gleiche Zutaten zusammenfassen [ ]"

// The settings file in the program directory.
inline constexpr std::string_view kConfigFile = "TELLARIO.CFG";

// The settings in memory for the whole run.
ProgramConfig& Config();
// Reads TELLARIO.CFG from the current directory into Config().
void LoadConfig();
// Writes all 35 lines of Config() to TELLARIO.CFG; errors are ignored.
void SaveConfig();
// True when the line editor is to turn typed umlauts and ß into two letters.
bool UmlautConversionOn();

// Directory and file names; host paths with "/" (ProgramDir without a
// trailing separator, DataDir with one).
struct ProgramPaths {
  std::string ProgramDir;
  std::string DataDir;  // ProgramDir + "/DATEN/"
  std::string RelativeDataDir = "DATEN/";
  std::string OutputDir = "AUSGABE/";
  std::string HelpFileName = "TELLARIO.HLP";
  std::string CurrentDatabase = "REZEPTE";  // at most 8 characters
  std::string IndexFile;                    // DataDir + CurrentDatabase + ".IND"
  std::string RecipeTextFile;               // ... ".DAT"
  std::string IngredientFile;               // ... ".ZUT"
  std::string CategoryFile;                 // ... ".KAT"
  std::string ActiveUnitTable;              // DataDir + "TL.MAS" or "MM.MAS"
};

ProgramPaths& Paths();
// Forms every path from the program directory (the database REZEPTE).
void InitialisePaths(const std::string& programDir);
// Makes the named database current and rebuilds its three file paths.
void SetCurrentDatabase(const std::string& name);
// Chooses the active unit table from MealMasterUnits.
void SetActiveUnitTable();

}  // namespace tellario
