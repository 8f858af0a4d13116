/*
 * Checks a recipe on its way into the editor form and back. HandOverText writes it out,
 * ReadHandOver parses it, EditorRecipeOf fills the form, and RecipeOfEditor makes a recipe of it
 * again, which AppendRecipe stores. One test takes recipes through the whole round and compares
 * the stored bytes, so nothing may get lost even where the form has less room. The others cover
 * moves between the form's fields, the cleaning of an edited field and the text from ZoomText.
 */
#include "recipes/recipe_editor_model.h"

#include <gtest/gtest.h>

#include "base/textutil.h"
#include "platform/cp437.h"
#include "store/hand_over.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

using testing::Cp;
using testing::TempProgramDir;

const std::string kHeading = std::string(1, HeadingMark);

// amount padded to 7, 0x1E, unit padded to 2, 0x1F, name.
std::string Entry(std::string amount, std::string unit, std::string name) {
  // resize cuts as well as pads, so a longer amount or unit would lose its end.
  amount.resize(7, ' ');
  unit.resize(2, ' ');
  return amount + AmountSeparator + unit + UnitSeparator + name;
}

TEST(HandOver, ReadsTheFileThePageWrites) {
  // The fixed part of an entry takes 7 + 1 + 2 + 1 = 11 characters, so a width of 38 leaves 27 for
  // the name. The second column follows after one more blank.
  const std::string text = "17\r\nPfannkuchen\r\n4\r\nPersonen\r\nSuppe kalt schnell warm gut viel mehr\r\n" +
                           PadRight(Entry("250", "g", "Mehl"), 38) + " " + Entry("3", "", "Eier") + "\r\n" + kHeading +
                           "Teig\r\n" + PadRight(Entry("1", "l", "Milch"), 38) + " " + kHeading + "Belag\r\n" +
                           "\r\n\x01\r\nR" + Cp("ü") + "hren.\r\n\r\n";
  const HandedOverRecipe h = ReadHandOver(text);
  EXPECT_EQ(h.RecordNumber, 17);
  const EditorRecipe form = EditorRecipeOf(h.Value);
  // The first five of the seven category words fill form fields; the other two wait in
  // MoreCategories, so that saving can put them back.
  EXPECT_EQ(form.Header,
            (std::array<std::string, 8>{"Pfannkuchen", "Suppe", "kalt", "schnell", "warm", "gut", "4", "Personen"}));
  EXPECT_EQ(form.MoreCategories, (std::vector<std::string>{"viel", "mehr"}));
  // A heading fills one slot: the next entry goes into the second column.
  const std::vector<IngredientSlot> slots(form.Ingredients.begin(), form.Ingredients.begin() + 6);
  EXPECT_EQ(slots, (std::vector<IngredientSlot>{{"250", "g", "Mehl"},
                                                {"3", "", "Eier"},
                                                {"", "", kHeading + "Teig"},
                                                {"1", "l", "Milch"},
                                                {"", "", kHeading + "Belag"},
                                                {}}));
  // The empty line at the end belongs to the text and must be kept.
  EXPECT_EQ(form.Text.Lines, (std::vector<std::string>{"R" + Cp("ü") + "hren.", ""}));
  // The form offers the full grid even though only five slots are filled.
  EXPECT_EQ(form.Pages(), kGridPages);
}

TEST(HandOver, AFileEndingEarlyGivesWhatItHolds) {
  const HandedOverRecipe h = ReadHandOver("x\r\nTitel\r\n" + Entry("1", "", "Ei"));
  // "x" is no number and gives 0.
  EXPECT_EQ(h.RecordNumber, 0);
  // The entry stands on the third line, where the portions belong, so it makes no ingredient.
  EXPECT_EQ(h.Value.Ingredients, (std::vector<IngredientSlot>{}));
  const EditorRecipe form = EditorRecipeOf(h.Value);
  EXPECT_EQ(form.Text.Lines, std::vector<std::string>{""});
}

