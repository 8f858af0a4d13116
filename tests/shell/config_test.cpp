/*
 * Checks how a session start reads the 35-line TELLARIO.CFG, how SaveConfig writes it back, and
 * which paths follow from the program directory. The file tests prepare a directory, run
 * InitialiseSession on it and compare the global Config() with the expected fields. Lines,
 * DefaultLines and DefaultsWith build the file contents, so the line number of a field is fixed
 * here as well. Config() and Paths() are shared by the tests, so a test either starts a session or
 * sets what it depends on itself.
 */
#include "base/config.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/startup.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

using testing::TempProgramDir;

// Ends each line with CR LF, the last one too, as in a saved file: {"a", ""} gives "a\r\n\r\n".
std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

std::vector<std::string> DefaultLines() {
  std::vector<std::string> l = {"", "LPT1", "#12", " ", " ", "5"};
  l.resize(32);
  l.insert(l.end(), {"X", "X", ""});
  return l;
}

// Runs the session start in the temporary program directory (the test
// binary plays the executable lying there).
void StartSession(const TempProgramDir& dir) { InitialiseSession(dir.Path()); }

TEST(ConfigTest, FirstStartWritesTheDefaultsFile) {
  TempProgramDir dir;
  // Removed first, so that the check below passes only if the start makes the folder.
  std::filesystem::remove(dir.Path() + "/AUSGABE");
  StartSession(dir);
  EXPECT_EQ(dir.Read("TELLARIO.CFG"), Lines(DefaultLines()));
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/AUSGABE"));
}

TEST(ConfigTest, EveryFieldRoundTripsByteForByte) {
  TempProgramDir dir;
  std::vector<std::string> lines;
  // Distinct text on each line exposes a field that is read from the wrong line.
  for (int n = 1; n <= 35; ++n) lines.push_back("Wert " + std::to_string(n));
  lines[3] = "X";
  lines[4] = "X";
  lines[5] = "-17";
  lines[32] = " ";
  lines[33] = "X";
  lines[0] = std::string(80, 'e');
  lines[1] = "/dev/lp0";
  lines[34] = testing::Cp("Käsespätzle");
  const std::string file = Lines(lines);
  dir.Write("TELLARIO.CFG", file);
  StartSession(dir);
  const ProgramConfig& c = Config();
  EXPECT_EQ(c.ExternalEditor, std::string(80, 'e'));
  EXPECT_EQ(c.PrinterPort, "/dev/lp0");
  EXPECT_EQ(c.PageFeed, "Wert 3");
  EXPECT_EQ(c.ScreenSaverMinutes, -17);
  EXPECT_EQ(c.IndexHeaderLines[0], "Wert 7");
  EXPECT_EQ(c.IndexFooterLines[2], "Wert 12");
  EXPECT_EQ(c.ImportOptions[9], "Wert 22");
  EXPECT_EQ(c.ExportOptions[0], "Wert 23");
  EXPECT_EQ(c.NoExitQuestion, " ");
  EXPECT_EQ(c.LexiconSearchTerm, testing::Cp("Käsespätzle"));
  EXPECT_EQ(Paths().ActiveUnitTable, dir.Path() + "/DATEN/MM.MAS");
  // Emptied first, so that the comparison proves SaveConfig writes all 35 lines from memory.
  dir.Write("TELLARIO.CFG", "");
  SaveConfig();
  EXPECT_EQ(dir.Read("TELLARIO.CFG"), file);
}

struct DamagedCase {
  const char* name;
  std::string file;
  std::string printerPort, pageFeed, noExitQuestion, tipsAtStart, lexicon;
  int screenSaverMinutes;
};

std::string DefaultsWith(int line, const std::string& text) {
  auto l = DefaultLines();
  l[static_cast<std::size_t>(line - 1)] = text;
  return Lines(l);
}

TEST(ConfigTest, DamagedFilesGiveSoundValues) {
  std::vector<std::string> earlier = DefaultLines();
  earlier.resize(32);
  std::vector<std::string> overlong = DefaultLines();
  overlong.insert(overlong.end(), {"zu viel", "noch mehr"});
  std::string lfOnly;
  for (const auto& l : DefaultLines()) lfOnly += l + "\n";
  const DamagedCase cases[] = {
      {"32 lines of an earlier version", Lines(earlier), "LPT1", "#12", "", "X", "", 5},
      {"line longer than its field", DefaultsWith(2, "LPT1-ABCDEFGHIJ"), "LPT1-ABCDE", "#12", "X", "X", "", 5},
      {"more than 35 lines", Lines(overlong), "LPT1", "#12", "X", "X", "", 5},
      {"line ends LF only", lfOnly, "LPT1", "#12", "X", "X", "", 5},
      {"word on line 6", DefaultsWith(6, "fünf"), "LPT1", "#12", "X", "X", "", 5},
      {"empty line 6", DefaultsWith(6, ""), "LPT1", "#12", "X", "X", "", 5},
      {"number with garbage on line 6", DefaultsWith(6, "7x"), "LPT1", "#12", "X", "X", "", 5},
      {"number beyond 16 bits on line 6", DefaultsWith(6, "40000"), "LPT1", "#12", "X", "X", "", 5},
      {"blanks around the number", DefaultsWith(6, " 12 "), "LPT1", "#12", "X", "X", "", 12},
      {"zero switches blanking off", DefaultsWith(6, "0"), "LPT1", "#12", "X", "X", "", 0},
      {"only three lines", "\r\nLPT2\r\n#27\r\n", "LPT2", "#27", "", "X", "", 5},
      {"empty file", "", "", "", "", "X", "", 5},
      {"no line end at all", "LPT3", "", "", "", "X", "", 5},
      {"binary garbage", std::string("\0\xff\r\r\n\x01\x02", 7) + std::string(5000, '\xe1'),
       "\x01\x02" + std::string(8, '\xe1'), "", "", "X", "", 5},
      {"DOS end-of-file mark", Lines(DefaultLines()).substr(0, 20) + "\x1a" + "rest", "LPT1", "#12", "", "X", "", 5},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempProgramDir dir;
    dir.Write("TELLARIO.CFG", c.file);
    StartSession(dir);
    EXPECT_EQ(Config().PrinterPort, c.printerPort);
    EXPECT_EQ(Config().PageFeed, c.pageFeed);
    EXPECT_EQ(Config().ScreenSaverMinutes, c.screenSaverMinutes);
    EXPECT_EQ(Config().NoExitQuestion, c.noExitQuestion);
    EXPECT_EQ(Config().TipsAtStart, c.tipsAtStart);
    EXPECT_EQ(Config().LexiconSearchTerm, c.lexicon);
    EXPECT_EQ(dir.Read("TELLARIO.CFG"), c.file) << "start-up must not rewrite an existing file";
  }
}

