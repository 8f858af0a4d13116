/*
 * Runs the database manager with scripted keys and checks its notices, the list file, the three
 * files of each database and the current database. Keys are queued first; then ManageDatabases
 * either returns because the script closed it, or throws when it wants a key the script lacks. The
 * throwing case leaves a notice on the screen where it can be read. Every test starts with an
 * empty program directory and REZEPTE as the current database, and runs within one test share
 * both.
 */
#include "databases/databases_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/config.h"
#include "platform/scripted_console.h"
#include "store/recipe_base.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

using testing::Cp;
using testing::TempProgramDir;

class ManageDatabasesTest : public testing::ConsoleTest {
 protected:
  ManageDatabasesTest() { InitialisePaths(dir_.Path()); }
  // Appending to a database that has no files yet creates them, so this also serves to set up a
  // complete database.
  void AddRecipe(const std::string& database, const std::string& title) {
    Recipe r;
    r.Title = title;
    AppendRecipe(DatabaseFiles(Paths().DataDir, database), r);
  }
  // All three files must be there for a complete database. Its negation would also accept a
  // half-deleted one, so checks that a database is gone use HasAnyFile instead.
  bool HasFiles(const std::string& name) const {
    return dir_.Exists("DATEN/" + name + ".IND") && dir_.Exists("DATEN/" + name + ".DAT") &&
           dir_.Exists("DATEN/" + name + ".ZUT");
  }
  bool HasAnyFile(const std::string& name) const {
    return dir_.Exists("DATEN/" + name + ".IND") || dir_.Exists("DATEN/" + name + ".DAT") ||
           dir_.Exists("DATEN/" + name + ".ZUT");
  }
  std::string List() const { return dir_.Read("DATEN/DB-IDX.DAT"); }
  // The current database's name and paths agree.
  void ExpectCurrent(const std::string& name) const {
    EXPECT_EQ(Paths().CurrentDatabase, name);
    EXPECT_EQ(Paths().IndexFile, Paths().DataDir + name + ".IND");
    EXPECT_EQ(Paths().RecipeTextFile, Paths().DataDir + name + ".DAT");
    EXPECT_EQ(Paths().IngredientFile, Paths().DataDir + name + ".ZUT");
  }
  // The exception is how a test stops the dialog at a notice. The next call of ManageDatabases
  // starts again from its main list, so each script begins there.
  void RunUntilWaiting() { EXPECT_THROW(ManageDatabases(), ScriptExhausted); }
  // Only queues the keys for a new database: F4 opens the form, Enter moves on to the information,
  // F10 confirms. Nothing happens until the dialog is run.
  void Create(const std::string& name, const std::string& information) {
    Keys({"F4"});
    Type(name);
    Keys({"Enter"});
    Type(information);
    Keys({"F10"});
  }
  TempProgramDir dir_;
};

TEST_F(ManageDatabasesTest, CreateWithoutAListMakesAnEmptyDatabaseCurrent) {
  Create("menu", "Menüs");
  Keys({"Esc"});
  ManageDatabases();
  // A list line is the information, a tilde and the name. The name was typed as menu and is stored
  // in capitals.
  EXPECT_EQ(List(), Cp("Menüs~MENU\r\n"));
  EXPECT_TRUE(HasFiles("MENU"));
  EXPECT_EQ(RecipeCount(Paths().IndexFile), 0);
  ExpectCurrent("MENU");
  EXPECT_FALSE(dir_.Exists("TEMP.$$$"));
  EXPECT_FALSE(dir_.Exists("TEMP2.$$$"));
  EXPECT_FALSE(console_.KeysLeft());
}

