// The UnitTables (DATEN/TL.MAS, DATEN/MM.MAS): text files of CR LF lines, a
// space, the abbreviation padded to three characters and the description,
// kept in byte order of the whole line. Pure functions on the file bytes;
// the dialogs are in unit_menu.h. Everything works on Paths().ActiveUnitTable.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tellario {

inline constexpr std::size_t kUnitAbbreviationWidth = 2;
inline constexpr std::size_t kUnitDescriptionWidth = 30;

struct UnitEntry {
  std::string Abbreviation;
  std::string Description;
};

// The lines of a table file (CR LF or LF; a last line without its end counts).
std::vector<std::string> UnitLines(std::string_view table);
// The table file of the lines, each ended by CR LF.
std::string UnitTableBytes(const std::vector<std::string>& lines);
// The line of a unit: a space, the trimmed abbreviation padded to 3, the
// trimmed description (at most 30 characters).
std::string UnitLine(std::string_view abbreviation, std::string_view description);
// The unit of a pick-list result: characters 5-6 and 7 on, each trimmed.
UnitEntry UnitOfChoice(std::string_view choice);
// The units of a table file, one for every line that names an abbreviation.
std::vector<UnitEntry> UnitEntries(std::string_view table);
// The unit written out, as a recipe text names it: its description up to a
// bracket or a comma ("Eßlöffel (ca. 15 ml)" and "Packung, Päckchen" give their first name).
std::string WrittenUnitName(std::string_view description);
// The lines in ascending byte order (shorter before longer at equal beginnings).
std::vector<std::string> SortedUnitLines(std::vector<std::string> lines);
// The table with line n (from 1) replaced, or the line appended when n is 0
// or beyond the last line (unsorted).
std::string UnitTableWith(std::string_view table, int n, std::string_view line);
// The table without line n; order kept.
std::string UnitTableWithout(std::string_view table, int n);
// The overview text: the five heading lines, the table's lines, an empty line.
std::string UnitOverviewText(std::string_view table);

// Stores the line as line n of the active unit table (UnitTableWith) and
// writes the sorted table in one replacement: a crash never leaves it unsorted.
void StoreUnitLine(int n, std::string_view line);

}  // namespace tellario