// Every recipe goes through page, hand-over and editor and is saved again as
// the same bytes: more than 50 entries, overlong entries, extra category
// words, no preparation at all, more than 150 lines.
TEST(HandOver, EditingAndSavingUnchangedStoresTheSameRecipe) {
  TempProgramDir dir;
  const RecipeFiles files = DatabaseFiles("DATEN/", "REZEPTE");
  std::vector<Recipe> recipes(3);
  // The leading blank has to survive the round as well.
  recipes[0].Title = " Eintopf";
  recipes[0].Categories = {"Suppe", "kalt"};
  recipes[0].Portions = "4";
  recipes[0].PortionKind = "Teller";
  recipes[0].Ingredients = {{"250", "g", "Mehl"}, {"", "", kHeading + "Teig"}, {"2", "", "Eier"}};
  recipes[0].Preparation = {"Alles verr" + Cp("ü") + "hren.", ""};
  recipes[1].Title = "Riesig";
  recipes[1].Categories = {"a", "b", "c", "d", "e", "f", "g"};
  for (int i = 1; i <= 61; ++i)
    recipes[1].Ingredients.push_back({std::to_string(i), "g", "Zutat " + std::to_string(i)});
  // Each part is longer than its column: 8 characters against 7, 3 against 2 and 40 against 27.
  recipes[1].Ingredients.push_back({"12345678", "abc", std::string(40, 'n')});
  recipes[1].Ingredients.push_back({"", "", kHeading + std::string(45, 'h')});
  for (int i = 1; i <= 160; ++i) recipes[1].Preparation.push_back(std::string(i % 3 == 0 ? 120 : 5, 'p'));
  recipes[2].Title = "Leer";  // no preparation lines at all
  for (const Recipe& r : recipes) AppendRecipe(files, r);
  // Read before the loop, as saving there appends to the same files.
  const std::string zut = dir.Read("DATEN/REZEPTE.ZUT"), dat = dir.Read("DATEN/REZEPTE.DAT");

  // Records 1 to 3 stay where they are while the saved copies go in behind them.
  for (long n = 1; n <= 3; ++n) {
    RecipeIndexRecord record;
    ASSERT_TRUE(ReadRecord(files.IndexFile, n, record));
    Recipe read;
    ASSERT_TRUE(ReadRecipe(files, record, read));
    const HandedOverRecipe h = ReadHandOver(HandOverText(n, read));
    EXPECT_EQ(h.RecordNumber, n);
    const RecipeIndexRecord saved = AppendRecipe(files, RecipeOfEditor(EditorRecipeOf(h.Value)));
    // The copy's blocks are appended elsewhere in the files, so the record is compared only in its
    // first 165 bytes and the blocks by their content.
    EXPECT_EQ(saved.bytes.substr(0, 165), record.bytes.substr(0, 165)) << n;
    const BlockPosition a = record.IngredientBlock(), b = saved.IngredientBlock();
    const std::string newZut = dir.Read("DATEN/REZEPTE.ZUT");
    EXPECT_EQ(newZut.substr(static_cast<std::size_t>(b.Offset), static_cast<std::size_t>(b.Length)),
              zut.substr(static_cast<std::size_t>(a.Offset), static_cast<std::size_t>(a.Length)))
        << n;
    const BlockPosition t = record.TextBlock(), u = saved.TextBlock();
    EXPECT_EQ(
        dir.Read("DATEN/REZEPTE.DAT").substr(static_cast<std::size_t>(u.Offset), static_cast<std::size_t>(u.Length)),
        dat.substr(static_cast<std::size_t>(t.Offset), static_cast<std::size_t>(t.Length)))
        << n;
  }
}