// A list that cannot be written (here its work file's name is taken by a
// directory, as a full disk would refuse it) leaves no half-made database.
TEST_F(ManageDatabasesTest, CreateThatCannotWriteTheListIsUndone) {
  std::filesystem::create_directory(dir_.Path() + "/DATEN/DB-IDX.$$$");
  Create("voll", "Voll");
  Keys({"Enter"});
  RunUntilWaiting();
  // The row is taken as it was when the last key was read, because Enter answers the notice and
  // the screen may have changed since.
  EXPECT_NE(RowAtLastKey(6).find("Datenbank konnte nicht angelegt werden !"), std::string::npos);
  // The database files must be gone again, and the previous database must be current, as if
  // nothing had been created.
  EXPECT_FALSE(HasAnyFile("VOLL"));
  EXPECT_FALSE(dir_.Exists("DATEN/DB-IDX.DAT"));
  ExpectCurrent("REZEPTE");
}

TEST_F(ManageDatabasesTest, ListFileThatCannotBeWrittenIsReported) {
  // A directory bearing the work file's name makes writing fail without any need for a full disk.
  std::filesystem::create_directory(dir_.Path() + "/TEMP.$$$");
  Keys({"Esc"});
  ManageDatabases();
  EXPECT_NE(RowAtLastKey(22).find("TEMP.$$$ kann nicht geschrieben werden ! <ESC>"), std::string::npos);
  EXPECT_FALSE(console_.KeysLeft());
}

TEST_F(ManageDatabasesTest, FormChecksNamesAndInformation) {
  struct Case {
    const char* name;
    const char* information;
    const char* notice;
  };
  // Dots, path parts and spaces are refused in a name. So is DB-IDX, under whose name the database
  // list itself is kept.
  const Case cases[] = {
      {"", "Info", "Bitte geben Sie einen Dateinamen ein !"},
      {"MENU", "", "Bitte geben Sie unter Information etwas ein !"},
      {"A.B", "Info", "Ungültiger Dateiname !"},
      {"../X", "Info", "Ungültiger Dateiname !"},
      {"A B", "Info", "Ungültiger Dateiname !"},
      {"DB-IDX", "Info", "Ungültiger Dateiname !"},
  };
  for (const Case& c : cases) {
    // Each case runs twice. The first run stops at the notice so that its text can be read, the
    // second answers it and leaves the form and the dialog in the ordinary way.
    Create(c.name, c.information);
    RunUntilWaiting();
    EXPECT_TRUE(ScreenContains(c.notice)) << c.name;
    Create(c.name, c.information);
    Keys({"Enter"});  // the notice; the keyboard is emptied and the form stays until Esc
    // Without this pause the two Esc would already be waiting when the keyboard is emptied, and
    // would be lost with it.
    Idle(1);
    Keys({"Esc", "Esc"});
    ManageDatabases();
    EXPECT_FALSE(console_.KeysLeft());
  }
  EXPECT_FALSE(dir_.Exists("DATEN/DB-IDX.DAT"));
  // These two files would show that a refused name had still reached the file system, the second
  // one outside DATEN.
  EXPECT_FALSE(dir_.Exists("DATEN/A.B.IND"));
  EXPECT_FALSE(dir_.Exists("X.IND"));
  ExpectCurrent("REZEPTE");

  // Typed in small letters, the name still counts as the standard database.
  Create("rezepte", "Noch einmal");
  RunUntilWaiting();
  EXPECT_TRUE(ScreenContains("Datenbank REZEPTE = Standart-Datenbank ! Bitte nicht 2 mal anlegen !"));
  EXPECT_FALSE(dir_.Exists("DATEN/DB-IDX.DAT"));
}

TEST_F(ManageDatabasesTest, OverwritingAnExistingDatabaseAsksTwice) {
  Create("MENU", "Menüs");
  Keys({"Esc"});
  ManageDatabases();
  AddRecipe("MENU", "Suppe");
  // Creating MENU made it current. Switching back lets the declined overwrite below show that the
  // current database did not change.
  SetCurrentDatabase("REZEPTE");

  Create("MENU", "Anders");
  // The first question is answered with yes and the second with no; both need a yes before the
  // recipe in MENU is lost.
  Keys({"J", "N", "Esc"});
  ManageDatabases();
  EXPECT_EQ(RecipeCount("DATEN/MENU.IND"), 1);
  ExpectCurrent("REZEPTE");  // a declined overwrite keeps the previous database

  Create("MENU", "Anders");
  Keys({"J", "J", "Esc"});
  ManageDatabases();
  EXPECT_EQ(RecipeCount("DATEN/MENU.IND"), 0);
  EXPECT_EQ(List(), Cp("Menüs~MENU\r\nAnders~MENU\r\n"));
  ExpectCurrent("MENU");
}

