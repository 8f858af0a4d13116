// The launcher menu: its field split, the default menu, the start of an entry.
#include "extras/launcher.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

using testing::ConsoleTest;
using testing::TempProgramDir;

TEST(ParseLauncherLine, SplitsTheFiveFields) {
  struct Case {
    std::string_view line;
    LauncherEntry expected;
  };
  // Blanks around the directory, program and wait fields are trimmed, while the title keeps its
  // own. Case is left alone, so a "j" stays small.
  const Case cases[] = {
      {"DOS aufrufen;;;;N", {"DOS aufrufen", "", "", "", "N"}},
      {"Editor; /opt/tools ; vi ;README.TXT; J ", {"Editor", "/opt/tools", "vi", "README.TXT", "J"}},
      {"Format;;FORMAT.COM;A:;J", {"Format", "", "FORMAT.COM", "A:", "J"}},
      {"Klein;;ls;;j", {"Klein", "", "ls", "", "j"}},
      // Fields are taken up to a ";": a short line leaves its last text as the wait field,
      // a sixth field becomes the wait field and the fifth is dropped.
      {"Kurz;;ls", {"Kurz", "", "", "", "ls"}},
      {"Nur Titel", {"Nur Titel", "", "", "", ""}},
      {"Mehr;a;b;c;J;x", {"Mehr", "a", "b", "c", "x"}},
      {" Titel mit Blank ;;echo;a b c;N", {" Titel mit Blank ", "", "echo", "a b c", "N"}},
  };
  // Each field is compared by itself and the line is printed with it, so a failure names both the
  // field and the case.
  for (const Case& c : cases) {
    const LauncherEntry e = ParseLauncherLine(c.line);
    EXPECT_EQ(e.Title, c.expected.Title) << c.line;
    EXPECT_EQ(e.Directory, c.expected.Directory) << c.line;
    EXPECT_EQ(e.Program, c.expected.Program) << c.line;
    EXPECT_EQ(e.Parameters, c.expected.Parameters) << c.line;
    EXPECT_EQ(e.Wait, c.expected.Wait) << c.line;
  }
}

// The menu text is read back with the same parser the launcher lines use, so the check sees the
// programs as fields and not as loose text.
TEST(DefaultLauncherMenu, NeverFormatsOrDeletes) {
  for (const bool fileManager : {false, true}) {
    const std::string menu = DefaultLauncherMenu(fileManager);
    EXPECT_TRUE(menu.starts_with("DOS aufrufen;;;;N\r\n"));
    // Comparing two truth values covers both directions: the entry must be there with the file
    // manager and must be absent without it.
    EXPECT_EQ(menu.find("Midnight Commander;;mc;;N\r\n") != std::string::npos, fileManager);
    for (const std::string& line : SplitTextLines(menu)) {
      const LauncherEntry e = ParseLauncherLine(line);
      // The whole Program field is compared, so a word that merely contains "rm" or "del" does not
      // count.
      for (const char* bad : {"FORMAT", "format", "mkfs", "rm", "del"}) EXPECT_NE(e.Program, bad) << line;
    }
  }
}

class LauncherTest : public ConsoleTest {
 protected:
  LauncherTest() { InitialisePaths(dir_.Path()); }
  TempProgramDir dir_;
};

TEST_F(LauncherTest, MakesTheMissingMenuAfterTheNotice) {
  // One key is enough for the whole test. The second EnsureLauncherMenu finds the menu and must
  // not ask for a key, as none is left in the script.
  Keys({"x"});
  EnsureLauncherMenu();
  EXPECT_TRUE(RowAtLastKey(21).find("Schnellstart-Menü nicht gefunden. Default-Menü wird angelegt <TASTE>.") !=
              std::string::npos);
  EXPECT_TRUE(dir_.Read("TELLARIO.MNU").starts_with("DOS aufrufen;;;;N\r\n"));
  dir_.Write("TELLARIO.MNU", "Eigenes;;ls;;N\r\n");
  EnsureLauncherMenu();  // an existing menu is kept, no notice
  EXPECT_EQ(dir_.Read("TELLARIO.MNU"), "Eigenes;;ls;;N\r\n");
}

