/*
 * Checks the figures that CountInventory takes from the recipe files, the category file and the
 * unit table, and the window in which ShowInventory presents them. Records builds index images
 * with a known share of marked recipes, and the fixture writes them to a temporary program
 * directory. Window tests queue their keys before the call and look at the screen afterwards.
 */
#include "printing/inventory.h"

#include <gtest/gtest.h>

#include "base/config.h"
#include "store/recipe_base.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

std::string Records(long count, long markEvery) {
  std::string index;
  for (long n = 1; n <= count; ++n) {
    RecipeIndexRecord r;
    // n counts from 1, so a markEvery of 7 marks records 7, 14 and so on, and 1 marks them all. It
    // must not be 0, as that would divide by zero.
    r.SetField(field::kMarkFlag, n % markEvery == 0 ? "M" : "#");
    index += r.bytes;
  }
  return index;
}

class Inventory : public testing::ConsoleTest {
 protected:
  Inventory() { InitialisePaths(dir_.Path()); }
  testing::TempProgramDir dir_;
};

TEST_F(Inventory, CountsFiguresAcrossReadPiecesAndMissingFiles) {
  // 5000 records span two read pieces; a cut last record is no record.
  dir_.Write("DATEN/REZEPTE.IND", Records(5000, 7) + "MMMM");
  dir_.Write("DATEN/REZEPTE.DAT", std::string(1000, 'x'));
  dir_.Write("DATEN/REZEPTE.KAT", std::string(33, 'k'));
  dir_.Write("DATEN/TL.MAS", "EL Esslöffel\r\nTL Teelöffel\r\ng  Gramm");
  const InventoryFigures f = CountInventory(CurrentRecipeFiles(), Paths().CategoryFile, Paths().ActiveUnitTable);
  EXPECT_EQ(f.Recipes, 5000);
  EXPECT_EQ(f.Marked, 5000 / 7);
  // The cut tail counts as bytes though not as a record: 1090000 + 4 + 1000 = 1091004.
  EXPECT_EQ(f.Bytes, 5000 * 218 + 4 + 1000);
  // 33 bytes give 3 categories, so 11 bytes each.
  EXPECT_EQ(f.Categories, 3);
  // The last unit line has no line end and still counts.
  EXPECT_EQ(f.Units, 3);
  const InventoryFigures none = CountInventory(CurrentRecipeFiles(), "DATEN/FEHLT.KAT", "DATEN/FEHLT.MAS");
  EXPECT_EQ(none.Categories, 0);
  EXPECT_EQ(none.Units, 0);
}

TEST_F(Inventory, WindowShowsGroupedFigures) {
  dir_.Write("DATEN/REZEPTE.IND", Records(1500, 1));
  Keys({"Esc"});
  ShowInventory();
  EXPECT_NE(RowAtLastKey(7).find("│ Aktuelle Datenbank: REZEPTE       │"), std::string::npos);
  EXPECT_NE(RowAtLastKey(9).find("      Rezept-Anzahl: 1.500"), std::string::npos);
  // 1500 records of 218 bytes; no text file was written, so nothing is added.
  EXPECT_NE(RowAtLastKey(11).find("       Rezept-Bytes: 327.000"), std::string::npos);
  EXPECT_NE(RowAtLastKey(13).find("  Markierte Rezepte: 1.500"), std::string::npos);
  EXPECT_NE(RowAtLastKey(17).find("      Maß-Einheiten: 0"), std::string::npos);
  EXPECT_NE(RowAtLastKey(25).find("F1 Hilfe"), std::string::npos);
}

TEST_F(Inventory, MissingDatabaseIsReported) {
  EXPECT_THROW(ShowInventory(), ScriptExhausted);
  EXPECT_TRUE(ScreenContains("Keine Rezeptdatenbank gefunden !  Drücke <ESC>"));
}

}  // namespace
}  // namespace tellario