// A list line written by hand in lower case names the database's files whatever their case.
TEST_F(ManageDatabasesTest, LowerCaseNameInTheListFindsItsFiles) {
  for (const char* ext : {"ind", "dat", "zut"}) dir_.Write(std::string("DATEN/klein.") + ext, "");
  dir_.Write("DATEN/DB-IDX.DAT", "Klein~klein\r\n");
  // The standard database is the first row although the list file does not name it, so one Down
  // reaches the first line of the file.
  Keys({"Down", "Enter"});
  ManageDatabases();
  ExpectCurrent("KLEIN");
  EXPECT_TRUE(RecipeFilesExist(CurrentRecipeFiles()));
  EXPECT_FALSE(ScreenContains("nicht gefunden"));
}

TEST_F(ManageDatabasesTest, ChoosingChecksTheFiles) {
  AddRecipe("REZEPTE", "Haupt");
  AddRecipe("MENU", "Suppe");
  AddRecipe("HALB", "Halb");
  dir_.Write("DATEN/DB-IDX.DAT", Cp("Menüs~MENU\r\nHalb~HALB\r\nKaputt~../../X\r\n"));
  // HALB now lacks one of its three files and must not be accepted as a database.
  std::remove((Paths().DataDir + "HALB.ZUT").c_str());

  Keys({"Down", "Enter"});
  ManageDatabases();
  ExpectCurrent("MENU");
  // This run stops at the notice to read it; the next one repeats the choice with one more Enter
  // to answer it.
  Keys({"Down", "Down", "Enter"});
  RunUntilWaiting();
  EXPECT_TRUE(ScreenContains("Datenbank nicht gefunden bzw. nicht komplett !"));
  Keys({"Down", "Down", "Enter", "Enter"});
  ManageDatabases();
  // MENU was current before the failed choice. The result is the standard database, not a return
  // to MENU.
  ExpectCurrent("REZEPTE");
  // End goes to the last row, whose name is a path. It is treated like a database with missing
  // files.
  Keys({"End", "Enter", "Enter"});  // a name that is no file name
  ManageDatabases();
  ExpectCurrent("REZEPTE");
  Keys({"Enter"});
  ManageDatabases();
  ExpectCurrent("REZEPTE");
  EXPECT_FALSE(console_.KeysLeft());
}

TEST_F(ManageDatabasesTest, StandardDatabaseMissing) {
  // Nothing has created the REZEPTE files in this directory, so even the standard database is
  // checked when chosen.
  Keys({"Enter"});
  RunUntilWaiting();
  EXPECT_TRUE(ScreenContains("Datenbank nicht gefunden bzw. nicht komplett !"));
  ExpectCurrent("REZEPTE");
}

TEST_F(ManageDatabasesTest, RenameTheCurrentDatabase) {
  Keys({"F6"});
  RunUntilWaiting();
  EXPECT_TRUE(ScreenContains(" Keine Datenbank zum umbenennen vorhanden.  <TASTE>"));

  AddRecipe("MENU", "Suppe");
  dir_.Write("DATEN/DB-IDX.DAT", Cp("Menüs~MENU\r\n"));
  SetCurrentDatabase("MENU");
  // The standard database is not offered here, so Enter takes MENU at once. The form opens with
  // the old values, and Ctrl+Y clears a field before new text is typed.
  Keys({"F6", "Enter", "Ctrl+Y"});
  Type("essen");
  Keys({"Enter", "Ctrl+Y"});
  Type("Essen");
  Keys({"F10"});
  RunUntilWaiting();
  EXPECT_TRUE(ScreenContains(" OK. Datenbank umbenannt ! <TASTE>"));
  // Renaming has to move the three files, the list line and the current paths together; otherwise
  // the open database would point at files that are gone.
  EXPECT_TRUE(HasFiles("ESSEN"));
  EXPECT_FALSE(HasAnyFile("MENU"));
  EXPECT_EQ(List(), "Essen~ESSEN\r\n");
  ExpectCurrent("ESSEN");
  EXPECT_EQ(RecipeCount(Paths().IndexFile), 1);
}