TEST_F(LauncherTest, MissingMenuWhenCalledGivesTheNotice) {
  // The "x" comes first to show that the notice ignores it, unlike the one for the default menu,
  // which any key may close.
  Keys({"x", "Esc"});
  ShowLauncher();
  EXPECT_FALSE(console_.KeysLeft()) << "only Esc closes the notice";
  EXPECT_TRUE(RowAtLastKey(21).find("Datei \"TELLARIO.MNU\" nicht gefunden ! <ESC>") != std::string::npos);
}

TEST_F(LauncherTest, RunsTheEntryInItsDirectoryAndComesBack) {
  ::setenv("COMSPEC", "/bin/sh", 1);
  dir_.Write("WORK/KEEP", "");
  // The ";" after HIER.TXT separates fields and is not passed to the shell: the program is "pwd >
  // HIER.TXT" and echo its parameter. The relative file name therefore lands in the entry's
  // directory, where the test looks for it.
  dir_.Write("TELLARIO.MNU",
             "Erster;;echo;eins > ../ERSTER.TXT;N\r\n"
             "Zweiter;WORK;pwd > HIER.TXT; echo;N\r\n"
             "Dritter;FEHLT;touch;../DRITTER.TXT;N\r\n");
  Keys({"Down", "Enter"});
  ShowLauncher();
  // The path written by pwd shows that the directory was entered before the command ran. The next
  // check shows that the program itself is back where it started.
  EXPECT_EQ(dir_.Read("WORK/HIER.TXT"), dir_.Path() + "/WORK\n");
  EXPECT_EQ(CurrentDirectory(), dir_.Path());
  EXPECT_TRUE(ScreenContains("Wählen Sie das zu startende Programm..."));
  // End goes to the last entry, whose directory does not exist.
  Keys({"End", "Enter"});
  ShowLauncher();
  EXPECT_FALSE(dir_.Exists("DRITTER.TXT")) << "a directory that cannot be entered starts nothing";
  EXPECT_FALSE(FileExists("TEMP.$$$"));
  ::unsetenv("COMSPEC");
}

// An entry that waits leaves the child's output on view and draws the notice
// box over it: only the box's cells, the output around it stays.
TEST_F(LauncherTest, AWaitingEntryDrawsTheNoticeBoxOverTheOutput) {
  ::setenv("COMSPEC", "/bin/sh", 1);
  dir_.Write("TELLARIO.MNU", "Warten;;true;;J\r\n");
  // Enter starts the entry and "x" answers the notice, so the screen kept at the last key is the
  // one with the box on it.
  Keys({"Enter", "x"});
  ShowLauncher();
  ::unsetenv("COMSPEC");
  EXPECT_FALSE(console_.KeysLeft());
  // The box covers columns 64 to 77 and rows 22 to 24, which is 14 by 3 cells. The last check
  // counts with these numbers.
  EXPECT_EQ(RowAtLastKey(22, 64, 77), "┌──Hinweis───┐");
  EXPECT_EQ(RowAtLastKey(23, 64, 77), "│  <TASTE>   │");
  EXPECT_EQ(RowAtLastKey(24, 64, 77), "└────────────┘");
  const std::uint8_t* shown = console_.ShownAtLastKey();
  int output = 0;
  // A cell takes two bytes, the character and then its attribute, so steps of 2 look at the
  // characters alone.
  for (int i = 0; i < kScreenBytes; i += 2) output += shown[i] == ScriptedConsole::kChildOutput ? 1 : 0;
  // 80 * 25 = 2000 cells less the 42 of the box leaves 1958.
  EXPECT_EQ(output, 80 * 25 - 14 * 3) << "every cell but the box's shows the output";
}

}  // namespace
}  // namespace tellario
