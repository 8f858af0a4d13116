#include "recipes/recipe_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "base/textutil.h"
#include "base/work_files.h"
#include "store/record_batch.h"
#include "tests/recipes/recipe_fixture.h"
#include "tests/support/power_loss.h"

namespace tellario {
namespace {

using testing::Cp;
using testing::RecipeDialogTest;

class RecipeListTest : public RecipeDialogTest {
 protected:
  // The bottom-line counter as shown when the last key was read.
  std::string Counter() const { return Cells(25, 67, 13); }
};

TEST_F(RecipeListTest, ShowsTitlesCounterAndCursor) {
  AddNumbered(25);
  Keys({"Esc"});
  ShowCurrentRecipeList();
  EXPECT_EQ(Cells(4, 2, 20), ">       A-Rezept 01 ");
  EXPECT_EQ(Cells(4, 79, 1), "<");
  EXPECT_EQ(Cells(23, 2, 20), "        T-Rezept 20 ");
  EXPECT_EQ(Counter(), "000001/000025");
  EXPECT_NE(RowAtLastKey(2).find("Rezepte"), std::string::npos);
  EXPECT_NE(RowAtLastKey(25).find("F1 Hilfe  ESC Abbruch  Markieren"), std::string::npos);
}

TEST_F(RecipeListTest, PagesThroughTwentyFiveRecords) {
  AddNumbered(25);
  Keys({"PgDn", "Esc"});
  ShowCurrentRecipeList();
  EXPECT_EQ(Counter(), "000006/000025");
  EXPECT_EQ(Cells(4, 2, 20), ">       F-Rezept 06 ");
  Keys({"PgDn", "PgDn", "Esc"});
  ShowCurrentRecipeList();
  EXPECT_EQ(Counter(), "000025/000025");
  EXPECT_EQ(Cells(23, 2, 20), ">       Y-Rezept 25 ");
  Keys({"Down", "Down", "End", "Up", "Home", "Esc"});
  ShowCurrentRecipeList();
  EXPECT_EQ(Counter(), "000002/000025");  // End: record 8 on row 3; Up: row 2; Home: top 0, row stays 2
}

TEST_F(RecipeListTest, DownAtRowTwentyScrollsByOne) {
  AddNumbered(21);
  Keys({"PgDn", "PgDn", "Down", "Esc"});  // second PgDn: page cannot move, cursor to row 20
  ShowCurrentRecipeList();
  EXPECT_EQ(Counter(), "000021/000021");
  EXPECT_EQ(Cells(23, 2, 20), ">       U-Rezept 21 ");
  EXPECT_EQ(Cells(4, 2, 20), "        B-Rezept 02 ");
}

TEST_F(RecipeListTest, CtrlLetterJumpsWrapsAndIgnoresMisses) {
  AddNumbered(5);  // A..E
  Keys({"Ctrl+C", "Esc"});
  ShowCurrentRecipeList();
  EXPECT_EQ(Counter(), "000003/000005");
  EXPECT_EQ(Cells(6, 2, 20), ">       C-Rezept 03 ");
  Keys({"End", "Ctrl+B", "Esc"});  // from the last record wraps to record 2
  ShowCurrentRecipeList();
  EXPECT_EQ(Counter(), "000002/000005");
  Keys({"Down", "Ctrl+Q", "Esc"});  // no title with Q: nothing moves
  ShowCurrentRecipeList();
  EXPECT_EQ(Counter(), "000002/000005");
  // A title changed in the list is found by its new letter after an earlier jump.
  Keys({"Ctrl+E", "T", "Ctrl+Y"});
  Type("Quark");
  Keys({"Enter", "Home", "Ctrl+Q", "Esc"});
  ShowCurrentRecipeList();
  EXPECT_EQ(Counter(), "000005/000005");
}

// The letters are gathered again after the editor moved a recipe to the end.
TEST_F(RecipeListTest, TheJumpFollowsARecipeTheEditorMoved) {
  Add("Apfel", {{"1", "", "Apfel"}}, {"a"});
  Add("Birne", {{"2", "", "Birnen"}}, {"b"});
  Add("Citrus", {{"3", "", "Zitronen"}}, {"c"});
  Keys({"Ctrl+C", "Home", "Enter", "e", "F10"});  // a jump first; then Apfel saved becomes record 3
  Idle(1);                                        // the page empties the keyboard buffer after the editor
  Keys({"Ctrl+C", "Esc"});
  ShowCurrentRecipeList();
  EXPECT_EQ(Trim(Record(3).substr(0, 60)), "Apfel");
  EXPECT_EQ(Counter(), "000002/000003");  // Citrus, now record 2
}

TEST_F(RecipeListTest, ControlBytesOfADamagedTitleStayInTheirRow) {
  Add("Sup\rpe Fi\nsch\b\b");
  Add("Brot");
  Keys({"Esc"});
  ShowCurrentRecipeList();
  const std::string frame = Cp("│");
  EXPECT_EQ(Cells(4, 1, 24), frame + ">       Sup\rpe Fi\nsch\b\b");
  EXPECT_EQ(Cells(4, 79, 1), "<");
  EXPECT_EQ(Cells(5, 1, 13), frame + "        Brot");
}

TEST_F(RecipeListTest, MTogglesExactlyTheMarkByte) {
  AddNumbered(3);
  const std::string before = IndexBytes();
  Keys({"Down", "m", "Esc"});
  ShowCurrentRecipeList();
  EXPECT_EQ(Cells(5, 2, 20), ">     M B-Rezept 02 ");
  std::string expected = before;
  expected[kRecordSize + 201] = 'M';
  EXPECT_EQ(IndexBytes(), expected);
  Keys({"Down", "M", "Esc"});
  ShowCurrentRecipeList();
  EXPECT_EQ(IndexBytes(), before);
}

// Runs the check in a child process without the rights of root, so that a
// read-only file is read-only; true when the child's check held.
bool HeldWithoutRoot(const std::function<bool()>& check) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(2);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(RecipeListTest, ChangesToAReadOnlyIndexAreReportedNotLost) {
  AddNumbered(2);
  const std::string before = IndexBytes();
  ::chmod(dir_.Path().c_str(), 0755);
  ::chmod((dir_.Path() + "/DATEN").c_str(), 0555);
  ::chmod((dir_.Path() + "/DATEN/REZEPTE.IND").c_str(), 0444);
  EXPECT_TRUE(HeldWithoutRoot([this] {
    Keys({"M", "Esc"});
    const bool markReported = [&] {
      try {
        ShowCurrentRecipeList();
      } catch (const ScriptExhausted&) {
      }
      return RowAtLastKey(22).find("Änderung nicht gespeichert: Datei REZEPTE.IND nicht schreibbar ! <ESC>") !=
                 std::string::npos &&
             Cells(4, 2, 8) == ">       ";
    }();
    Keys({"T", "X", "Enter", "Esc"});
    try {
      ShowCurrentRecipeList();
    } catch (const ScriptExhausted&) {
    }
    return markReported && RowAtLastKey(22).find("REZEPTE.IND nicht schreibbar !") != std::string::npos &&
           RowAtLastKey(4).find("A-Rezept 01") != std::string::npos;
  }));
  ::chmod((dir_.Path() + "/DATEN").c_str(), 0755);
  EXPECT_EQ(IndexBytes(), before);
}

TEST_F(RecipeListTest, TheMarkedListReportsAChangeTheIndexDoesNotTake) {
  AddNumbered(3);
  EXPECT_TRUE(SetMarkFlag(Paths().IndexFile, 3, 'M'));
  const std::string before = IndexBytes();
  ::chmod(dir_.Path().c_str(), 0777);  // the list's copies go to the program directory
  ::chmod((dir_.Path() + "/DATEN").c_str(), 0555);
  ::chmod((dir_.Path() + "/DATEN/REZEPTE.IND").c_str(), 0444);
  EXPECT_TRUE(HeldWithoutRoot([this] {
    Idle(100);
    Keys({"T", "Ctrl+Y"});
    Type("Neuer Titel");
    Keys({"Enter", "Esc"});
    try {
      ShowMarkedRecipes();
    } catch (const ScriptExhausted&) {
    }
    return RowAtLastKey(22).find("Änderung nicht gespeichert: Datei REZEPTE.IND nicht schreibbar ! <ESC>") !=
           std::string::npos;
  }));
  ::chmod((dir_.Path() + "/DATEN").c_str(), 0755);
  EXPECT_EQ(IndexBytes(), before);
}

TEST_F(RecipeListTest, MissingAndEmptyIndexGiveTheirNotices) {
  Keys({"x", "Esc"});  // the error notice waits for Esc only
  ShowCurrentRecipeList();
  EXPECT_NE(RowAtLastKey(21).find("Keine Rezeptdatenbank gefunden !  Drücke <ESC>"), std::string::npos);
  dir_.Write("DATEN/REZEPTE.IND", "");
  Keys({"x"});
  ShowCurrentRecipeList();
  EXPECT_NE(RowAtLastKey(21).find("Noch keine Rezepte vorhanden ! <TASTE>"), std::string::npos);
  EXPECT_FALSE(console_.KeysLeft());
}

TEST_F(RecipeListTest, MarkedListWithNoneMarkedShowsTheNoticeAndLeavesNoTempIndex) {
  AddNumbered(3);
  Idle(100);
  Keys({"x"});
  ShowMarkedRecipes();
  EXPECT_NE(RowAtLastKey(21).find("Keine markierten Rezepte gefunden ! <TASTE>"), std::string::npos);
  EXPECT_FALSE(dir_.Exists("_TEMPIND.$$$"));
}

TEST_F(RecipeListTest, MarkedListCarriesChangesBack) {
  AddNumbered(5);
  EXPECT_TRUE(SetMarkFlag(Paths().IndexFile, 2, 'M'));
  EXPECT_TRUE(SetMarkFlag(Paths().IndexFile, 4, 'M'));
  const std::string before = IndexBytes();
  Idle(100);           // the copying reads (and drops) keys typed ahead
  Keys({"m", "Esc"});  // unmark the first of the two copies (record 2)
  ShowMarkedRecipes();
  EXPECT_EQ(Counter(), "000001/000002");
  EXPECT_EQ(Cells(5, 2, 20), "      M D-Rezept 04 ");
  std::string expected = before;
  expected[kRecordSize + 201] = '#';
  EXPECT_EQ(IndexBytes(), expected);
  EXPECT_FALSE(dir_.Exists("_TEMPIND.$$$"));
}

// The copies' marks go back in one batch: a power cut leaves all or none.
TEST_F(RecipeListTest, UnmarkingTheMarkedListCarriesAllBackOrNone) {
  AddNumbered(8);
  for (const long n : {2L, 3L, 5L, 8L}) EXPECT_TRUE(SetMarkFlag(Paths().IndexFile, n, 'M'));
  testing::ExpectOldOrNewAfterAnyPowerCut(
      dir_.Path(),
      [this] {
        Idle(100);
        Keys({"D", "J", "Esc"});
        ShowMarkedRecipes();
      },
      [this] { return IndexBytes(); },
      [this] {
        FinishInterruptedRecordWrite(Paths().DataDir);
        RecoverInterruptedWork(dir_.Path());
      });
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(Record(n)[201], '#') << n;
}

TEST_F(RecipeListTest, MarkedListCarriesATitleChangeBack) {
  AddNumbered(3);
  EXPECT_TRUE(SetMarkFlag(Paths().IndexFile, 3, 'M'));
  Idle(100);
  Keys({"T", "Ctrl+Y"});
  Type("Neuer Titel");
  Keys({"Enter", "Esc"});
  ShowMarkedRecipes();
  EXPECT_EQ(Cells(4, 8, 14), "M Neuer Titel ");
  EXPECT_EQ(Record(3).substr(0, 12), "Neuer Titel ");
  EXPECT_EQ(Record(3)[201], 'M');
  EXPECT_EQ(Record(2).substr(0, 11), "B-Rezept 02");
}

}  // namespace
}  // namespace tellario
