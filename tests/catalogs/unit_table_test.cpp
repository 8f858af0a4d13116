/*
 * Checks the unit table as text: lines made of a space, a padded abbreviation and a description,
 * held in files with CR LF line ends. The first tests cover building a line, taking it apart
 * again, sorting, and editing a table by line number, all on strings. The last one stores through
 * files and shows that the configuration decides which of the two tables is active. That choice
 * takes effect through InitialisePaths or SetActiveUnitTable, so one of them has to follow each
 * change of the setting.
 */
#include "catalogs/unit_table.h"

#include <gtest/gtest.h>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/work_files.h"
#include "tests/support/power_loss.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

using testing::Cp;

// The abbreviation is trimmed, cut to two characters and padded to three, so Msp becomes "Ms ".
// With both parts empty, four spaces remain: the leading one and the padded field. The overlong
// description ends after "länger", and the space that follows it is not kept.
TEST(UnitTable, LineIsSpaceAbbreviationPaddedToThreeAndDescription) {
  struct Case {
    const char* abbreviation;
    const char* description;
    const char* line;
  } cases[] = {
      {"g", "Gramm", " g  Gramm"},
      {"EL", "Eßlöffel", " EL Eßlöffel"},
      {" l ", "  Liter ", " l  Liter"},
      {"", "", "    "},
      {"Msp", "Messerspitze", " Ms Messerspitze"},
      {"x", "eine Beschreibung, die länger als dreißig Zeichen ist", " x  eine Beschreibung, die länger"},
  };
  for (const auto& c : cases) EXPECT_EQ(UnitLine(Cp(c.abbreviation), Cp(c.description)), Cp(c.line)) << c.line;
}

TEST(UnitTable, EntriesAndWrittenNames) {
  const std::vector<UnitEntry> units =
      UnitEntries(Cp(" EL Eßlöffel (ca. 15 ml)\r\n Pk Packung, Päckchen\r\n    ohne Abkürzung\r\n g  Gramm\r\n x\r\n"));
  // Five lines give four entries, because the line without an abbreviation is left out. The
  // indexes below therefore skip it, and g is entry 2.
  ASSERT_EQ(units.size(), 4u);
  EXPECT_EQ(units[0].Abbreviation, "EL");
  // The written name ends before a bracket or a comma, so "Packung, Päckchen" gives Packung and
  // the bracketed remark after Eßlöffel is dropped.
  EXPECT_EQ(WrittenUnitName(units[0].Description), Cp("Eßlöffel"));
  EXPECT_EQ(WrittenUnitName(units[1].Description), "Packung");
  EXPECT_EQ(WrittenUnitName(units[2].Description), "Gramm");
  EXPECT_EQ(units[3].Abbreviation, "x");
  EXPECT_EQ(WrittenUnitName(units[3].Description), "");
  EXPECT_EQ(WrittenUnitName("pro Portion (nicht skaliert)"), "pro Portion");
}

TEST(UnitTable, ChoiceGivesAbbreviationAndDescription) {
  // What the pick list returns for line 3 " EL Esslöffel".
  const UnitEntry el = UnitOfChoice(Cp("3   EL Esslöffel"));
  EXPECT_EQ(el.Abbreviation, "EL");
  EXPECT_EQ(el.Description, Cp("Esslöffel"));
  // The row number and its padding fill four columns whether it has one digit or two, so the
  // abbreviation starts at the fifth in either case.
  const UnitEntry g = UnitOfChoice("12  g  Gramm");
  EXPECT_EQ(g.Abbreviation, "g");
  EXPECT_EQ(g.Description, "Gramm");
  const UnitEntry empty = UnitOfChoice("1   ");
  EXPECT_EQ(empty.Abbreviation, "");
  EXPECT_EQ(empty.Description, "");
}

TEST(UnitTable, LinesSortByWholeLineUpperCaseBeforeLowerCase) {
  const std::vector<std::string> lines = {" kg Kilogramm", " g  Gramm",  " EL Eßlöffel", " TL Teelöffel",
                                          " l  Liter",     " El Eiklar", " E",           " Ä  Äpfel"};
  // Bytes decide: " E" is the beginning of the other E lines and comes first, EL precedes El
  // because L is below l, and Ä follows every ASCII letter.
  const std::vector<std::string> sorted = {" E",        " EL Eßlöffel",  " El Eiklar", " TL Teelöffel",
                                           " g  Gramm", " kg Kilogramm", " l  Liter",  " Ä  Äpfel"};
  EXPECT_EQ(SortedUnitLines(lines), sorted);
}