TEST(EditorModel, GridMovesAcrossPagesWithTheIngredientNumber) {
  // Grid fields run from 9 to 14, three for each of the two ingredients on a page. So field 11 on
  // page 1 still belongs to ingredient 1, field 12 begins ingredient 2, and page 2 starts with
  // ingredient 3.
  FormPosition p{2, 11, 1};
  EXPECT_EQ(p.Ingredient(), 1);
  EXPECT_FALSE(MoveFieldDown(p, kGridPages));
  EXPECT_EQ(p.Ingredient(), 2);  // field 12
  EXPECT_FALSE(MoveFieldUp(p));
  EXPECT_EQ(p.Ingredient(), 1);
  p.Field = 14;
  // The result is true when the move changes the page.
  EXPECT_TRUE(MoveFieldDown(p, kGridPages));
  EXPECT_EQ(p.Page, 2);
  EXPECT_EQ(p.Field, 9);
  EXPECT_EQ(p.Ingredient(), 3);
  EXPECT_TRUE(MoveFieldUp(p));
  EXPECT_EQ(p.Page, 1);
  // Going back lands on field 12, the first of the page's second ingredient, and not on field 14,
  // from which the way down left.
  EXPECT_EQ(p.Field, 12);
  p = {2, 9, 1};
  EXPECT_FALSE(MoveFieldUp(p));
  EXPECT_EQ(p.Field, 9);
  p = {2, 14, kGridPages};
  // On the last field of the last page nothing moves; 25 pages of two make ingredient 50.
  EXPECT_FALSE(MoveFieldDown(p, kGridPages));
  EXPECT_EQ(p.Ingredient(), 50);
  p = {1, 8, 1};
  // Field 8 is the last one before the grid, and moving down does not step from it into the grid.
  EXPECT_FALSE(MoveFieldDown(p, kGridPages));
  EXPECT_EQ(p.Field, 8);
}

TEST(EditorModel, EditedFieldText) {
  // One character more than the field of 59 takes. When the first 59 come back unchanged, the old
  // text is kept whole; other input replaces it.
  const std::string title60(60, 't');
  const struct {
    std::string old, edited;
    std::size_t width;
    bool capitalise;
    std::string result;
  } cases[] = {
      {"", "  apfel  ", 59, true, "Apfel"},
      {"", Cp("ähre"), 59, true, Cp("Ähre")},
      {"", Cp("ßeta"), 59, true, Cp("ßeta")},
      {"", "250", 7, false, "250"},
      {title60, title60.substr(0, 59), 59, false, title60},  // passed through: kept whole
      {title60, "neu", 59, false, "neu"},
      {"",
       "a\x12"
       "b\x03",
       27, false, "a b"},
      {"", kHeading + "teig", 27, true, kHeading + "teig"},
  };
  // Outer blanks go, and control bytes become blanks, so one at the end disappears too.
  // Capitalising looks at the first character only: ß has no capital in CP437 and a heading starts
  // with its mark, so both stay as they are.
  for (const auto& c : cases) EXPECT_EQ(EditedField(c.old, c.edited, c.width, c.capitalise), c.result) << c.edited;
}

TEST(EditorModel, PageViewOfAHeadingInTheSecondColumn) {
  EditorRecipe form;
  form.Header = {"Kuchen", "Backen", "", "", "", "", "12", "St" + Cp("ü") + "cke"};
  form.Ingredients[0] = {"250", "g", "Mehl"};
  // This slot is the second column of the first row. The heading gets a line of its own, without
  // its mark, and the two slots after it still share a row.
  form.Ingredients[1] = {"", "", kHeading + "Teig"};
  form.Ingredients[2] = {"3", "", "Eier"};
  form.Ingredients[3] = {"1", "Pr", "Salz"};
  form.Text.Lines = {"Backen."};
  // Amounts stand to the right in 7 characters here, so "250" has four blanks in front, while in
  // the hand-over the blanks follow it.
  const std::string expected = "\r\n     Titel: Kuchen\r\n Kategorie: Backen     \r\n Portionen: 12 St" + Cp("ü") +
                               "cke\r\n\r\n" + std::string(37, ' ') + "Zutaten\r\n\r\n" + "    250 g  " +
                               PadRight("Mehl", 27) + "\r\nTeig\r\n" + "      3    " + PadRight("Eier", 27) + "  " +
                               "      1 Pr " + PadRight("Salz", 27) + "\r\n\r\n Zubereitung:\r\n\r\n Backen.\r\n";
  EXPECT_EQ(ZoomText(form), expected);
}

}  // namespace
}  // namespace tellario
