/*
 * Tests the operations on a whole recipe base: sorting the index, clearing marks, deleting marked
 * or all recipes, and the silent purge. Recipes are added to the current database, answers are
 * queued as keys, and the result is read from the index, the other files or the screen. A dialog
 * that ends on a notice waiting for a key is run until the script is exhausted, so that the notice
 * is still visible. Two tests go further, one cutting the power during a sort and one slowing the
 * clock to bring up the progress bar.
 */
#include "databases/reorganise_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/progress.h"
#include "base/textutil.h"
#include "base/work_files.h"
#include "platform/scripted_console.h"
#include "tests/support/power_loss.h"
#include "tests/support/testkit.h"
#include "ui/progress_bar.h"

namespace tellario {
namespace {

using testing::TempProgramDir;

class WholeBaseDialogs : public testing::ConsoleTest {
 protected:
  WholeBaseDialogs() { InitialisePaths(dir_.Path()); }
  void Add(std::initializer_list<const char*> titles) {
    for (const char* t : titles) {
      Recipe r;
      r.Title = t;
      // The text is made from the title, so a test can tell whether a record still leads to its
      // own text.
      r.Preparation = {std::string(t) + " kochen."};
      AppendRecipe(CurrentRecipeFiles(), r);
    }
  }
  // Puts the titles into one string in index order, so a single comparison covers order, number
  // and content. The title is the first 60 bytes of a record, padded on the right.
  std::string Titles() const {
    std::string out;
    const long n = RecipeCount(Paths().IndexFile);
    for (long i = 1; i <= n; ++i) out += Trim(ReadRecordPiece(Paths().IndexFile, i, 0, 60), TrimSides::kRight) + "|";
    return out;
  }
  // Runs the dialog until it waits for a key the script does not have.
  template <typename F>
  void RunUntilWaiting(F dialog) {
    EXPECT_THROW(dialog(), ScriptExhausted);
  }
  TempProgramDir dir_;
};

TEST_F(WholeBaseDialogs, MissingIndexIsReportedAndNothingIsAsked) {
  RunUntilWaiting([] { SortRecipeIndex(); });
  EXPECT_TRUE(ScreenContains("Keine Rezeptdatenbank gefunden !  Drücke <ESC>"));
  EXPECT_EQ(Row(20, 13, 14), "┌─");
  Keys({"Esc"});
  SortRecipeIndex();
  Add({"Eins"});  // .IND and .DAT exist now, .ZUT as well: remove one for the reorganisation
  DeleteFile(Paths().IngredientFile);
  Keys({"Esc"});
  DeleteMarkedRecipes();
  // Both notices took their Esc: the one for the missing index and the one for the missing
  // ingredient file.
  EXPECT_FALSE(console_.KeysLeft());
  EXPECT_EQ(Titles(), "Eins|");
}

TEST_F(WholeBaseDialogs, SortAsksShowsCountAndReports) {
  Add({"Zwiebelkuchen", "apfelstrudel", "Brot"});
  Keys({"N"});
  SortRecipeIndex();
  EXPECT_EQ(Titles(), "Zwiebelkuchen|apfelstrudel|Brot|");
  Keys({"J"});
  RunUntilWaiting([] { SortRecipeIndex(); });
  EXPECT_TRUE(ScreenContains("OK. Datenbank sortiert. <TASTE>"));
  EXPECT_TRUE(ScreenContains("Sortiere 000003 Rezepte. Bitte warten..."));
  // Titles sort by byte value, so the small a of apfelstrudel puts it behind Zwiebelkuchen.
  EXPECT_EQ(Titles(), "Brot|Zwiebelkuchen|apfelstrudel|");
}

// A power cut while a recipe just added is sorted in: its record never
// reaches the disk ahead of its text.
TEST_F(WholeBaseDialogs, APowerCutWhileSortingLeavesEveryRecipeWhole) {
  Add({"Zwiebelkuchen", "apfelstrudel"});
  // Describes each recipe by its title and first line of text, or as damaged if the record or its
  // text cannot be read. The list is sorted because the action has two steps: a cut between adding
  // and sorting leaves Brot at the end of the index, which is as good as the finished state.
  const auto recipes = [] {
    std::vector<std::string> all;
    for (long n = 1; n <= RecipeCount(Paths().IndexFile); ++n) {
      RecipeIndexRecord record;
      Recipe recipe;
      // The record is read first because ReadRecipe finds the text through it; if that fails, the
      // text is not tried.
      const bool whole = ReadRecord(Paths().IndexFile, n, record) && ReadRecipe(CurrentRecipeFiles(), record, recipe);
      all.push_back(recipe.Title + (whole && !recipe.Preparation.empty() ? ": " + recipe.Preparation[0] : " damaged"));
    }
    std::sort(all.begin(), all.end());
    return ::testing::PrintToString(all);
  };
  testing::ExpectOldOrNewAfterAnyPowerCut(
      dir_.Path(),
      [this] {
        Add({"Brot"});
        SortIndexFile(Paths().IndexFile, SortKey::kTitle);
      },
      recipes, [this] { RecoverInterruptedWork(dir_.Path()); });
  EXPECT_EQ(Titles(), "Brot|Zwiebelkuchen|apfelstrudel|");
}

TEST_F(WholeBaseDialogs, UnmarkAllAsksAndClears) {
  Add({"Eins", "Zwei"});
  // The mark is a single byte at offset 201 of the record, M when set and # when not, which is how
  // the checks below read it.
  EXPECT_TRUE(SetMarkFlag(Paths().IndexFile, 2, kMarked));
  Keys({"N"});
  EXPECT_FALSE(UnmarkAll(Paths().IndexFile));
  EXPECT_EQ(ReadRecordPiece(Paths().IndexFile, 2, 201, 1), "M");
  Keys({"J"});
  EXPECT_TRUE(UnmarkAll(Paths().IndexFile));
  EXPECT_EQ(ReadRecordPiece(Paths().IndexFile, 2, 201, 1), "#");
  EXPECT_FALSE(ScreenContains("OK. Alle Rezepte demarkiert"));  // the screen is restored
  Keys({"J", "Esc"});
  EXPECT_FALSE(UnmarkAll(std::string("DATEN/FEHLT.IND")));
}

TEST_F(WholeBaseDialogs, DeleteMarkedAsksFirstAndReports) {
  Add({"Eins", "Zwei", "Drei"});
  EXPECT_TRUE(SetMarkFlag(Paths().IndexFile, 2, kMarked));
  Keys({"N"});
  DeleteMarkedRecipes();
  EXPECT_EQ(Titles(), "Eins|Zwei|Drei|");
  Keys({"J"});
  DeleteMarkedRecipes();
  // Only record 2 was marked, and the recipes left keep their order.
  EXPECT_EQ(Titles(), "Eins|Drei|");
  EXPECT_TRUE(ScreenContains("OK. Alle markierten Rezepte gelöscht."));
  EXPECT_TRUE(ScreenContains("Bitte warten. Datenbank wird reorganisiert."));
}

// Work long enough to show its bar: the bar bears the title of its notice.
TEST_F(WholeBaseDialogs, DeleteMarkedShowsItsBarUnderItsOwnTitle) {
  struct SlowClock : ScriptedConsole {
    // Every call moves the scripted time on by the delay after which a bar appears, so the test
    // gets its bar without really waiting.
    LocalTime Now() override {
      Sleep(kProgressAfterMs);  // every look at the clock finds the work a second older
      return ScriptedConsole::Now();
    }
  } slow;
  // Every second recipe is marked, so of 2 * kProgressStep recipes half are deleted and
  // kProgressStep remain.
  for (long n = 1; n <= 2 * kProgressStep; ++n) {
    Add({"Rezept"});
    if (n % 2 == 0) {
      EXPECT_TRUE(SetMarkFlag(Paths().IndexFile, n, kMarked));
    }
  }
  std::vector<std::string> barTitles;
  // The bar is gone once the work is done, so its title is collected while the screen is being
  // presented. A percent sign in row 8 tells the bar from the other boxes.
  slow.OnPresent([&] {
    if (Row(8).find('%') != std::string::npos) barTitles.push_back(Row(7));
  });
  slow.PushKey(KeyByName("J"));
  SetConsole(&slow);
  DeleteMarkedRecipes();
  // The local console must be replaced before it goes out of scope, and before the assertion
  // below, which may leave the test early.
  SetConsole(&console_);
  ASSERT_FALSE(barTitles.empty());
  EXPECT_NE(barTitles.front().find("Löschen"), std::string::npos) << barTitles.front();
  EXPECT_EQ(RecipeCount(Paths().IndexFile), kProgressStep);
}

// The purge after an edit rewrites the index alone: the other records keep
// their bytes, the blocks stay where they are.
TEST_F(WholeBaseDialogs, PurgeAsksNothingAndRewritesOnlyTheIndex) {
  Add({"Eins", "Zwei", "Drei"});
  const std::string dat = dir_.Read("DATEN/REZEPTE.DAT"), zut = dir_.Read("DATEN/REZEPTE.ZUT");
  const std::string index = dir_.Read("DATEN/REZEPTE.IND");
  EXPECT_TRUE(SetDeleteFlag(Paths().IndexFile, 2));
  // No key is queued, so a question would end the test with an exhausted script.
  ReorganiseRecipeBase(ReorganiseMode::kPurge);
  // The expected index is record 1 followed by record 3, cut from the old bytes. The text of the
  // deleted recipe stays in the other two files.
  EXPECT_EQ(dir_.Read("DATEN/REZEPTE.IND"), index.substr(0, kRecordSize) + index.substr(2 * kRecordSize));
  EXPECT_EQ(dir_.Read("DATEN/REZEPTE.DAT"), dat);
  EXPECT_EQ(dir_.Read("DATEN/REZEPTE.ZUT"), zut);
  EXPECT_TRUE(SetDeleteFlag(Paths().IndexFile, 1));
  // Record 2 is now Drei, as the purge moved it up. With both remaining recipes flagged nothing is
  // left, and the files are removed instead of being written empty.
  EXPECT_TRUE(SetDeleteFlag(Paths().IndexFile, 2));
  ReorganiseRecipeBase(ReorganiseMode::kPurge);
  EXPECT_FALSE(dir_.Exists("DATEN/REZEPTE.IND"));
  EXPECT_FALSE(dir_.Exists("DATEN/REZEPTE.DAT"));
}

TEST_F(WholeBaseDialogs, DeleteAllAsksTwiceAndAlwaysReports) {
  Add({"Eins"});
  // The second question is declined, so the base must be untouched.
  Keys({"J", "N"});
  DeleteAllRecipes();
  EXPECT_EQ(Titles(), "Eins|");
  Keys({"J", "J"});
  RunUntilWaiting([] { DeleteAllRecipes(); });
  EXPECT_TRUE(ScreenContains(" OK. Alle Rezepte gelöscht. <TASTE>"));
  EXPECT_FALSE(dir_.Exists("DATEN/REZEPTE.IND"));
  EXPECT_FALSE(dir_.Exists("DATEN/REZEPTE.DAT"));
  EXPECT_FALSE(dir_.Exists("DATEN/REZEPTE.ZUT"));
  Keys({"J", "J", "Enter"});  // no files at all: the same final notice
  DeleteAllRecipes();
  EXPECT_FALSE(console_.KeysLeft());
}

}  // namespace
}  // namespace tellario