TEST(ConfigTest, ShortFileIsWrittenWholeByTheNextSave) {
  TempProgramDir dir;
  auto earlier = DefaultLines();
  earlier.resize(32);
  dir.Write("TELLARIO.CFG", Lines(earlier));
  StartSession(dir);
  SaveConfig();
  auto expected = DefaultLines();
  expected[32] = "";
  EXPECT_EQ(dir.Read("TELLARIO.CFG"), Lines(expected));
}

TEST(ConfigTest, UnreadableFileKeepsDefaultsAndIsNotOverwritten) {
  TempProgramDir dir;
  // A directory of this name cannot be read as a file, and the entry inside shows afterwards
  // whether it was replaced.
  std::filesystem::create_directory(dir.Path() + "/TELLARIO.CFG");
  std::filesystem::create_directory(dir.Path() + "/TELLARIO.CFG/inhalt");
  // A value from before the start must not survive, even though there is no file to read.
  Config().PrinterPort = "alt";
  StartSession(dir);
  EXPECT_EQ(Config().PrinterPort, "LPT1");
  EXPECT_EQ(Config().NoExitQuestion, "X");
  EXPECT_TRUE(std::filesystem::exists(dir.Path() + "/TELLARIO.CFG/inhalt"));
}

TEST(ConfigTest, UnwritableDirectoryKeepsDefaultsInMemory) {
  // /proc refuses new files even to root.
  const std::string previous = std::filesystem::current_path().string();
  std::filesystem::current_path("/proc");
  Config().ScreenSaverMinutes = 99;
  InitialiseSession("/proc");
  // Put back before the checks, so that later tests do not run in /proc.
  std::filesystem::current_path(previous);
  EXPECT_EQ(Config().ScreenSaverMinutes, 5);
  EXPECT_EQ(Config().TipsAtStart, "X");
  EXPECT_FALSE(std::filesystem::exists("/proc/TELLARIO.CFG"));
}

TEST(ConfigTest, LowerCaseFileFromDosMediaIsReadAndReplaced) {
  TempProgramDir dir;
  dir.Write("tellario.cfg", DefaultsWith(2, "LPT2"));
  StartSession(dir);
  EXPECT_EQ(Config().PrinterPort, "LPT2");
  SaveConfig();
  // The save goes to the name the file was found under; a second file in capitals would leave two
  // configurations side by side.
  EXPECT_EQ(dir.Read("tellario.cfg"), DefaultsWith(2, "LPT2"));
  EXPECT_FALSE(dir.Exists("TELLARIO.CFG"));
}

TEST(PathsTest, FormedFromTheProgramDirectory) {
  // Set by hand, as no session is started here: " " selects TL.MAS, "X" would select MM.MAS.
  Config().MealMasterUnits = " ";
  InitialisePaths("/opt/tellario");
  const ProgramPaths& p = Paths();
  EXPECT_EQ(p.DataDir, "/opt/tellario/DATEN/");
  EXPECT_EQ(p.IndexFile, "/opt/tellario/DATEN/REZEPTE.IND");
  EXPECT_EQ(p.RecipeTextFile, "/opt/tellario/DATEN/REZEPTE.DAT");
  EXPECT_EQ(p.IngredientFile, "/opt/tellario/DATEN/REZEPTE.ZUT");
  EXPECT_EQ(p.CategoryFile, "/opt/tellario/DATEN/REZEPTE.KAT");
  EXPECT_EQ(p.ActiveUnitTable, "/opt/tellario/DATEN/TL.MAS");
  EXPECT_EQ(p.OutputDir, "AUSGABE/");
  // p refers to the live paths, so the change shows through it without another call of Paths().
  SetCurrentDatabase("KUCHEN");
  EXPECT_EQ(p.IndexFile, "/opt/tellario/DATEN/KUCHEN.IND");
  EXPECT_EQ(p.IngredientFile, "/opt/tellario/DATEN/KUCHEN.ZUT");
  EXPECT_EQ(p.CategoryFile, "/opt/tellario/DATEN/REZEPTE.KAT") << "the category table is shared";
  // The root must not yield a double slash, and forming the paths anew goes back from KUCHEN to
  // REZEPTE.
  InitialisePaths("/");
  EXPECT_EQ(Paths().DataDir, "/DATEN/");
  EXPECT_EQ(Paths().CurrentDatabase, "REZEPTE");
}

}  // namespace
}  // namespace tellario
