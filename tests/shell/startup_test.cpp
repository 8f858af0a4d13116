/*
 * Checks what StartUp does before the main screen appears: it clears away leftover work files,
 * makes missing files and folders, sets the paths and prepares the screen, or ends the program
 * with a notice. A test prepares dir_, queues the keys a notice will need, calls StartUp and
 * inspects files, global state or the screen shown last. TELLARIO.MNU is written beforehand where
 * no notice is wanted, because StartUp otherwise makes it and waits for a key. The last test fixes
 * an order: the check for another running program comes before any clean-up.
 */
#include "shell/startup.h"

#include <filesystem>

#include "base/config.h"
#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/writer_lock.h"
#include "shell/main_menu.h"
#include "tests/support/testkit.h"
#include "ui/screen.h"

namespace tellario {
namespace {

using testing::ConsoleTest;
using testing::TempProgramDir;

class StartUpTest : public ConsoleTest {
 protected:
  // Columns from..to of a row as the console showed it last (while waiting for a key).
  std::string ShownRow(int row, int from, int to) const {
    std::string bytes;
    // Rows and columns count from 1, and a cell takes two bytes with the character first. On 80
    // columns, row 21, column 5 is byte (20 * 80 + 4) * 2 = 3208. The characters are code page 437
    // and become UTF-8 to match the literals.
    for (int c = from; c <= to; ++c)
      bytes.push_back(static_cast<char>(console_.Shown()[((row - 1) * kScreenColumns + c - 1) * 2]));
    return Cp437ToUtf8(bytes);
  }

  TempProgramDir dir_;
};

TEST_F(StartUpTest, RemovesTheWorkFilesAKilledRunLeft) {
  dir_.Write("_TEMPIND.$$$", std::string(218, 'x'));
  dir_.Write("DATEN/_TEMPIND.$$$", "bleibt");
  // Work files of writes a kill cut short (the sort's index, the configuration).
  dir_.Write("DATEN/REZEPTE.IND.tmp$", std::string(218, 'y'));
  dir_.Write("TELLARIO.CFG.tmp$", "halb");
  // Every other work file a killed run may leave.
  const char* const leftovers[] = {"KATBEARB.$$$",      "ARJTEMP.$00",           "ZOOM.$$$",
                                   "DATEN/CRC.DAT",     "DATEN/BACKUP.$$$",      "DATEN/RESTORE.$$$/REZEPTE.IND",
                                   "DATEN/REZEPTE.IN$", "AUSGABE/LISTE.TXT.tmp$"};
  for (const char* name : leftovers) dir_.Write(name, "halb");
  dir_.Write("TELLARIO.MNU", "DOS aufrufen;;;;N\r\n");
  StartUp(dir_.Path());
  EXPECT_FALSE(dir_.Exists("_TEMPIND.$$$"));
  EXPECT_TRUE(dir_.Exists("DATEN/_TEMPIND.$$$")) << "only the program directory's own";
  EXPECT_FALSE(dir_.Exists("DATEN/REZEPTE.IND.tmp$"));
  EXPECT_FALSE(dir_.Exists("TELLARIO.CFG.tmp$"));
  for (const char* name : leftovers) EXPECT_FALSE(dir_.Exists(name)) << name;
  // The folder itself has to go, not just the file inside it.
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() + "/DATEN/RESTORE.$$$"));
}

TEST_F(StartUpTest, AFirstStartMakesItsFilesAndFolders) {
  Keys({"Enter"});  // the notice of the launcher menu made anew
  StartUp(dir_.Path());
  EXPECT_FALSE(console_.KeysLeft());
  EXPECT_TRUE(dir_.Exists("TELLARIO.CFG"));
  EXPECT_TRUE(dir_.Exists("TELLARIO.MNU"));
  EXPECT_TRUE(std::filesystem::is_directory(dir_.Path() + "/AUSGABE"));
  // remove() deletes a folder only while it is empty and throws otherwise, so this also relies on
  // the first start leaving nothing in AUSGABE.
  std::filesystem::remove(dir_.Path() + "/AUSGABE");
  // No key is queued for this second start, so a notice would find the script empty.
  StartUp(dir_.Path());
  EXPECT_TRUE(std::filesystem::is_directory(dir_.Path() + "/AUSGABE")) << "made anew when missing";
  EXPECT_FALSE(console_.KeysLeft()) << "the launcher menu is there now: no notice";
}

TEST_F(StartUpTest, PathsAreThoseOfTheProgramDirectory) {
  dir_.Write("TELLARIO.MNU", "DOS aufrufen;;;;N\r\n");
  StartUp(dir_.Path());
  EXPECT_EQ(Paths().ProgramDir, dir_.Path());
  EXPECT_EQ(Paths().IndexFile, dir_.Path() + "/DATEN/REZEPTE.IND");
  EXPECT_EQ(Paths().ActiveUnitTable, dir_.Path() + "/DATEN/TL.MAS");
}

