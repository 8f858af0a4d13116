// The file functions: which file each entry works on, its questions and
// notices, and where the outside editor runs.
#include "extras/file_functions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "base/config.h"
#include "base/fileutil.h"
#include "platform/writer_lock.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

using testing::ConsoleTest;
using testing::TempProgramDir;

// The configuration is global and outlives a single test, so the fixture resets it along with the
// paths; otherwise an editor set in one test would still be set in the next.
class FileFunctionsTest : public ConsoleTest {
 protected:
  FileFunctionsTest() {
    InitialisePaths(dir_.Path());
    Config() = ProgramConfig{};
  }
  // Chooses entry n (from 1) of the menu.
  void Entry(int n) {
    // The keys are only queued here and are read once ShowFileFunctions runs. The count starts
    // from the first entry, so Entry(3) is Down, Down, Enter.
    for (int i = 1; i < n; ++i) Keys({"Down"});
    Keys({"Enter"});
  }
  TempProgramDir dir_;
};

// The same file goes through both answers: "n" must leave it in place for the second run, where
// "j" removes it.
TEST_F(FileFunctionsTest, DeleteAsksFirst) {
  dir_.Write("WEG.TXT", "x");
  Entry(2);
  Type("WEG.TXT");
  Keys({"Enter", "n"});
  ShowFileFunctions();
  EXPECT_TRUE(dir_.Exists("WEG.TXT"));
  EXPECT_NE(RowAtLastKey(20).find("Datei WEG.TXT wirklich löschen (J/N)?"), std::string::npos);
  Entry(2);
  Type("WEG.TXT");
  Keys({"Enter", "j"});
  ShowFileFunctions();
  EXPECT_FALSE(dir_.Exists("WEG.TXT"));
  EXPECT_FALSE(FileExists("TEMP.$$$"));
}

// The writer lock while it is held, and the work files a next start needs
// (a save's note) or removes, are no files to delete.
TEST_F(FileFunctionsTest, DeleteRefusesTheFilesTheProgramHolds) {
  // The lock must stay in this variable for the whole test, as it is held no longer than the
  // object lives.
  const std::optional<WriterLock> lock = TryLockWriter(Paths().DataDir);
  ASSERT_TRUE(lock);
  dir_.Write("DATEN/SPEICHER.$$$", "x");
  dir_.Write("DATEN/REZEPTE.IND.tmp$", "x");
  dir_.Write("TEMP2.$$$", "x");
  // The lock file appears in two spellings. FileExists finds the lower-case one too, so the
  // refusal has to ignore case just as the file lookup does.
  for (const char* name :
       {"DATEN/TELLARIO.LCK", "DATEN/tellario.lck", "DATEN/SPEICHER.$$$", "DATEN/REZEPTE.IND.tmp$", "TEMP2.$$$"}) {
    Entry(2);
    Type(name);
    Keys({"Enter", "Esc"});
    ShowFileFunctions();
    EXPECT_TRUE(ShownAtLastKey("ist in Gebrauch und wird nicht gelöscht !")) << name;
    EXPECT_TRUE(FileExists(name)) << name;
    EXPECT_FALSE(console_.KeysLeft()) << name;
  }
}

TEST_F(FileFunctionsTest, MissingFileGivesTheNoticeUntilEsc) {
  for (const int entry : {1, 2, 5}) {
    Entry(entry);
    Type("FEHLT.TXT");
    // The "x" must be swallowed without closing the notice. If it did close it, Esc would be left
    // over or go to the wrong place.
    Keys({"Enter", "x", "Esc"});
    ShowFileFunctions();
    EXPECT_NE(RowAtLastKey(21).find("Datei nicht gefunden !  Drücke <ESC>"), std::string::npos) << entry;
    EXPECT_FALSE(console_.KeysLeft()) << entry;
  }
}

TEST_F(FileFunctionsTest, ShowsTheChosenFile) {
  dir_.Write("ZEIG.TXT", "Erste Zeile\r\nZweite Zeile\r\n");
  Entry(1);
  Type("ZEIG.TXT");
  Keys({"Enter", "Esc"});
  ShowFileFunctions();
  // The blank after the text is compared as well, which shows that the line's CR LF is not drawn
  // as characters.
  EXPECT_EQ(RowAtLastKey(2).substr(0, 12), "Erste Zeile ");
  EXPECT_EQ(RowAtLastKey(3).substr(0, 13), "Zweite Zeile ");
}

TEST_F(FileFunctionsTest, OutsideEditorRunsInItsDirectoryOnlyForANewText) {
  ::setenv("COMSPEC", "/bin/sh", 1);
  // The path is absolute because the script runs in two different directories and both runs must
  // append to one log.
  const std::string log = dir_.Path() + "/WO.TXT";
  dir_.Write("TOOLS/editor.sh", "#!/bin/sh\npwd >> '" + log + "'\necho \"$#\" >> '" + log + "'\n");
  ::chmod((dir_.Path() + "/TOOLS/editor.sh").c_str(), 0755);
  Config().ExternalEditor = dir_.Path() + "/TOOLS/editor.sh";
  Entry(3);
  ShowFileFunctions();
  Entry(4);
  ShowFileFunctions();
  // Entry 3 runs the editor in its own directory and entry 4 in the program's. The 0 after each is
  // the number of arguments passed.
  EXPECT_EQ(dir_.Read("WO.TXT"), dir_.Path() + "/TOOLS\n0\n" + dir_.Path() + "\n0\n");
  EXPECT_EQ(CurrentDirectory(), dir_.Path());
  ::unsetenv("COMSPEC");
}

TEST_F(FileFunctionsTest, ShoppingListIsOfferedFromAusgabe) {
  dir_.Write("AUSGABE/EINKAUF.LST", "500 g Mehl\r\n");
  Keys({"Enter", "End"});  // the proposed EINKAUF.LST is loaded
  Type(" (Vollkorn)");
  Keys({"F10"});
  Type("AUSGABE/EINKAUF.LST");
  Keys({"Enter"});
  EditShoppingList();
  // The added words stand before the line end, which is still CR LF after loading and saving.
  EXPECT_EQ(dir_.Read("AUSGABE/EINKAUF.LST"), "500 g Mehl (Vollkorn)\r\n");
  EXPECT_FALSE(console_.KeysLeft());
}

}  // namespace
}  // namespace tellario
