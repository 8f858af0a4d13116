// What the catalog dialogs show, read from the screen while they wait for a key.
#include <gtest/gtest.h>

#include "base/config.h"
#include "catalogs/category_menu.h"
#include "catalogs/category_table.h"
#include "catalogs/unit_menu.h"
#include "platform/scripted_console.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

// The tests give a dialog fewer keys than it needs. When the script runs out, ScriptExhausted
// leaves the dialog at its next wait, and the screen still shows what the user would see there.
// The expected exception is thus the normal way out.
class CatalogScreens : public testing::ConsoleTest {
 protected:
  CatalogScreens() {
    Config().MealMasterUnits = " ";
    // The dialogs look for DATEN below this path. dir_ is a member and already exists when the
    // constructor's body runs.
    InitialisePaths(dir_.Path());
  }
  testing::TempProgramDir dir_;
};

TEST_F(CatalogScreens, CategoryEditWindow) {
  dir_.Write("DATEN/REZEPTE.KAT", CategoryRecord("Fisch") + CategoryRecord("Suppe"));
  // Down moves the bar from Fisch to Suppe and Enter opens the form, where the script ends.
  Keys({"Down", "Enter"});
  EXPECT_THROW(EditCategory(false), ScriptExhausted);
  EXPECT_NE(Row(9).find(" Kategorie editieren "), std::string::npos);
  // Row takes the row, then the first and last column, both included: 23 to 54 are the 32
  // characters compared.
  EXPECT_EQ(Row(11, 23, 54), "   Geben Sie den neuen Name ein.");
  EXPECT_EQ(Row(14, 27, 53), "Kategoriename:  Suppe      ");  // the field begins one column after the prompt
  EXPECT_NE(Row(25).find("Speichern"), std::string::npos);
}

TEST_F(CatalogScreens, CategoryMenuAndPickerLines) {
  dir_.Write("DATEN/REZEPTE.KAT", CategoryRecord("Fisch"));
  EXPECT_THROW(CategoryMenu(), ScriptExhausted);
  EXPECT_TRUE(ScreenContains("Kategorien bearbeiten"));
  EXPECT_TRUE(ScreenContains(" Kategorie hinzufügen... "));
  EXPECT_TRUE(ScreenContains(" Kategorie löschen... "));

  // Clears what the menu left, so that the text found next can come only from the picker.
  ResetScreenState();
  EXPECT_THROW(PickCategory(false), ScriptExhausted);
  EXPECT_TRUE(ScreenContains("│    Fisch          │"));  // four spaces, 11 bytes, three spaces
  EXPECT_EQ(BackgroundAt(40, 3), 3);
}

TEST_F(CatalogScreens, UnitFormAndNotices) {
  // No unit file has been written yet, which is what brings the notice; the form further down
  // needs the file.
  EXPECT_THROW(DeleteUnit(), ScriptExhausted);
  EXPECT_TRUE(ScreenContains("Keine Maß-Einheiten-Datenbank gefunden !  Drück <ESC>"));

  ResetScreenState();
  dir_.Write("DATEN/TL.MAS", testing::Cp(" EL Eßlöffel\r\n"));
  Keys({"Enter"});
  EXPECT_THROW(EditUnit(false), ScriptExhausted);
  EXPECT_NE(Row(18).find(" Maß-Einheit ändern "), std::string::npos);
  EXPECT_EQ(Row(20, 8, 23), "Maß: EL   Info: ");
  EXPECT_EQ(Row(20, 24, 32), "Eßlöffel ");
  // BackgroundAt takes the column before the row, the other way round from Row: this is the first
  // cell of the line checked above.
  EXPECT_EQ(BackgroundAt(8, 20), 1);
  EXPECT_NE(Row(25).find("F10"), std::string::npos);
}

TEST_F(CatalogScreens, ControlBytesOfAHandMadeUnitLineStayInTheirField) {
  // The literal is split after \x08 because a hex escape takes in all hex digits that follow, and
  // the ff of "ffel" would become part of it. Obeyed as controls, \r and \x08 would move the
  // cursor back and let the rest overwrite the label.
  dir_.Write("DATEN/TL.MAS",
             " EL Ess\rl\x07\x08"
             "ffel\r\n");
  Keys({"Enter"});
  EXPECT_THROW(EditUnit(false), ScriptExhausted);
  EXPECT_EQ(Row(20, 8, 23), "Maß: EL   Info: ");
  EXPECT_EQ(Row(20, 24, 26), "Ess");
}

// Each entry of the two catalog menus, chosen with the bar, opens its own
// dialog; the menu showed the entry when Enter was taken.
struct MenuEntry {
  bool units;
  // Counts from 0 at the top of the menu, so an entry inserted there shifts the number of those
  // below it.
  int downs;
  const char* entry;   // the menu line under the bar
  const char* opened;  // what the dialog it opens shows first
};

class CatalogMenuEntries : public CatalogScreens, public ::testing::WithParamInterface<MenuEntry> {};

TEST_P(CatalogMenuEntries, OpenTheirDialog) {
  const MenuEntry& e = GetParam();
  // Both tables are written for every entry, so that the dialogs with a list have a line to show.
  dir_.Write("DATEN/TL.MAS", testing::Cp(" EL Esslöffel\r\n"));
  dir_.Write("DATEN/REZEPTE.KAT", CategoryRecord("Fisch"));
  for (int i = 0; i < e.downs; ++i) Keys({"Down"});
  Keys({"Enter"});
  EXPECT_THROW(e.units ? UnitMenu() : CategoryMenu(), ScriptExhausted);
  // Two moments are checked: ShownAtLastKey looks at the screen as it was when Enter was taken,
  // still the menu, and ScreenContains at the screen after it, with the dialog open.
  EXPECT_TRUE(ShownAtLastKey(e.units ? "Maß-Einheiten bearbeiten" : "Kategorien bearbeiten"));
  EXPECT_TRUE(ShownAtLastKey(e.entry)) << e.entry;
  EXPECT_TRUE(ScreenContains(e.opened)) << e.entry << "\n" << ScreenText();
}

INSTANTIATE_TEST_SUITE_P(
    Menus, CatalogMenuEntries,
    ::testing::Values(MenuEntry{true, 0, " Maß-Einheit editieren... ", "│ EL Esslöffel │"},
                      MenuEntry{true, 1, " Maß-Einheit hinzufügen... ", " Maß-Einheit hinzufügen "},
                      MenuEntry{true, 2, " Maß-Einheit löschen... ", "│ EL Esslöffel │"},
                      MenuEntry{true, 3, " Maß-Einheit Übersicht drucken... ", "Übersicht in Datei drucken ?"},
                      MenuEntry{false, 0, " Kategorie editieren... ", "Kategorie editieren──"},
                      MenuEntry{false, 1, " Kategorie hinzufügen... ", "Geben Sie den neuen Name ein."},
                      MenuEntry{false, 2, " Kategorie löschen... ", "Kategorie löschen──"}));

}  // namespace
}  // namespace tellario