// The main screen is drawn over a cleared screen with the cursor off, from
// the menus and info lines start-up fills.
TEST_F(StartUpTest, TheMainScreenIsReadyToDraw) {
  dir_.Write("TELLARIO.MNU", "DOS aufrufen;;;;N\r\n");
  StartUp(dir_.Path());
  EXPECT_EQ(ScreenStackDepth(), 1) << "the cleared screen is the first entry";
  EXPECT_FALSE(CursorVisible());
  EXPECT_EQ(CurrentTextColour(), colour::kWhite);
  EXPECT_EQ(CurrentBackground(), colour::kBlack);
  Config().TipsAtStart = " ";
  DrawMainScreen();
  EXPECT_EQ(Row(1, 1, 52), "  Datei  Rezept  Markierte  Organisation  Sonstiges ");
  EXPECT_EQ(Row(12, 26, 54), "      Tellario - Version 1.4 ");
}

TEST_F(StartUpTest, MealMasterUnitsChooseTheirTableFromTheStart) {
  std::string cfg;
  // Lines are empty except 5, the Meal-Master switch, and 6, the minutes. The parentheses matter:
  // the text is chosen first, then the line end is added to it.
  for (int n = 1; n <= 35; ++n) cfg += (n == 5 ? "X" : n == 6 ? "5" : "") + std::string("\r\n");
  dir_.Write("TELLARIO.CFG", cfg);
  dir_.Write("TELLARIO.MNU", "DOS aufrufen;;;;N\r\n");
  // The table's name depends on the switch, so the configuration must be loaded before the paths
  // are formed.
  StartUp(dir_.Path());
  EXPECT_EQ(Paths().ActiveUnitTable, dir_.Path() + "/DATEN/MM.MAS");
}

TEST_F(StartUpTest, AnotherDirectoryShowsTheNoticeAndEndsAfterEsc) {
  // Made after dir_, so StartUp is given a program directory that differs from the current one.
  TempProgramDir elsewhere;  // the current directory now
  Keys({"Enter", "x", "Esc"});
  try {
    StartUp(dir_.Path());
    // Reached only if StartUp returns normally; FAIL records that and leaves the test.
    FAIL() << "the program must end";
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.ExitCode, 0);
  }
  EXPECT_FALSE(console_.KeysLeft()) << "only Esc closes the notice";
  EXPECT_FALSE(elsewhere.Exists("TELLARIO.CFG"));
  EXPECT_EQ(ShownRow(20, 1, 4), " ┌──");
  EXPECT_NE(ShownRow(20, 1, 80).find("─Fehler─"), std::string::npos);
  const std::string notice = "Starten Sie Tellario aus dem Verzeichnis wo " + ExecutableName() + " liegt !  <ESC>";
  EXPECT_EQ(ShownRow(21, 1, 4), " │  ");
  // The text starts in column 5, so it ends in column 4 plus its length. size() counts bytes,
  // which equal columns only while the notice is plain ASCII.
  EXPECT_EQ(ShownRow(21, 5, 4 + static_cast<int>(notice.size())), notice) << "the real file's name";
  EXPECT_EQ(ShownRow(1, 1, 80), std::string(80, ' ')) << "over a cleared screen";
  EXPECT_EQ(ShownRow(19, 1, 80), std::string(80, ' '));
}

TEST_F(StartUpTest, ADirectoryOpenElsewhereShowsTheNoticeAndTouchesNoFile) {
  // Kept in a variable so that the lock is still held when StartUp tries to take it.
  const auto other = TryLockWriter(dir_.Path() + "/DATEN");  // the program that runs there
  ASSERT_TRUE(other);
  dir_.Write("_TEMPIND.$$$", "der andere");
  dir_.Write("DATEN/REZEPTE.IND.tmp$", "schreibt noch");
  Keys({"Enter", "Esc"});
  try {
    StartUp(dir_.Path());
    FAIL() << "the program must end";
  } catch (const ProgramEnded& end) {
    // Not 0 as after the notice about the wrong directory, so the two endings can be told apart by
    // the exit code.
    EXPECT_EQ(end.ExitCode, 1);
  }
  EXPECT_FALSE(console_.KeysLeft()) << "only Esc closes the notice";
  EXPECT_NE(ShownRow(21, 1, 80).find("Tellario ist in diesem Verzeichnis bereits geöffnet !  <ESC>"),
            std::string::npos);
  // An ordinary start deletes files of these names, as the first test shows. That they survive
  // proves the lock is tried before the clean-up.
  EXPECT_TRUE(dir_.Exists("_TEMPIND.$$$")) << "the other program's work files stay";
  EXPECT_TRUE(dir_.Exists("DATEN/REZEPTE.IND.tmp$"));
  EXPECT_FALSE(dir_.Exists("TELLARIO.CFG"));
  EXPECT_FALSE(dir_.Exists("TELLARIO.MNU"));
}

}  // namespace
}  // namespace tellario