TEST(UnitTable, ReadsCrLfAndLfLinesAndWritesCrLf) {
  // Either line end is removed, and the last line counts although it has none.
  EXPECT_EQ(UnitLines(" g  Gramm\r\n l  Liter\n kg Kilo"),
            (std::vector<std::string>{" g  Gramm", " l  Liter", " kg Kilo"}));
  EXPECT_TRUE(UnitLines("").empty());
  EXPECT_EQ(UnitTableBytes({" g  Gramm", " l  Liter"}), " g  Gramm\r\n l  Liter\r\n");
}

TEST(UnitTable, ChangingAddingAndDeletingLines) {
  const std::string table = " EL Esslöffel\r\n g  Gramm\r\n l  Liter\r\n";
  // Line numbers start at 1 and 0 appends. The changed line keeps its place, so Bd stays last
  // here: sorting is a separate step.
  EXPECT_EQ(UnitTableWith(table, 3, " Bd Bund"), " EL Esslöffel\r\n g  Gramm\r\n Bd Bund\r\n");
  EXPECT_EQ(UnitTableWith(table, 0, " kg Kilogramm"), table + " kg Kilogramm\r\n");
  EXPECT_EQ(UnitTableWith("", 0, " g  Gramm"), " g  Gramm\r\n");
  EXPECT_EQ(UnitTableWithout(table, 2), " EL Esslöffel\r\n l  Liter\r\n");
  // The table has three lines, so number 4 matches none and the text comes back unchanged.
  EXPECT_EQ(UnitTableWithout(table, 4), table);
}

TEST(UnitTable, OverviewHasFiveHeadingLinesTheTableAndAnEmptyLine) {
  const std::string stars = " " + std::string(71, '*');
  // The heading is an empty line, stars, the title, stars and another empty line. The table
  // follows directly, then one closing empty line that is there even for an empty table.
  const std::string head = "\r\n" + stars + "\r\n" +
                           Cp(" * Maß-Einheiten-Übersicht   ///   Erstellt mit \"Tellario\" Version 1.4 *") + "\r\n" +
                           stars + "\r\n\r\n";
  EXPECT_EQ(UnitOverviewText(""), head + "\r\n");
  EXPECT_EQ(UnitOverviewText(" g  Gramm\r\n l  Liter\r\n"), head + " g  Gramm\r\n l  Liter\r\n\r\n");
}

TEST(UnitTable, StoringSortsTheActiveTableChosenByTheSetting) {
  testing::TempProgramDir dir;
  Config().MealMasterUnits = " ";
  InitialisePaths(dir.Path());
  dir.Write("DATEN/TL.MAS", " l  Liter\r\n g  Gramm\r\n");
  dir.Write("DATEN/MM.MAS", " x  per serving\r\n c  cup\r\n");
  testhook::FailAtFileStep(0);  // only counts
  StoreUnitLine(0, " kg Kilogramm");
  EXPECT_EQ(testhook::FileStepsCounted(), 1) << "one replacement: a kill never leaves the table unsorted";
  EXPECT_EQ(dir.Read("DATEN/TL.MAS"), " g  Gramm\r\n kg Kilogramm\r\n l  Liter\r\n");
  // The table that is not active keeps its bytes and even its unsorted order.
  EXPECT_EQ(dir.Read("DATEN/MM.MAS"), " x  per serving\r\n c  cup\r\n");

  Config().MealMasterUnits = "X";
  SetActiveUnitTable();
  StoreUnitLine(1, " t  teaspoon");
  EXPECT_EQ(dir.Read("DATEN/MM.MAS"), " c  cup\r\n t  teaspoon\r\n");
  // Whatever step is cut off, the table read after recovery must be the two-line one or the
  // three-line one, both sorted.
  testing::ExpectOldOrNewAfterAnyPowerCut(
      dir.Path(), [] { StoreUnitLine(0, " T  tablespoon"); }, [&dir] { return dir.Read("DATEN/MM.MAS"); },
      [] { RecoverInterruptedWork("."); });
  EXPECT_EQ(dir.Read("DATEN/MM.MAS"), " T  tablespoon\r\n c  cup\r\n t  teaspoon\r\n");
  // Both calls are needed to return to the default, since the setting alone does not switch the
  // active table.
  Config().MealMasterUnits = " ";
  SetActiveUnitTable();
}

}  // namespace
}  // namespace tellario
