#include "store/databases.h"

#include <gtest/gtest.h>

#include "base/fileutil.h"
#include "base/work_files.h"
#include "platform/cp437.h"
#include "tests/support/power_loss.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

using testing::TempProgramDir;

TEST(DatabaseList, ReadWriteAndParts) {
  TempProgramDir dir;
  EXPECT_TRUE(ReadDatabaseList("DATEN/").empty());
  EXPECT_TRUE(WriteDatabaseList("DATEN/", {DatabaseListLine("Menüs"_cp, "MENU"), "Kuchen~und Torten~TORTEN"}));
  EXPECT_EQ(dir.Read("DATEN/DB-IDX.DAT"), "Menüs~MENU\r\nKuchen~und Torten~TORTEN\r\n"_cp.str());
  EXPECT_FALSE(dir.Exists("DATEN/DB-IDX.$$$"));
  const auto lines = ReadDatabaseList("DATEN/");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(DatabaseNameOf(lines[1]), "TORTEN");  // the name follows the last "~"
  EXPECT_EQ(DatabaseInformationOf(lines[1]), "Kuchen~und Torten");
  EXPECT_EQ(DatabaseNameOf("ohne Trenner"), "");
  dir.Write("DATEN/DB-IDX.DAT", "A~X\nB~Y");  // LF only, no final line end
  EXPECT_EQ(ReadDatabaseList("DATEN/"), (std::vector<std::string>{"A~X", "B~Y"}));
}

TEST(DatabaseList, ListFiles) {
  const std::vector<std::string> lines = {"Menüs~MENU"_cp, "  Kuchen  ~ TORTEN "};
  EXPECT_EQ(DatabaseChoiceList(lines), " >>> Haupt-Datenbank <<<\r\n Menüs~MENU\r\n   Kuchen  ~ TORTEN \r\n"_cp.str());
  EXPECT_EQ(DatabaseActionList(lines),
            " Menüs"_cp + std::string(25, ' ') + "~MENU\r\n Kuchen" + std::string(24, ' ') + "~TORTEN\r\n");
  EXPECT_EQ(DatabaseChoiceList({}), " >>> Haupt-Datenbank <<<\r\n");
}

TEST(DatabaseList, NamesThatMayBecomeFileNames) {
  for (const char* good : {"MENU", "A", "KUCHEN_1", "ABC-DEF", "X!#$%&'(", "REZEPTE"})
    EXPECT_TRUE(IsValidDatabaseName(good)) << good;
  for (const char* bad : {"", "NEUNZEICH", "A.B", "A/B", "..", "A\\B", "A B", "A~B", "menu", "CON", "LPT1", "COM3",
                          "NUL", "DB-IDX", "CRC", "*", "A?", "A:"})
    EXPECT_FALSE(IsValidDatabaseName(bad)) << bad;
  EXPECT_FALSE(IsValidDatabaseName("MEN\x8E"));  // Ä
}

// A rename killed at any step or cut by a power loss leaves, once start-up
// has recovered, the old names with the old list or the new names with the
// new list; a deletion the files with their entry or neither.
TEST(DatabaseList, RenameAndDeleteAreAllOrNothing) {
  TempProgramDir dir;
  const auto state = [&dir] {
    std::string s;
    for (const char* name : {"MENU.IND", "MENU.DAT", "MENU.ZUT", "ESSEN.IND", "ESSEN.DAT", "ESSEN.ZUT", "DB-IDX.DAT"})
      s += dir.Exists(std::string("DATEN/") + name) ? dir.Read(std::string("DATEN/") + name) + "|" : "-|";
    return s;
  };
  const std::string before = "i|d|z|-|-|-|Menü~MENU\r\n|", after = "-|-|-|i|d|z|Essen~ESSEN\r\n|";
  for (long step = 1;; ++step) {
    for (const char* name : {"MENU.IND", "MENU.DAT", "MENU.ZUT", "ESSEN.IND", "ESSEN.DAT", "ESSEN.ZUT"})
      DeleteFile(std::string("DATEN/") + name);
    dir.Write("DATEN/MENU.IND", "i");
    dir.Write("DATEN/MENU.DAT", "d");
    dir.Write("DATEN/MENU.ZUT", "z");
    dir.Write("DATEN/DB-IDX.DAT", "Menü~MENU\r\n");
    testhook::FailAtFileStep(step);
    bool crashed = false;
    try {
      EXPECT_TRUE(RenameDatabaseFiles("DATEN/", DatabaseFiles("DATEN/", "MENU"), DatabaseFiles("DATEN/", "ESSEN"),
                                      {"Essen~ESSEN"}));
    } catch (const testhook::SimulatedCrash&) {
      crashed = true;
    }
    testhook::FailAtFileStep(0);
    if (!crashed) {
      EXPECT_GT(step, 4);
      EXPECT_EQ(state(), after);
      break;
    }
    RecoverInterruptedWork(".");
    EXPECT_TRUE(state() == before || state() == after) << "crash at step " << step << ": " << state();
    EXPECT_FALSE(dir.Exists("DATEN/DB-IDX.$$$")) << step;
  }
  // And a power cut at any moment.
  for (const char* name : {"ESSEN.IND", "ESSEN.DAT", "ESSEN.ZUT"}) DeleteFile(std::string("DATEN/") + name);
  dir.Write("DATEN/MENU.IND", "i");
  dir.Write("DATEN/MENU.DAT", "d");
  dir.Write("DATEN/MENU.ZUT", "z");
  dir.Write("DATEN/DB-IDX.DAT", "Menü~MENU\r\n");
  ASSERT_EQ(state(), before);
  testing::ExpectOldOrNewAfterAnyPowerCut(
      dir.Path(),
      [] {
        EXPECT_TRUE(RenameDatabaseFiles("DATEN/", DatabaseFiles("DATEN/", "MENU"), DatabaseFiles("DATEN/", "ESSEN"),
                                        {"Essen~ESSEN"}));
      },
      state, [] { RecoverInterruptedWork("."); });
  EXPECT_EQ(state(), after);
  testing::ExpectOldOrNewAfterAnyPowerCut(
      dir.Path(),
      [] { EXPECT_TRUE(DeleteDatabaseFiles("DATEN/", DatabaseFiles("DATEN/", "ESSEN"), {"Menü~MENU"_cp.str()})); },
      state, [] { RecoverInterruptedWork("."); });
  EXPECT_EQ(state(), "-|-|-|-|-|-|Menü~MENU\r\n|"_cp.str());
}

}  // namespace
}  // namespace tellario
