// The commands of export and import and their dialogs.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "interchange/duplicate_check.h"
#include "interchange/export_format.h"
#include "interchange/import_parser.h"
#include "ui/help_ids.h"

namespace tellario {

// ---- export ----

// Asks for the format and the settings, then writes the file.
void ExportMenu(bool markedOnly);
void ExportAllRecipes();
void ExportMarkedRecipes();
// The converter settings of the export (for the Meal-Master format with the
// "Meal-Master-Schreibweise" box); true when started with F10 (the settings are then saved).
bool ExportSettings(ExportFormat format);
// Asks for the file name and writes every (or every marked) recipe of the current database.
void RecipeFileWriter(bool markedOnly, ExportFormat format);

// ---- import ----

void ImportMenu();
// The converter settings of the import; true when started with F10.
bool ImportSettings(std::string_view inputFile);
// Imports the file with the parser into the current database: window,
// counters, duplicate check, report. mealMaster gives the Meal-Master
// variant of the window and the closing question.
void ImportRun(std::string_view inputFile, ImportParser parser, bool mealMaster = false);
// The question for a duplicate, answered by V, R, A or I.
DuplicateAnswer AskDuplicate();

// ---- shared ----

// The converter options kept in the first two option strings of the settings.
UmlautOptions UmlautOptionsOf(const std::array<std::string, 10>& optionStrings);
// The export's options: the converters and, in the third option string, the Meal-Master spelling.
ExportOptions ExportOptionsOf(const std::array<std::string, 10>& optionStrings);
// The HotkeyBar of a choice: ESC "Abbruch" and the hint.
void ShowEscHint(std::string_view hint);
// The format list (entries: CR LF lines) through TEMP.$$$; the entry number, 0 after Esc.
int ChooseFormat(std::string_view hint, HelpId helpTopic, std::string_view title, std::string_view entries);
// The settings window of export (bottom row 16) and import (bottom row 19) with its keys.
void OpenSettingsWindow(int bottom, std::string_view title, std::string_view startLabel);
// The two converter check boxes at column 25 of the given rows, and the
// "Meal-Master-Schreibweise" box (the third option string) at spellingRow
// unless it is 0; the F10 check refuses both converters at once. True on
// F10: the options are stored and the settings saved.
bool EditConverterOptions(int firstRow, int secondRow, HelpId helpTopic, std::array<std::string, 10>& optionStrings,
                          int spellingRow = 0);

}  // namespace tellario
