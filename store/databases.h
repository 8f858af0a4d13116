// The DatabaseList (DB-IDX.DAT) and the rules of database names.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "store/recipe_base.h"

namespace tellario {

inline constexpr std::string_view kStandardDatabase = "REZEPTE";

// The lines of DB-IDX.DAT in dataDir (none when it is missing).
std::vector<std::string> ReadDatabaseList(std::string_view dataDir);
// Writes the lines through DB-IDX.$$$, which then replaces DB-IDX.DAT in one
// step; false when that failed (the list is then as it was, no work file left).
[[nodiscard]] bool WriteDatabaseList(std::string_view dataDir, const std::vector<std::string>& lines);
// Gives the database's files (those there) the new names and writes the
// lines in one change: a crash leaves old names and old list, or new names
// and new list. False when that failed (nothing changed).
[[nodiscard]] bool RenameDatabaseFiles(std::string_view dataDir, const RecipeFiles& from, const RecipeFiles& to,
                                       const std::vector<std::string>& lines);
// Removes the database's files (those there) and writes the lines in one
// change: a crash leaves files and old list, or neither files nor entry.
// False when that failed (nothing changed).
[[nodiscard]] bool DeleteDatabaseFiles(std::string_view dataDir, const RecipeFiles& files,
                                       const std::vector<std::string>& lines);
// A list line's parts: the NAME after the last "~" (trimmed) and the information before it (trimmed).
std::string DatabaseNameOf(std::string_view line);
std::string DatabaseInformationOf(std::string_view line);
// The list line for a database.
std::string DatabaseListLine(std::string_view information, std::string_view name);

// The list files of the dialog: TEMP.$$$ (" >>> Haupt-Datenbank <<<" and the
// lines) and TEMP2.$$$ (information padded to 30, "~", NAME).
std::string DatabaseChoiceList(const std::vector<std::string>& lines);
std::string DatabaseActionList(const std::vector<std::string>& lines);

// A name that may become a file name: 1-8 characters of A-Z, 0-9 and the
// other characters DOS allows in names (no separator, dot, blank or "~"),
// and none of the names DOS or the program reserve.
[[nodiscard]] bool IsValidDatabaseName(std::string_view name);

}  // namespace tellario
