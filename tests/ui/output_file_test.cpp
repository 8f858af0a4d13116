/*
 * Checks which paths are turned down as output files, because they belong to the program or are in
 * use. Two tests put relative paths to the predicates inside a temporary program directory; the
 * last one runs CheckOutputFile on the console and looks for the file's name in its notice.
 */
#include "ui/output_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "base/config.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

TEST(OutputFile, KnowsTheProgramsOwnFiles) {
  testing::TempProgramDir dir;
  InitialisePaths(dir.Path());
  dir.Write("DATEN/REZEPTE.IND", "");
  dir.Write("TELLARIO.CFG", "");
  ASSERT_EQ(::symlink("DATEN/REZEPTE.IND", "LINK.TXT"), 0);
  struct Case {
    const char* path;
    bool own;
  };
  // Place counts as well as name: NEU.TXT is the program's own just for lying in DATEN, though it
  // was never created, while TELLARIO.CFG in AUSGABE is not. LINK.TXT is judged by its target.
  const Case cases[] = {
      {"DATEN/REZEPTE.IND", true},   {"DATEN/NEU.TXT", true}, {"AUSGABE/../DATEN/X.DAT", true},
      {"tellario.cfg", true},        {"TELLARIO.HLP", true},  {"LINK.TXT", true},
      {"AUSGABE/REZEPT.TXT", false}, {"NOTIZ.TXT", false},    {"AUSGABE/TELLARIO.CFG", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsProgramFile(c.path), c.own) << c.path;
  EXPECT_TRUE(IsProgramFile("/proc/self/exe"));
}

TEST(OutputFile, KnowsTheFilesInUse) {
  testing::TempProgramDir dir;
  InitialisePaths(dir.Path());
  // REZEPTE.IND is the program's own but not in use, so neither check can replace the other.
  const std::pair<const char*, bool> cases[] = {
      {"DATEN/TELLARIO.LCK", true}, {"DATEN/AENDERN.OK$", true},  {"DATEN/SPEICHER.$$$", true}, {"TEMP2.$$$", true},
      {"AUSGABE/X.LST.tmp$", true}, {"DATEN/REZEPTE.IND", false}, {"AUSGABE/TEMP2.$$$", false}, {"NOTIZ.TXT", false},
  };
  for (const auto& [path, inUse] : cases) EXPECT_EQ(IsFileInUse(path), inUse) << path;
}

class OutputFileNotice : public testing::ConsoleTest {};

TEST_F(OutputFileNotice, RefusalNamesTheWholeFile) {
  testing::TempProgramDir dir;
  InitialisePaths(dir.Path());
  for (const char* name : {"TELLARIO.CFG", "TEMP2.$$$"}) {
    dir.Write(name, "");
    // Queued beforehand, since the notice waits for a key; the rows are then read as they stood
    // when Esc was taken.
    Keys({"Esc"});
    EXPECT_FALSE(CheckOutputFile(name));
    bool named = false;
    for (int row = 1; row <= 25; ++row)
      named = named || RowAtLastKey(row).find(std::string(name) + " wird nicht") != std::string::npos;
    EXPECT_TRUE(named) << ScreenText();
  }
}

}  // namespace
}  // namespace tellario
