#include "catalogs/unit_table.h"

#include <algorithm>

#include "base/config.h"
#include "base/textutil.h"
#include "catalogs/table_file.h"
#include "platform/cp437.h"
#include "platform/version.h"

namespace tellario {

std::vector<std::string> UnitLines(std::string_view table) { return SplitTextLines(table); }

std::string UnitTableBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& l : lines) bytes += l + "\r\n";
  return bytes;
}

std::string UnitLine(std::string_view abbreviation, std::string_view description) {
  return " " + PadRight(CutTo(Trim(abbreviation), kUnitAbbreviationWidth), 3) +
         Trim(CutTo(Trim(description), kUnitDescriptionWidth), TrimSides::kRight);
}

UnitEntry UnitOfChoice(std::string_view choice) {
  UnitEntry unit;
  if (choice.size() > 4) unit.Abbreviation = Trim(choice.substr(4, 2));
  if (choice.size() > 6) unit.Description = Trim(choice.substr(6));
  return unit;
}

std::vector<UnitEntry> UnitEntries(std::string_view table) {
  std::vector<UnitEntry> units;
  for (const std::string& line : UnitLines(table)) {
    // A space, the abbreviation padded to three, the description.
    const std::string_view text = line;
    UnitEntry unit{Trim(text.substr(std::min<std::size_t>(1, text.size()), 3)),
                   Trim(text.substr(std::min<std::size_t>(4, text.size())))};
    if (!unit.Abbreviation.empty()) units.push_back(std::move(unit));
  }
  return units;
}

std::string WrittenUnitName(std::string_view description) {
  return Trim(description.substr(0, description.find_first_of("(,")));
}

std::vector<std::string> SortedUnitLines(std::vector<std::string> lines) {
  // std::string compares its bytes as unsigned char, shorter first at equal beginnings.
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::string UnitTableWith(std::string_view table, int n, std::string_view line) {
  auto lines = UnitLines(table);
  if (n >= 1 && n <= static_cast<int>(lines.size()))
    lines[static_cast<std::size_t>(n - 1)] = std::string(line);
  else
    lines.emplace_back(line);
  return UnitTableBytes(lines);
}

std::string UnitTableWithout(std::string_view table, int n) {
  auto lines = UnitLines(table);
  if (n >= 1 && n <= static_cast<int>(lines.size())) lines.erase(lines.begin() + (n - 1));
  return UnitTableBytes(lines);
}

std::string UnitOverviewText(std::string_view table) {
  const std::string heading =
      "* Maß-Einheiten-Übersicht   ///   Erstellt mit \"Tellario\" Version "_cp + kVersion + " *";
  const std::string stars = " " + std::string(heading.size(), '*');
  std::vector<std::string> lines = {"", stars, " " + heading, stars, ""};
  for (auto& l : UnitLines(table)) lines.push_back(std::move(l));
  lines.emplace_back();
  return UnitTableBytes(lines);
}

void StoreUnitLine(int n, std::string_view line) {
  const std::string& path = Paths().ActiveUnitTable;
  WriteTableFile(path, UnitTableBytes(SortedUnitLines(UnitLines(UnitTableWith(ReadTableFile(path), n, line)))));
}

}  // namespace tellario
