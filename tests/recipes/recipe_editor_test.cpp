#include "recipes/recipe_editor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/fileutil.h"
#include "base/textutil.h"
#include "base/work_files.h"
#include "databases/reorganise_dialogs.h"
#include "recipes/recipe_list.h"
#include "recipes/search.h"
#include "store/hand_over.h"
#include "store/recipe_save.h"
#include "tests/recipes/recipe_fixture.h"
#include "tests/support/power_loss.h"

namespace tellario {
namespace {

using testing::Cp;
using testing::RecipeDialogTest;

// amount padded to 7, 0x1E, unit padded to 2, 0x1F, name.
std::string Entry(std::string amount, std::string unit, std::string name) {
  amount.resize(7, ' ');
  unit.resize(2, ' ');
  return amount + AmountSeparator + unit + UnitSeparator + name;
}

class RecipeEditorTest : public RecipeDialogTest {
 protected:
  void TypeField(std::string_view utf8) {
    Keys({"Ctrl+Y"});  // the line editor's "empty the field"
    Type(utf8);
    Keys({"Enter"});
  }
  // Hands recipe n over to the editor, as the recipe page does.
  void HandOver(long n) {
    RecipeIndexRecord record;
    Recipe recipe;
    ASSERT_TRUE(ReadRecord(Paths().IndexFile, n, record));
    ASSERT_TRUE(ReadRecipe(CurrentRecipeFiles(), record, recipe));
    dir_.Write("TEMP.$$$", HandOverText(n, recipe));
  }
};

TEST_F(RecipeEditorTest, ANewRecipeIsSavedByteForByte) {
  TypeField("apfelkuchen");
  TypeField("Backen");
  TypeField("kuchen");
  Keys({"Enter", "Enter", "Enter"});
  TypeField("12");
  Type("Stücke");
  Keys({"PgDn"});
  TypeField("250");
  TypeField("g");
  TypeField("mehl");
  TypeField("3");
  Keys({"Enter"});
  TypeField("Eier");  // page 2
  Keys({"Enter", "Enter", "Ctrl+U"});
  Type("Belag");
  Keys({"PgDn"});
  Type("Mehl, Zucker und Eier in einer Schüssel zu einem glatten Teig verrühren und dann backen.");
  Keys({"F10"});
  EXPECT_FALSE(dir_.Exists("DATEN/REZEPTE.IND"));
  EnterRecipe();

  // The form as it was when F10 was pressed.
  EXPECT_EQ(Cells(3, 8, 6), "Titel:");
  EXPECT_EQ(Cells(9, 2, 7), Cp("┌Anzahl"));
  EXPECT_EQ(Cells(11, 46, 14), Cp("Maß─┘  └─Zutat"));
  EXPECT_EQ(Cells(9, 80, 1) + Cells(10, 80, 1) + Cells(11, 80, 1), Cp("↑▒↓"));
  EXPECT_EQ(Cells(8, 35, 11), "Zutaten 003");
  EXPECT_EQ(Cells(25, 69, 11), "Nr.: 000001");
  EXPECT_NE(RowAtLastKey(25).find("F1 Hilfe  ESC Abbruch  F3 Import ASCII  F5 Zoom  F10 Speichern"), std::string::npos);
  EXPECT_EQ(Cells(13, 68, 11), "013 002/002");
  EXPECT_EQ(Cells(15, 2, 13), "dann backen. ");

  const std::string zut = Entry("250", "g", "Mehl") + PairSeparator + Entry("3", "", "Eier") + LineEnd + HeadingMark +
                          "Belag" + LineEnd + LineEnd;
  EXPECT_EQ(dir_.Read("DATEN/REZEPTE.ZUT"), zut);
  const std::string dat = Cp("Mehl, Zucker und Eier in einer Schüssel zu einem glatten Teig verrühren und") + LineEnd +
                          "dann backen." + LineEnd;
  EXPECT_EQ(dir_.Read("DATEN/REZEPTE.DAT"), dat);
  const std::string record = PadRight("Apfelkuchen", 60) + PadRight("Backen Kuchen", 85) + "12  " +
                             PadRight(Cp("Stücke"), 11) + "0    " + PadRight("0", 9) +
                             PadRight(std::to_string(dat.size()), 9) + PadRight("0", 9) +
                             PadRight(std::to_string(zut.size()), 9) + std::string(17, '#');
  EXPECT_EQ(IndexBytes(), record);
}

TEST_F(RecipeEditorTest, GridMovesShowTheIngredientNumber) {
  const struct {
    std::vector<std::string> keys;
    std::string number;
  } cases[] = {
      {{"PgDn"}, "001"},
      {{"PgDn", "Enter", "Enter", "Enter"}, "002"},  // field 12
      {{"PgDn", "Enter", "Enter", "Enter", "Up"}, "001"},
      {{"PgDn", "Down", "Down", "Down", "Down", "Down", "Down"}, "003"},  // page 2, field 9
      {{"PgDn", "Down", "Down", "Down", "Down", "Down", "Down", "Up"}, "002"},
      {{"PgDn", "Up"}, "001"},
      {{"PgDn", "PgUp", "PgDn"}, "001"},
  };
  for (const auto& c : cases) {
    for (const std::string& k : c.keys) Keys({k});
    Keys({"Esc"});
    EXPECT_FALSE(EditRecipe());
    EXPECT_EQ(Cells(8, 43, 3), c.number) << c.keys.size();
  }
  // The last page: Down from its field 14 stays on ingredient 50.
  Keys({"PgDn"});
  for (int i = 0; i < 6 * 25 + 3; ++i) Keys({"Down"});
  Keys({"Esc"});
  EditRecipe();
  EXPECT_EQ(Cells(8, 43, 3), "050");
}

TEST_F(RecipeEditorTest, ThePositionOfALongImportedTextStaysInsideTheFrame) {
  Add("Lang", {{"1", "", "Ei"}}, std::vector<std::string>(1200, "Zeile"));
  Keys({"Enter", "e"});  // the page, then the editor
  EXPECT_THROW(ShowCurrentRecipeList(), ScriptExhausted);
  EXPECT_EQ(Row(13, 67, 80), "001 001/1200" + Row(13, 79, 80)) << Row(13);
  EXPECT_EQ(Row(13, 79, 80), Row(14, 79, 80)) << "the frame's right edge";
}

TEST_F(RecipeEditorTest, EscAsksOnlyAfterAChange) {
  TypeField("Suppe");
  Keys({"Esc", "n", "Esc", "j"});
  EXPECT_FALSE(EditRecipe());
  EXPECT_FALSE(dir_.Exists("DATEN/REZEPTE.IND"));
  Keys({"Esc"});
  EXPECT_FALSE(EditRecipe());
  EXPECT_FALSE(ScreenContains("Wirklich Eingabe beenden"));
}

TEST_F(RecipeEditorTest, TextImportDecodesAndAsksForPrograms) {
  dir_.Write("IMPORT.TXT", "Zucker und \xc3\x96l\n" + std::string(90, 'x') + "\n");
  dir_.Write("PROG.EXE", "MZ\x90\x00");
  const auto importFile = [this](const char* name) {
    Keys({"Ctrl+Y"});
    Type(name);
    Keys({"Enter"});
  };
  Keys({"PgDn", "PgDn", "F3"});
  importFile("PROG.EXE");
  Keys({"n"});        // not a text file: declined
  Keys({"F3", "j"});  // modified now: insert at the cursor
  importFile("IMPORT.TXT");
  Keys({"F10"});
  EXPECT_TRUE(EditRecipe());
  EXPECT_EQ(dir_.Read("DATEN/REZEPTE.DAT"), "Zucker und " + Cp("Ö") + "l" + LineEnd + std::string(77, 'x') + LineEnd +
                                                std::string(13, 'x') + LineEnd + LineEnd);
}

TEST_F(RecipeEditorTest, ImportRecognisesTheEncoding) {
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {{"UTF8.TXT", "K\xc3\xa4se"}, {"LATIN1.TXT", "K\xe4se"}, {"CP437.TXT", "K\x84se"}};
  for (const auto& f : files) {
    dir_.Write(f.name, f.bytes);
    DeleteRecipeFiles(CurrentRecipeFiles());
    Keys({"PgDn", "PgDn", "F3", "Ctrl+Y"});  // nothing typed yet: replaces without a question
    Type(f.name);
    Keys({"Enter", "F10"});
    EXPECT_TRUE(EditRecipe());
    EXPECT_EQ(dir_.Read("DATEN/REZEPTE.DAT"), Cp("Käse") + LineEnd) << f.name;
  }
}

TEST_F(RecipeEditorTest, F8PicksAUnitOrSaysThereIsNoTable) {
  Keys({"PgDn", "Enter", "F8"});
  EXPECT_THROW(EditRecipe(), ScriptExhausted);  // the notice waits for Esc
  EXPECT_TRUE(ScreenContains("Keine Maß-Einheiten-Datenbank gefunden !  Drück <ESC>"));
  EXPECT_TRUE(ScreenContains("ESC Abbruch  F5 Zoom  F8 Maß-Menü  F10 Speichern"));
  console_.FlushKeys();
  dir_.CopyShipped("DATEN/TL.MAS");
  Keys({"PgDn", "Enter", "F8", "Down", "Enter", "Enter"});
  Type("Mehl");
  Keys({"F10"});
  EXPECT_TRUE(EditRecipe());
  EXPECT_EQ(dir_.Read("DATEN/REZEPTE.ZUT"), Entry("", "Bd", "Mehl") + PairSeparator + LineEnd);
}

// Typed text goes in, whatever command key shares its byte; the bytes that
// structure a stored recipe never do.
TEST_F(RecipeEditorTest, TypedTextGoesInStructureBytesNever) {
  Keys({"PgDn", "Enter", "Enter", "Ctrl+R"});  // into the name of ingredient 1
  Type("Mehl");
  Keys({"PgDn", "Ctrl+R", "a"});
  console_.PushKey({0x1e, 0, true});  // Ctrl+^
  Type("b↕ñ½");  // typed text: the arrow is LineEnd's byte, ñ and ½ share theirs with Esc and End
  Keys({"F10"});
  EXPECT_TRUE(EditRecipe());
  EXPECT_EQ(dir_.Read("DATEN/REZEPTE.DAT"), "ab" + Cp("ñ½") + LineEnd);
  EXPECT_EQ(dir_.Read("DATEN/REZEPTE.ZUT"), Entry("", "", "Mehl") + PairSeparator + LineEnd);
}

// Editing from the list of marked recipes changes that recipe's own record,
// and the list goes on with the right records afterwards.
TEST_F(RecipeEditorTest, EditFromTheMarkedListChangesTheRightRecipe) {
  Add("Apfel", {{"1", "", "Apfel"}}, {"a"});
  Add("Birne", {{"2", "", "Birnen"}}, {"b"});
  Add("Citrus", {{"3", "", "Zitronen"}}, {"c"});
  Add("Dattel", {{"4", "", "Datteln"}}, {"d"});
  for (const long n : {2L, 4L}) EXPECT_TRUE(SetMarkFlag(Paths().IndexFile, n, kMarked));
  Idle(1);                       // the copying of the marked records looks for Esc once
  Keys({"Down", "Enter", "e"});  // Dattel, the second marked recipe
  TypeField("Dachs");
  Keys({"F10"});
  Idle(1);
  Keys({"Up", "m"});  // Birne unmarked afterwards: its record has moved up
  Keys({"Down", "Enter", "Esc", "Esc"});
  ShowMarkedRecipes();
  EXPECT_NE(Cells(4, 2, 78).find("Birne"), std::string::npos);
  EXPECT_NE(Cells(5, 2, 78).find("Dachs"), std::string::npos);  // the renewed copy

  std::vector<std::string> titles;
  for (int n = 1; n <= RecipeCount(Paths().IndexFile); ++n) titles.push_back(Trim(Record(n).substr(0, 60)));
  EXPECT_EQ(titles, (std::vector<std::string>{"Apfel", "Birne", "Citrus", "Dachs"}));
  EXPECT_EQ(Record(2)[field::kMarkFlag.Offset], kNotMarked);
  EXPECT_EQ(Record(4)[field::kMarkFlag.Offset], kMarked);  // the edited recipe keeps its mark
  RecipeIndexRecord dachs{Record(4)};
  Recipe recipe;
  ASSERT_TRUE(ReadRecipe(CurrentRecipeFiles(), dachs, recipe));
  EXPECT_EQ(recipe.Ingredients[0].Name, "Datteln");
  EXPECT_EQ(recipe.Preparation, std::vector<std::string>{"d"});
  EXPECT_FALSE(dir_.Exists("TEMP.$$$"));
}

// The same from a search result: the edited recipe's own record changes, and
// a mark set afterwards in the renewed result list reaches the right record.
TEST_F(RecipeEditorTest, EditFromASearchResultChangesTheRightRecipe) {
  Add("Apfel", {{"1", "", "Apfel"}}, {"a"});
  Add("Birne", {{"2", "", "Birnen"}}, {"b"});
  Add("Dattel", {{"4", "", "Datteln"}}, {"d"});
  Add("Feige", {{"5", "", "Feigen"}}, {"f"});
  Keys({"Enter"});  // the title search
  Type("el");       // Apfel and Dattel
  Keys({"Enter", "Down", "Enter", "e"});
  TypeField("Dachs");
  Keys({"F10"});
  Idle(1);
  Keys({"Up", "m", "Esc"});
  SearchRecipes();
  std::vector<std::string> titles;
  for (int n = 1; n <= RecipeCount(Paths().IndexFile); ++n) titles.push_back(Trim(Record(n).substr(0, 60)));
  EXPECT_EQ(titles, (std::vector<std::string>{"Apfel", "Birne", "Feige", "Dachs"}));
  EXPECT_EQ(Record(1)[field::kMarkFlag.Offset], kMarked);
  EXPECT_EQ(Record(3)[field::kMarkFlag.Offset], kNotMarked);
  RecipeIndexRecord dachs{Record(4)};
  Recipe recipe;
  ASSERT_TRUE(ReadRecipe(CurrentRecipeFiles(), dachs, recipe));
  EXPECT_EQ(recipe.Ingredients[0].Name, "Datteln");
  EXPECT_FALSE(dir_.Exists("_TEMPIND.$$$"));
}

// A crash at any write of a save leaves, once start-up has finished it, the
// old version or the new one (never both), and every other recipe.
TEST_F(RecipeEditorTest, ACrashWhileSavingNeverLosesTheRecipe) {
  for (long step = 1;; ++step) {
    DeleteRecipeFiles(CurrentRecipeFiles());
    Add("Apfel", {{"1", "", "Apfel"}}, {"a"});
    Add("Birne", {{"2", "", "Birnen"}}, {"b"});
    HandOver(1);
    TypeField("Apfelmus");
    Keys({"F10"});
    testhook::FailAtFileStep(step);
    bool crashed = false;
    try {
      EditRecipe();
    } catch (const testhook::SimulatedCrash&) {
      crashed = true;
    }
    testhook::FailAtFileStep(0);
    FinishInterruptedSave(Paths().DataDir);
    RecoverInterruptedWork(dir_.Path());
    EXPECT_FALSE(dir_.Exists("DATEN/SPEICHER.$$$")) << step;
    std::vector<std::string> titles;
    for (int n = 1; n <= RecipeCount(Paths().IndexFile); ++n) {
      RecipeIndexRecord record;
      ASSERT_TRUE(ReadRecord(Paths().IndexFile, n, record));
      Recipe read;
      EXPECT_TRUE(ReadRecipe(CurrentRecipeFiles(), record, read)) << step;
      if (read.Title != "Birne") {
        EXPECT_EQ(read.Ingredients.at(0).Name, "Apfel") << step;
      }
      titles.push_back(read.Title);
    }
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Birne"), titles.end()) << step;
    const bool old = std::find(titles.begin(), titles.end(), "Apfel") != titles.end();
    const bool now = std::find(titles.begin(), titles.end(), "Apfelmus") != titles.end();
    EXPECT_NE(old, now) << "crash at step " << step;
    if (!crashed) {
      EXPECT_GT(step, 6);  // the note, the three appends, the flag and the note's removal
      EXPECT_EQ(titles, (std::vector<std::string>{"Birne", "Apfelmus"}));
      break;
    }
    console_.FlushKeys();
  }
}

// After a power cut at any moment of a save, start-up leaves the old version
// or the new one, and every other recipe, whole.
TEST_F(RecipeEditorTest, APowerCutWhileSavingLeavesTheOldOrTheNewRecipe) {
  Add("Apfel", {{"1", "", "Apfel"}}, {"a"});
  Add("Birne", {{"2", "", "Birnen"}}, {"b"});
  HandOver(1);
  TypeField("Apfelmus");
  Keys({"F10"});
  const auto contents = [] {
    std::string out;
    for (int n = 1; n <= RecipeCount(Paths().IndexFile); ++n) {
      RecipeIndexRecord r;
      Recipe read;
      const bool whole = ReadRecord(Paths().IndexFile, n, r) && ReadRecipe(CurrentRecipeFiles(), r, read);
      out += read.Title + (whole ? "" : " (damaged)") + ": " +
             (read.Ingredients.empty() ? "" : read.Ingredients[0].Name) + "; ";
    }
    return out;
  };
  testing::ExpectOldOrNewAfterAnyPowerCut(
      dir_.Path(), [] { EditRecipe(); }, contents,
      [this] {
        FinishInterruptedSave(Paths().DataDir);
        RecoverInterruptedWork(dir_.Path());
      });
  EXPECT_EQ(contents(), "Birne: Birnen; Apfelmus: Apfel; ");
}

// A disk that takes not all of a save: what was written is taken back, the
// notice names the file and the reason, and the editor stays open with the
// recipe as typed, to be saved again once there is room.
TEST_F(RecipeEditorTest, AFullDiskKeepsTheEditorOpenAndTheFilesAsTheyWere) {
  Add("Apfel", {{"1", "", "Apfel"}}, {"a"});
  const auto files = [this] {
    return dir_.Read("DATEN/REZEPTE.IND") + "|" + dir_.Read("DATEN/REZEPTE.DAT") + "|" + dir_.Read("DATEN/REZEPTE.ZUT");
  };
  const std::string before = files();
  TypeField("Birnenkuchen");
  Keys({"F10"});
  {
    const testing::FileSizeLimit full(300);  // the blocks fit, the second record does not
    EXPECT_THROW(EditRecipe(), ScriptExhausted) << "the editor waits on the notice: the program goes on";
  }
  EXPECT_EQ(files(), before) << "the half-written record is taken back";
  EXPECT_TRUE(ScreenContains("Nicht gespeichert: Platz schaffen, dann erneut speichern"));
  EXPECT_TRUE(ScreenContains("Datei REZEPTE.IND: ")) << ScreenText();
  EXPECT_FALSE(dir_.Exists("DATEN/SPEICHER.$$$"));
}

// A purge that the disk does not take once the new version is stored: the
// program goes on and says the old version stays until the next start, the
// note stays, and the next start drops the old version, even where a sort
// has moved it since.
TEST_F(RecipeEditorTest, AFailedPurgeIsFinishedByTheNextStart) {
  const auto titles = [this] {
    std::string all;
    for (int n = 1; n <= RecipeCount(Paths().IndexFile); ++n) all += Trim(Record(n).substr(0, 60)) + "|";
    return all;
  };
  for (const bool sortedBetween : {false, true}) {
    DeleteRecipeFiles(CurrentRecipeFiles());
    Add("Birne", {{"2", "", "Birnen"}}, {"b"});
    Add("Apfel", {{"1", "", "Apfel"}}, {"a"});
    HandOver(2);
    TypeField("Apfelmus");
    Keys({"F10", "Esc"});
    const std::string blocked = dir_.Path() + "/DATEN/REZEPTE.IND.tmp$";  // the purged index cannot be written
    std::filesystem::create_directory(blocked);
    EXPECT_TRUE(EditRecipe());
    EXPECT_TRUE(ShownAtLastKey("Gespeichert. Die alte Fassung bleibt bis zum nächsten Start")) << ScreenText();
    EXPECT_TRUE(dir_.Exists("DATEN/SPEICHER.$$$"));
    EXPECT_EQ(titles(), "Birne|Apfel|Apfelmus|");
    std::filesystem::remove(blocked);
    if (sortedBetween) SortIndexFile(Paths().IndexFile, SortKey::kTitle);
    FinishInterruptedSave(Paths().DataDir);
    RecoverInterruptedWork(dir_.Path());
    EXPECT_EQ(titles(), sortedBetween ? "Apfelmus|Birne|" : "Birne|Apfelmus|");
    EXPECT_FALSE(dir_.Exists("DATEN/SPEICHER.$$$"));
  }
}

// A paste longer than the text area takes fills its last line and says so.
TEST_F(RecipeEditorTest, APasteThatFillsTheTextAreaIsTold) {
  Keys({"PgDn", "PgDn"});
  Type(std::string(150 * 78, 'x'));
  Keys({"Esc"});
  EXPECT_THROW(EditRecipe(), ScriptExhausted);
  EXPECT_NE(RowAtLastKey(21).find("Maximale Anzahl Zeilen erreicht !"), std::string::npos) << ScreenText();
}

TEST_F(RecipeEditorTest, EditFromTheMainListMovesToTheNewVersion) {
  Add("Apfel", {{"1", "", "Apfel"}}, {"a"});
  Add("Birne", {{"2", "", "Birnen"}}, {"b"});
  Add("Citrus", {{"3", "", "Zitronen"}}, {"c"});
  Keys({"Enter", "e", "F10"});
  Idle(1);  // the page empties the keyboard buffer after the editor
  Keys({"Esc"});
  ShowCurrentRecipeList();
  EXPECT_EQ(Cells(25, 67, 13), "000003/000003");
  EXPECT_EQ(Trim(Record(3).substr(0, 60)), "Apfel");
  EXPECT_EQ(Trim(Record(1).substr(0, 60)), "Birne");
}

}  // namespace
}  // namespace tellario
