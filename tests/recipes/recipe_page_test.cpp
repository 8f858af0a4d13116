/*
 * Runs the recipe page with scripted keys against a small recipe database and reads back the
 * screen, the index and the printed files. A test adds its recipe, queues the keys, calls Show and
 * then checks; a page that asks for more keys than the script holds ends in ScriptExhausted. Most
 * scripts end with the Esc that closes the page, and RowAtLastKey and Cells give the screen as it
 * stood at that key. Show reads the record afresh, so a change stored by one call is there for the
 * next.
 */
#include "recipes/recipe_page.h"

#include <gtest/gtest.h>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "recipes/recipe_list.h"
#include "tests/recipes/recipe_fixture.h"

namespace tellario {
namespace {

using testing::Cp;
using testing::RecipeDialogTest;

const std::string kName27 = "Weizenmehl Type 405 gesiebt";

class RecipePageTest : public RecipeDialogTest {
 protected:
  // The heading takes a line of its own, so the five slots give three lines: Mehl with Eier, Teig,
  // Weizenmehl with Milch. Tests below also rely on the 4 portions and the categories Backen
  // Kuchen that the record gets from Add.
  RecipeIndexRecord AddPfannkuchen() {
    return Add("Pfannkuchen",
               {{"250", "g", "Mehl"},
                {"3", "", "Eier"},
                {"", "", std::string(1, HeadingMark) + "Teig"},
                {"1", "kg", kName27},
                {"125", "ml", "Milch"}},
               {"Alles verr" + Cp("ü") + "hren.", "Ausbacken."});
  }
  // Returns what ShowRecipe returns, the state of the mark on closing. n serves both as the number
  // on the page and as the database record, as if the whole index were listed.
  bool Show(long long n) {
    RecipePageInput input;
    input.IndexPath = Paths().IndexFile;
    input.RecordNumber = n;
    input.DatabaseRecord = n;
    input.RecordCount = RecipeCount(Paths().IndexFile);
    EXPECT_TRUE(ReadRecord(input.IndexPath, static_cast<long>(n), input.Record));
    return ShowRecipe(input);
  }
};

TEST_F(RecipePageTest, ShowsHeadAndIngredientLayout) {
  AddPfannkuchen();
  Keys({"Esc"});
  EXPECT_FALSE(Show(1));
  EXPECT_NE(RowAtLastKey(2).find("Titel: Pfannkuchen"), std::string::npos);
  EXPECT_EQ(Cells(4, 4, 24), "Kategorie: Backen Kuchen");
  EXPECT_EQ(Cells(6, 3, 76),
            Cp("───────────────────────────────────") + " Zutaten " + Cp("────────────────────────────────"));
  EXPECT_EQ(Cells(7, 3, 77), "    250 g  Mehl" + std::string(23, ' ') + "      3    Eier" + std::string(24, ' '));
  EXPECT_EQ(Cells(8, 3, 77), "Teig" + std::string(73, ' '));
  EXPECT_EQ(Cells(9, 3, 77), "      1 kg " + kName27 + "    125 ml Milch" + std::string(23, ' '));
  EXPECT_EQ(Cells(10, 3, 77), std::string(77, ' '));  // the block's closing LineEnd
  EXPECT_EQ(Cells(11, 3, 46), Cp("─────────────────────────────────") + " Zubereitung ");
  EXPECT_EQ(Cells(12, 3, 16), "Alles verr" + Cp("ü") + "hren.");
  EXPECT_EQ(Cells(24, 3, 19), "Portion: 4 Personen");
  EXPECT_EQ(Cells(24, 65, 14), "Markiert: Nein");
  EXPECT_EQ(Cells(25, 67, 13), "000001/000001");
  EXPECT_NE(RowAtLastKey(25).find("F10 Drucken  Markieren"), std::string::npos);
}

TEST_F(RecipePageTest, AMissingBlockFileIsReportedNotIgnored) {
  AddPfannkuchen();
  for (const char* file : {"DATEN/REZEPTE.DAT", "DATEN/REZEPTE.ZUT"}) {
    const std::string kept = dir_.Read(file);
    DeleteFile(file);
    // One Esc is enough: it answers the notice, and no page opens behind it that would need a
    // second key.
    Keys({"Esc"});
    EXPECT_FALSE(Show(1));
    EXPECT_NE(RowAtLastKey(21).find("Keine Rezeptdatenbank gefunden !"), std::string::npos) << file;
    // Written back so that the next round lacks one file and not two.
    dir_.Write(file, kept);
  }
}

TEST_F(RecipePageTest, MarkToggleIsReturnedAndShown) {
  AddPfannkuchen();
  Keys({"m", "Esc"});
  EXPECT_TRUE(Show(1));
  EXPECT_EQ(Cells(24, 65, 14), "Markiert: Ja  ");
  // Two presses cancel out, so Nein at the end also shows that the page handed the first mark back
  // to its caller and did not store it.
  Keys({"M", "M", "Esc"});
  EXPECT_FALSE(Show(1));
  EXPECT_EQ(Cells(24, 65, 14), "Markiert: Nein");
}

TEST_F(RecipePageTest, ScrollsTheLargestRecipeToItsLastLine) {
  std::vector<IngredientSlot> slots;
  for (int i = 0; i < kIngredientSlots; ++i) slots.push_back({"1", "g", "Zutat " + std::to_string(i + 1)});
  std::vector<std::string> preparation;
  for (int i = 0; i < 150; ++i) preparation.push_back("Zeile " + std::to_string(i + 1));
  Add("Gross", slots, preparation);
  Keys({"End", "Esc"});
  Show(1);
  EXPECT_EQ(Cells(23, 3, 9), "Zeile 150");
  EXPECT_EQ(Cells(22, 3, 9), "Zeile 149");
  Keys({"End", "Home", "PgDn", "Esc"});
  Show(1);
  EXPECT_EQ(Cells(6, 3, 77).substr(0, 17), "      1 g  Zutat ");  // line 19: an ingredient pair
  EXPECT_NE(Cells(6, 3, 77).find("Zutat 35"), std::string::npos);
}

TEST_F(RecipePageTest, KeepsItsColoursAfterTheUnitOverview) {
  std::vector<std::string> preparation;
  for (int i = 0; i < 30; ++i) preparation.push_back("Zeile " + std::to_string(i + 1));
  Add("Lang", {{"1", "g", "Salz"}}, preparation);
  dir_.CopyShipped("DATEN/TL.MAS");
  // m redraws the mark and Down scrolls, as 30 lines exceed the 18 rows; both draw after the
  // overview has gone and must use the page's colours again.
  Keys({"F8", "Esc", "m", "Down", "Esc"});  // the overview's viewer closes with Esc
  Show(1);
  const auto attribute = [this](int column, int row) {
    // Two bytes per cell, character then attribute, with column and row counted from 1: column 4
    // of row 4 gives (3 * 80 + 3) * 2 + 1 = 487.
    return console_.ShownAtLastKey()[((row - 1) * 80 + column - 1) * 2 + 1];
  };
  const std::uint8_t page = attribute(4, 4);  // "Kategorie: ", drawn when the page opened
  EXPECT_EQ(attribute(3, 6), page);
  EXPECT_EQ(attribute(75, 24), page);
  EXPECT_EQ(Cells(24, 65, 14), "Markiert: Ja  ");
}

TEST_F(RecipePageTest, LongCategoriesStayInsideTheFrameAndAChangeLeavesNoRest) {
  AddPfannkuchen();
  std::string index = IndexBytes();
  const std::string words = "Hauptgerich Vorspeisen1 Vorspeisen2 Vorspeisen3 Vorspeisen4 Sechstes1 Siebtes";
  index.replace(field::kCategories.Offset, field::kCategories.Width, PadRight(words, field::kCategories.Width));
  dir_.Write("DATEN/REZEPTE.IND", index);
  Keys({"Esc"});
  Show(1);
  // 11 characters of label and 77 of words make 88, cut to the 76 columns before the frame.
  EXPECT_EQ(Cells(4, 4, 76), CutTo("Kategorie: " + words, 76));
  EXPECT_EQ(Cells(4, 80, 1), Cp("│"));
  Keys({"K", "Ctrl+Y", "Enter", "Esc"});  // the first category emptied
  Show(1);
  // Without the first word and its blank 65 characters are left, and 11 + 65 fills the 76 columns
  // exactly.
  EXPECT_EQ(Cells(4, 4, 76), PadRight("Kategorie: " + words.substr(12), 76));
  EXPECT_EQ(Cells(4, 80, 1), Cp("│"));
}

TEST_F(RecipePageTest, ShortRecipeDoesNotScroll) {
  AddPfannkuchen();
  Keys({"PgDn", "Down", "End", "Esc"});
  Show(1);
  EXPECT_EQ(Cells(6, 3, 3), Cp("───"));
}

TEST_F(RecipePageTest, PrintsThroughThePrinterRoad) {
  AddPfannkuchen();
  // The port is a plain file name here, so the bytes sent to the printer can be read back.
  Config().PrinterPort = "DRUCKER.TXT";
  Keys({"F10", "n", "j", "Esc"});  // not into a file; then "Rezept ausdrucken (J/N)?"
  Show(1);
  RecipeIndexRecord record;
  EXPECT_TRUE(ReadRecord(Paths().IndexFile, 1, record));
  const RecipeLines lines = ReadRecipeLines(CurrentRecipeFiles(), record);
  const std::string printout =
      RecipePrintout("Pfannkuchen", "Backen Kuchen", BuildPageLines(lines.Ingredients, lines.Preparation));
  const std::string printed = dir_.Read("DRUCKER.TXT");
  EXPECT_EQ(printed.substr(0, printout.size()), printout);
  EXPECT_NE(printout.find("    250 g  Mehl"), std::string::npos);
  EXPECT_FALSE(dir_.Exists("PRNT.$$$"));
}

TEST_F(RecipePageTest, PrintsIntoAChosenFileByteForByte) {
  AddPfannkuchen();
  Keys({"F10", "j", "Ctrl+Y"});  // the file dialog starts in AUSGABE
  // The closing dot does not become part of the name: the file is read back as REZEPT.
  Type("REZEPT.");
  Keys({"Enter", "Esc"});
  Show(1);
  RecipeIndexRecord record;
  EXPECT_TRUE(ReadRecord(Paths().IndexFile, 1, record));
  const RecipeLines lines = ReadRecipeLines(CurrentRecipeFiles(), record);
  EXPECT_EQ(dir_.Read("AUSGABE/REZEPT"),
            RecipePrintout("Pfannkuchen", "Backen Kuchen", BuildPageLines(lines.Ingredients, lines.Preparation)));
  EXPECT_FALSE(dir_.Exists("PRNT.$$$"));
}

TEST_F(RecipePageTest, PrintIntoAFileRefusesProgramFilesAndAsksBeforeReplacing) {
  AddPfannkuchen();
  const std::string index = dir_.Read("DATEN/REZEPTE.IND");
  dir_.Write("NOTIZ.TXT", "meine Notiz");
  // The database index: refused with a notice, the index untouched.
  Keys({"F10", "j", "Ctrl+Y"});
  Type("../DATEN/REZEPTE.IND");
  Keys({"Enter", "Esc"});
  // A file of the user's outside AUSGABE: kept after "N", replaced after "J".
  Keys({"F10", "j", "Ctrl+Y"});
  Type("../NOTIZ.TXT");
  Keys({"Enter", "n", "F10", "j", "Ctrl+Y"});
  Type("../NOTIZ.TXT");
  Keys({"Enter", "j", "Esc"});
  Show(1);
  EXPECT_EQ(dir_.Read("DATEN/REZEPTE.IND"), index);
  EXPECT_NE(dir_.Read("NOTIZ.TXT").find("Pfannkuchen"), std::string::npos);
}

TEST_F(RecipePageTest, ChangedTitleIsShownPrintedAndSignalled) {
  AddPfannkuchen();
  Keys({"t", "Ctrl+Y"});
  Type("Crepes");
  Keys({"Enter", "F10", "j", "Ctrl+Y"});
  Type("R.TXT");
  Keys({"Enter", "Esc"});
  Show(1);
  EXPECT_NE(RowAtLastKey(2).find("Titel: Crepes"), std::string::npos);
  EXPECT_EQ(RowAtLastKey(2).find("Pfannkuchen"), std::string::npos);
  EXPECT_NE(dir_.Read("AUSGABE/R.TXT").find("\r\n    Titel: Crepes\r\n"), std::string::npos);
  EXPECT_EQ(RecipeSignal(), kSignalRedraw);
  // Opened once more without a change, the page leaves the signal empty, so a caller has to read
  // it before opening the next page.
  Keys({"Esc"});
  Show(1);
  EXPECT_EQ(RecipeSignal(), "");
}

TEST_F(RecipePageTest, DamagedRecordShowsWhatCanBeRead) {
  AddPfannkuchen();
  std::string index = IndexBytes();
  index.replace(field::kIngredientLength.Offset, 9, "99999    ");
  index.replace(field::kTextOffset.Offset, 9, "88888    ");
  dir_.Write("DATEN/REZEPTE.IND", index);
  Keys({"Esc"});
  // The Esc answers the notice and the page then finds no key. That makes the notice the screen of
  // the last key, which the next check reads.
  EXPECT_THROW(Show(1), ScriptExhausted);
  EXPECT_NE(RowAtLastKey(22).find("Rezept \"Pfannkuchen\" ist beschädigt: gezeigt wird, was lesbar ist <ESC>"),
            std::string::npos);
  Keys({"Esc", "End", "Esc"});
  Show(1);
  EXPECT_EQ(Cells(7, 3, 15), "    250 g  Mehl");
}

// The editor stores preparation lines of 78 characters: all of them show.
TEST_F(RecipePageTest, LongestPreparationLineShowsWhole) {
  // 78 characters fill columns 2 to 79. With no ingredients the empty line and the second rule
  // take rows 7 and 8, so the preparation starts in row 9.
  const std::string line78 = "A" + std::string(76, '-') + "Z";
  Add("Lang", {}, {line78, "kurz"});
  Keys({"Esc"});
  Show(1);
  const std::string frame = Cp("│");
  EXPECT_EQ(Cells(9, 1, 80), frame + line78 + frame);
  EXPECT_EQ(Cells(10, 1, 7), frame + " kurz ") << "shorter lines keep column 3";
}

// A title change on a page whose title filled the frame row leaves nothing of it.
TEST_F(RecipePageTest, TitleChangeClearsTheWholeFrameRow) {
  Add(std::string(60, 'T'));
  Keys({"t", "Ctrl+Y"});
  Type("Kurz");
  Keys({"Enter", "Esc"});
  Show(1);
  const std::string top = Cp(RowAtLastKey(2));
  EXPECT_EQ(top.find('T'), top.find("Titel: Kurz")) << top;
  EXPECT_EQ(top.find("TT"), std::string::npos) << top;
}

TEST_F(RecipePageTest, ControlBytesOfADamagedRecordStayInTheirLine) {
  Add("Suppe", {{"1", "l", "Br\rhe"}}, {"Erst\r kochen\n, dann\b\b essen"});
  std::string index = IndexBytes();
  // Overwrites the k of Backen. The control bytes take one cell like other characters and do not
  // move the cursor, so the text after them stays in its row.
  index[field::kCategories.Offset + 3] = '\n';
  dir_.Write("DATEN/REZEPTE.IND", index);
  Keys({"Esc"});
  Show(1);
  const std::string frame = Cp("│");
  EXPECT_EQ(Cells(4, 1, 20), frame + "  Kategorie: Bac\nen");
  EXPECT_EQ(Cells(7, 1, 18), frame + "       1 l  Br\rhe");
  EXPECT_EQ(Cells(9, 1, 29), frame + " Erst\r kochen\n, dann\b\b essen");
  EXPECT_EQ(Cells(10, 1, 3), frame + "  ");
}

TEST_F(RecipePageTest, OpenedFromTheListWithoutMarkColumnAndMarkWrittenBack) {
  AddPfannkuchen();
  EXPECT_TRUE(SetMarkFlag(Paths().IndexFile, 1, 'M'));
  Keys({"Enter", "m", "Esc"});
  Keys({"Esc"});
  ShowCurrentRecipeList();
  // Byte 201 holds the mark: M when set, # when not. The list passes the stored M to the page, so
  // one m clears it, and opening the recipe again without m leaves it cleared.
  EXPECT_EQ(Record(1)[201], '#');
  Keys({"Enter", "Esc", "Esc"});
  ShowCurrentRecipeList();
  EXPECT_EQ(Record(1)[201], '#');
}

TEST_F(RecipePageTest, PortionsScaleTheAmountsAndTheSameNumberOrEscShowTheStoredRecipe) {
  AddPfannkuchen();  // for 4
  // 6 portions instead of 4 give the factor 1.5: 250 becomes 375 and 3 becomes 4 1/2, while 125 ml
  // comes to 187.5 and shows as 190. Row 24 keeps the stored number.
  Keys({"p", "Ctrl+Y"});
  Type("6");
  Keys({"Enter", "Esc"});
  Show(1);
  EXPECT_EQ(Cells(3, 4, 40), "umgerechnet auf 6 Portionen (Rezept: 4) ");
  EXPECT_EQ(Cells(7, 3, 77), "    375 g  Mehl" + std::string(23, ' ') + "  4 1/2    Eier" + std::string(24, ' '));
  EXPECT_EQ(Cells(9, 3, 77), "  1 1/2 kg " + kName27 + "    190 ml Milch" + std::string(23, ' '));
  EXPECT_EQ(Cells(24, 3, 19), "Portion: 4 Personen");

  const std::string stored = "    250 g  Mehl";
  Keys({"p", "Ctrl+Y"});
  Type("6");
  Keys({"Enter", "p", "Enter", "Esc"});  // the form offers the stored number
  Show(1);
  EXPECT_EQ(Cells(3, 4, 40), std::string(40, ' '));
  EXPECT_EQ(Cells(7, 3, 15), stored);
  Keys({"p", "Ctrl+Y"});
  Type("2");
  Keys({"Enter", "p", "Esc", "Esc"});
  Show(1);
  EXPECT_EQ(Cells(3, 4, 40), std::string(40, ' '));
  EXPECT_EQ(Cells(7, 3, 15), stored);
}

TEST_F(RecipePageTest, NoNumberInThePortionsAsksForAFactor) {
  AddPfannkuchen();
  std::string index = IndexBytes();
  // Blanks in place of the 4 leave no number to scale from, so the form asks for a factor; 1,5
  // with a decimal comma turns 250 into 375.
  index.replace(field::kPortions.Offset, field::kPortions.Width, "    ");
  dir_.Write("DATEN/REZEPTE.IND", index);
  Keys({"p"});
  Type("abc");
  Keys({"Enter"});  // not a number: a notice, the form stays
  Type(" ");
  Idle(1);  // the form empties the keyboard buffer after the notice
  Keys({"Ctrl+Y"});
  Type("1,5");
  Keys({"Enter", "Esc"});
  Show(1);
  EXPECT_EQ(Cells(3, 4, 29), "umgerechnet mit Faktor 1,5   ");
  EXPECT_EQ(Cells(7, 3, 15), "    375 g  Mehl");
}

TEST_F(RecipePageTest, ScaledPagePrintsScaledWithItsNote) {
  AddPfannkuchen();
  Keys({"p", "Ctrl+Y"});
  Type("6");
  Keys({"Enter", "F10", "j", "Ctrl+Y"});
  Type("R.TXT");
  Keys({"Enter", "Esc"});
  Show(1);
  const std::string printed = dir_.Read("AUSGABE/R.TXT");
  // The note follows the title, indented by 11 so that it stands below the title text.
  EXPECT_NE(printed.find("    Titel: Pfannkuchen\r\n           umgerechnet auf 6 Portionen (Rezept: 4)\r\n"
                         "Kategorie: Backen Kuchen\r\n"),
            std::string::npos)
      << printed;
  EXPECT_NE(printed.find("\r\n    375 g  Mehl" + std::string(23, ' ') + "  4 1/2    Eier"), std::string::npos);
  EXPECT_NE(printed.find("  1 1/2 kg " + kName27 + "    190 ml Milch"), std::string::npos);
}

TEST_F(RecipePageTest, EditorGetsTheStoredRecipeAndTheScaledPageSaysSo) {
  AddPfannkuchen();
  const std::string index = IndexBytes();
  Keys({"p", "Ctrl+Y"});
  Type("8");
  Keys({"Enter", "e"});
  Type(" ");
  Idle(1);
  // The blank answers the notice and the editor then runs out of keys. RowAtLastKey still shows
  // the notice, ScreenText the editor left open by the exception. 8 portions for 4 would double
  // 250 to 500, which must not appear there.
  EXPECT_THROW(Show(1), ScriptExhausted);
  std::string screen;
  for (int row = 1; row <= 25; ++row) screen += RowAtLastKey(row) + "\n";
  EXPECT_NE(screen.find("Der Editor zeigt das Rezept, wie es gespeichert ist"), std::string::npos) << screen;
  EXPECT_NE(ScreenText().find("250"), std::string::npos) << ScreenText();
  EXPECT_EQ(ScreenText().find("500"), std::string::npos) << ScreenText();
  EXPECT_EQ(IndexBytes(), index);
}

}  // namespace
}  // namespace tellario
