/*
 * Drives the unit dialogs with scripted keys and then compares the unit table files byte for byte.
 * Keys and typed text are queued first, and the dialog called afterwards consumes them, so the
 * order of the queue is the order of the user's actions. The fixture gives each test its own
 * program directory and chooses between TL.MAS and MM.MAS through the shared configuration.
 */
#include "catalogs/unit_menu.h"

#include <gtest/gtest.h>

#include "base/config.h"
#include "catalogs/unit_table.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

using testing::Cp;

class UnitDialogs : public testing::ConsoleTest {
 protected:
  UnitDialogs() { UseMealMasterUnits(false); }
  // The configuration outlives the fixture, so the setting is put back for the tests that follow.
  ~UnitDialogs() override { UseMealMasterUnits(false); }
  void UseMealMasterUnits(bool on) {
    // The setting is changed before InitialisePaths, so that the paths are set up with the new
    // choice of table.
    Config().MealMasterUnits = on ? "X" : " ";
    Config().UmlautConverter = " ";
    InitialisePaths(dir_.Path());
  }

  // Members are built before the constructor's body runs and destroyed after the destructor's
  // body, so dir_ is usable in both calls of UseMealMasterUnits.
  testing::TempProgramDir dir_;
};

const char kTable[] = " EL Esslöffel\r\n TL Teelöffel\r\n kg Kilogramm\r\n";

TEST_F(UnitDialogs, AddingWritesTheLineInOrder) {
  dir_.Write("DATEN/TL.MAS", Cp(kTable));
  Type("g");
  Keys({"Down"});
  Type("Gramm");
  Keys({"F10"});
  // True adds a new unit with an empty form; false lets the user pick an existing line first.
  EditUnit(true);
  EXPECT_EQ(dir_.Read("DATEN/TL.MAS"), Cp(" EL Esslöffel\r\n TL Teelöffel\r\n g  Gramm\r\n kg Kilogramm\r\n"));
}

TEST_F(UnitDialogs, MenuChangesAUnitAndShowsTheListAgainUntilEsc) {
  dir_.Write("DATEN/TL.MAS", Cp(kTable));
  Keys({"Enter",          // Maß-Einheit editieren
        "Down", "Enter",  // TL Teelöffel
        "Ctrl+Y"});
  Type("Bd");
  Keys({"Enter", "Ctrl+Y"});  // Enter moves to the description
  Type("Bund");
  // F10 saves and brings the list back. The first Esc then leaves the list and the second one the
  // menu.
  Keys({"F10", "Esc", "Esc"});
  UnitMenu();
  EXPECT_EQ(dir_.Read("DATEN/TL.MAS"), Cp(" Bd Bund\r\n EL Esslöffel\r\n kg Kilogramm\r\n"));
  EXPECT_FALSE(dir_.Exists("MASBEARB.$$$"));
}

TEST_F(UnitDialogs, EscInTheFormWritesNothing) {
  dir_.Write("DATEN/TL.MAS", Cp(kTable));
  Keys({"Enter"});
  Type("XY");
  // The first Esc drops the form with its typed XY, the second leaves the list. EditUnit returns
  // false only then, which ends the loop below.
  Keys({"Esc", "Esc"});
  while (EditUnit(false)) {
  }
  EXPECT_EQ(dir_.Read("DATEN/TL.MAS"), Cp(kTable));
}

TEST_F(UnitDialogs, DeletingRemovesTheChosenLine) {
  dir_.Write("DATEN/TL.MAS", Cp(kTable));
  // The list starts on EL, so one Down reaches TL.
  Keys({"Down", "Enter"});
  DeleteUnit();
  EXPECT_EQ(dir_.Read("DATEN/TL.MAS"), Cp(" EL Esslöffel\r\n kg Kilogramm\r\n"));
}

TEST_F(UnitDialogs, MealMasterSettingSwitchesEveryOperationToItsTable) {
  dir_.Write("DATEN/TL.MAS", Cp(kTable));
  UseMealMasterUnits(true);
  // MM.MAS does not exist yet. Editing, deleting and printing each get an Esc, and none of them
  // may create the file.
  Keys({"Esc"});
  EXPECT_FALSE(EditUnit(false));
  Keys({"Esc"});
  DeleteUnit();
  Keys({"Esc"});
  PrintUnitOverview(true);
  EXPECT_FALSE(dir_.Exists("DATEN/MM.MAS"));

  Type("x");
  Keys({"Down"});
  Type("per serving");
  Keys({"F10"});
  // Adding is the operation that creates the missing table; TL.MAS keeps its bytes.
  EditUnit(true);
  EXPECT_EQ(dir_.Read("DATEN/MM.MAS"), " x  per serving\r\n");
  EXPECT_EQ(dir_.Read("DATEN/TL.MAS"), Cp(kTable));
}

TEST_F(UnitDialogs, OverviewIntoAFileIsWrittenAndShown) {
  dir_.Write("DATEN/TL.MAS", Cp(kTable));
  Keys({"J", "Enter", "Esc"});  // into a file, the proposed EINHEIT.TXT, leave the viewer
  PrintUnitOverview(false);
  EXPECT_EQ(dir_.Read("AUSGABE/EINHEIT.TXT"), UnitOverviewText(Cp(kTable)));
  EXPECT_FALSE(dir_.Exists("DATEN/MAS.$$$"));
}

TEST_F(UnitDialogs, OverviewToThePrinterGoesThroughTheWorkFile) {
  dir_.Write("DATEN/TL.MAS", Cp(kTable));
  const std::string port = Config().PrinterPort;
  Config().PrinterPort = "DRUCK.PRN";  // a port name that is a file
  Keys({"N", "J"});                    // not into a file; yes, print
  PrintUnitOverview(false);
  // Put back before the checks, because the configuration is shared with other tests.
  Config().PrinterPort = port;
  const std::string printed = dir_.Read("DRUCK.PRN");
  // Only the beginning is compared, so whatever is sent to the port after the overview text does
  // not matter.
  EXPECT_EQ(printed.substr(0, UnitOverviewText(Cp(kTable)).size()), UnitOverviewText(Cp(kTable)));
  EXPECT_FALSE(dir_.Exists("DATEN/MAS.$$$"));
}

TEST_F(UnitDialogs, OverviewFromTheRecipePageLeavesNoWorkFile) {
  dir_.Write("DATEN/TL.MAS", Cp(kTable));
  Keys({"Esc"});
  PrintUnitOverview(true);
  EXPECT_FALSE(dir_.Exists("DATEN/MAS.$$$"));
  EXPECT_FALSE(dir_.Exists("AUSGABE/EINHEIT.TXT"));
}

}  // namespace
}  // namespace tellario