TEST_F(ManageDatabasesTest, RenameRefusals) {
  AddRecipe("MENU", "Suppe");
  AddRecipe("TORTEN", "Torte");
  const std::string list = Cp("Menüs~MENU\r\nTorten~TORTEN\r\n");
  dir_.Write("DATEN/DB-IDX.DAT", list);
  struct Case {
    const char* name;
    const char* notice;
  };
  const Case cases[] = {
      {"", "Bitte geben Sie einen Dateinamen ein !"},
      {"A.B", "Ungültiger Dateiname !"},
  };
  // The script ends on F10, so each run stops at its notice and leaves MENU as it was for the next
  // case.
  for (const Case& c : cases) {
    Keys({"F6", "Enter", "Ctrl+Y"});
    Type(c.name);
    Keys({"F10"});
    RunUntilWaiting();
    EXPECT_TRUE(ScreenContains(c.notice)) << c.name;
  }
  Keys({"F6", "Enter", "Ctrl+Y"});
  Type("REZEPTE");
  Keys({"F10"});
  RunUntilWaiting();
  EXPECT_TRUE(ScreenContains("Datenbank REZEPTE = Standard-Datenbank ! Bitte nicht 2 mal verwenden !"));
  // Another database's name: its files are not touched and the list stays.
  Keys({"F6", "Enter", "Ctrl+Y"});
  Type("TORTEN");
  Keys({"F10"});
  RunUntilWaiting();
  EXPECT_TRUE(ScreenContains(" Datenbank konnte nicht ordnungsgemäß umbenannt werden ! <ESC>"));
  EXPECT_EQ(List(), list);
  EXPECT_EQ(RecipeCount("DATEN/MENU.IND"), 1);
  // The title starts at the first byte of a record, so these five bytes show that the index of
  // TORTEN was not overwritten by that of MENU.
  EXPECT_EQ(ReadRecordPiece("DATEN/TORTEN.IND", 1, 0, 5), "Torte");
  ExpectCurrent("REZEPTE");
}

TEST_F(ManageDatabasesTest, DeleteAsksWithTheShortenedInformation) {
  Keys({"F8"});
  RunUntilWaiting();
  EXPECT_TRUE(ScreenContains(" Keine Datenbank zum löschen vorhanden.  <TASTE>"));

  AddRecipe("MENU", "Suppe");
  AddRecipe("TORTEN", "Torte");
  // MENU is the second line, so that removing the wrong one would be noticed. Its information of
  // 30 characters is asked about as 21 characters and three dots.
  dir_.Write("DATEN/DB-IDX.DAT", "Torten~TORTEN\r\n" + std::string(30, 'x') + "~MENU\r\n");
  SetCurrentDatabase("MENU");
  Keys({"F8", "Down", "Enter"});
  RunUntilWaiting();
  EXPECT_TRUE(ScreenContains(" Datenbank \"" + std::string(21, 'x') + "...\" wirklich löschen ? (J/N)?"));
  // The same choice is made again but answered with N, which must leave all three files in place.
  Keys({"F8", "Down", "Enter", "N", "Esc"});
  ManageDatabases();
  EXPECT_TRUE(HasFiles("MENU"));
  Keys({"F8", "Down", "Enter", "J"});
  RunUntilWaiting();
  EXPECT_TRUE(ScreenContains(" OK. Datenbank gelöscht !  <TASTE>"));
  EXPECT_FALSE(HasAnyFile("MENU"));
  EXPECT_TRUE(HasFiles("TORTEN"));
  EXPECT_EQ(List(), "Torten~TORTEN\r\n");
  ExpectCurrent("MENU");  // deleting the current database leaves it current
}

}  // namespace
}  // namespace tellario
