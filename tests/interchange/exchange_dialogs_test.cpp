#include <gtest/gtest.h>

#include "base/config.h"
#include "interchange/exchange.h"
#include "interchange/export_format.h"
#include "interchange/web_export.h"
#include "platform/cp437.h"
#include "tests/interchange/recipe_values.h"
#include "tests/recipes/recipe_fixture.h"

namespace tellario {
namespace {

using testing::AppendExportRecipe;

using testing::Cp;

class ExchangeDialogs : public testing::RecipeDialogTest {
 protected:
  ExchangeDialogs() {
    Config().ExportOptions[0] = Config().ExportOptions[1] = Config().ExportOptions[2] = " ";
    Config().ImportOptions[0] = Config().ImportOptions[1] = " ";
  }
  std::vector<Recipe> Recipes() const { return testing::StoredRecipes(CurrentRecipeFiles()); }
  // True when a row showed the text when the last key was read.
  bool ShownAtLastKey(std::string_view utf8) const {
    for (int r = 1; r <= 25; ++r)
      if (RowAtLastKey(r).find(utf8) != std::string::npos) return true;
    return false;
  }
  // Runs the import menu up to the key the script no longer has.
  void ImportMenu_UntilScriptEnds() { EXPECT_THROW(ImportMenu(), ScriptExhausted); }
  // Runs the import menu on the file: the exchange format, the name typed, F10.
  void ImportFile(const std::string& name) {
    Keys({"Enter", "Ctrl+Y"});
    Type(name);
    Keys({"Enter", "F10"});
  }
};

TEST_F(ExchangeDialogs, ExportAllThenImportIntoANewDatabase) {
  Add("Apfelkuchen", {{"500", "g", "Mehl"}, {"3", "", "Eier"}}, {"Backen."});
  Add("Käsesuppe"_cp, {}, {});
  // Format list: the first entry; settings: F10; file dialog: the proposed name; the notice: any key.
  Keys({"Enter", "F10", "Enter", "x"});
  ExportMenu(false);
  EXPECT_TRUE(ShownAtLastKey("OK. 0000002 Rezepte exportiert. >>>Taste<<<"));
  const std::vector<Recipe> originals = Recipes();
  std::string expected;
  for (const Recipe& r : originals)
    AppendExportRecipe(r, ExportFormat::kExchange, {}, IngredientsEnd::kEmptyLine, expected);
  EXPECT_EQ(dir_.Read("AUSGABE/EXPORT.TL"), expected);
  EXPECT_FALSE(dir_.Exists("TEMP.$$$"));

  SetCurrentDatabase("NEU");
  ImportFile("AUSGABE/EXPORT.TL");
  Keys({"N"});  // keep the imported file
  ImportMenu();
  EXPECT_EQ(Cells(9, 4, 17), "Import-Datei: ...");
  EXPECT_EQ(Cells(11, 4, 16), "  Importiert: 2 ");
  EXPECT_EQ(Cells(13, 4, 16), "   Duplikate: 0 ");
  EXPECT_TRUE(ShownAtLastKey("Importierte Datei löschen  (J/N)?"));
  EXPECT_EQ(Recipes(), originals);
  EXPECT_TRUE(dir_.Exists("AUSGABE/EXPORT.TL"));
  EXPECT_FALSE(dir_.Exists("DATEN/CRC.DAT"));
  EXPECT_NE(dir_.Read("AUSGABE/IMPORT.TXT").find("Importiert   : 2"), std::string::npos);
}

TEST_F(ExchangeDialogs, WebPageExportWritesTheMarkedRecipesAsOnePage) {
  dir_.CopyShipped("DATEN/TL.MAS");
  Add("Apfelkuchen", {{"500", "g", "Mehl"}, {"3", "", "Eier"}}, {"Backen."});
  Add("Birnenkuchen");
  EXPECT_TRUE(SetMarkFlag(Paths().IndexFile, 1, kMarked));
  // The fourth format, F10, the proposed name, the notice.
  Keys({"Down", "Down", "Down", "Enter", "F10", "Enter", "x"});
  ExportMenu(true);
  EXPECT_TRUE(ShownAtLastKey("OK. 0000001 Rezepte exportiert. >>>Taste<<<"));
  const WebPageWriter writer(dir_.Read("DATEN/TL.MAS"), UnitTableKind::kGerman, {});
  std::string expected;
  writer.Begin(expected);
  writer.Append(Recipes()[0], expected);
  writer.End(expected);
  EXPECT_EQ(dir_.Read("AUSGABE/EXPORT.HTML"), expected);
  EXPECT_NE(expected.find("\"500 Gramm Mehl\""), std::string::npos) << "the shipped table writes the unit out";
}

TEST_F(ExchangeDialogs, WebPageImportReadsTheExportBack) {
  dir_.CopyShipped("DATEN/TL.MAS");
  Add("Apfelkuchen", {{"500", "g", "Mehl"}, {"3", "", "Eier"}}, {"Backen."});
  Add("Birnenkuchen", {{"1", "Pr", "Salz"}}, {"Schälen."_cp.str()});
  Keys({"Down", "Down", "Down", "Enter", "F10", "Enter", "x"});
  ExportMenu(false);
  const std::vector<Recipe> originals = Recipes();
  SetCurrentDatabase("NEU");
  // The fourth format, the page, F10, not the whole folder.
  Keys({"Down", "Down", "Down", "Enter", "Ctrl+Y"});
  Type("AUSGABE/EXPORT.HTML");
  Keys({"Enter", "F10", "N"});
  ImportMenu();
  EXPECT_NE(Row(11).find("  Importiert: 2 "), std::string::npos);
  const std::vector<Recipe> read = Recipes();
  ASSERT_EQ(read.size(), 2u);
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].Title, originals[i].Title);
    EXPECT_EQ(read[i].Preparation, originals[i].Preparation);
    ASSERT_EQ(read[i].Ingredients.size(), originals[i].Ingredients.size());
    for (std::size_t k = 0; k < read[i].Ingredients.size(); ++k) {
      EXPECT_EQ(read[i].Ingredients[k].Amount, originals[i].Ingredients[k].Amount);
      EXPECT_EQ(read[i].Ingredients[k].Unit, originals[i].Ingredients[k].Unit);
      EXPECT_EQ(read[i].Ingredients[k].Name, originals[i].Ingredients[k].Name);
    }
  }
  EXPECT_TRUE(dir_.Exists("AUSGABE/EXPORT.HTML"));  // a page is never offered for deletion
  EXPECT_NE(dir_.Read("AUSGABE/IMPORT.TXT").find("Importiert   : 2"), std::string::npos);
}

TEST_F(ExchangeDialogs, DuplicateQuestionDropAlways) {
  Add("Apfelkuchen");
  Add("Birnenkuchen");
  Keys({"Enter", "F10", "Enter", "x"});
  ExportMenu(false);
  ImportFile("AUSGABE/EXPORT.TL");
  Keys({"R", "J"});  // drop every duplicate; delete the imported file
  ImportMenu();
  EXPECT_EQ(Cells(13, 4, 16), "   Duplikate: 2 ");
  EXPECT_EQ(RecipeCount(Paths().IndexFile), 2);
  EXPECT_FALSE(dir_.Exists("AUSGABE/EXPORT.TL"));
}

TEST_F(ExchangeDialogs, DuplicateWindowAndItsKeys) {
  Keys({"x", "F1", "Esc", "i"});
  EXPECT_EQ(AskDuplicate(), DuplicateAnswer::kTakeAll);
  EXPECT_EQ(Cells(21, 21, 20), " Duplikat gefunden !");
  EXPECT_TRUE(ShownAtLastKey("Hinweis"));
  EXPECT_TRUE(ShownAtLastKey("Immer Verwerfen"));
}

TEST_F(ExchangeDialogs, SettingsRefuseBothConvertersAndKeepTheirValues) {
  Add("A");
  // Tick both, F10: the notice waits for Esc; untick the second, F10 starts; the file; the notice.
  // The refused F10 empties the keyboard: the rest comes after a pause.
  Keys({"Enter", "x", "Down", "x", "F10", "Esc"});
  Idle(100);
  Keys({"x", "F10", "Enter", "x"});
  ExportMenu(true);
  EXPECT_EQ(Config().ExportOptions[0], "X");
  EXPECT_EQ(Config().ExportOptions[1], " ");
  EXPECT_TRUE(ShownAtLastKey("OK. 0000000 Rezepte exportiert.")) << "nothing is marked";
  EXPECT_EQ(dir_.Read("AUSGABE/EXPORT.TL"), "");
}

TEST_F(ExchangeDialogs, MealMasterSpellingIsABoxOfTheMealMasterExportAndIsRemembered) {
  Add("A", {{"1,5", "EL", "Öl"_cp, 1}, {"2", "Ze", "Knoblauch", 2}});
  // The third format; Down twice to the third box, tick it, F10; the file; the notice.
  Keys({"Down", "Down", "Enter", "Down", "Down", "x", "F10", "Enter", "x"});
  ExportMenu(false);
  EXPECT_EQ(Config().ExportOptions[2], "X");
  EXPECT_NE(dir_.Read("AUSGABE/EXPORT.LST").find("  1 1/2 tb Öl"_cp), std::string::npos);
  EXPECT_TRUE(ShownAtLastKey("OK. 0000001 Rezepte, 1 Maß ohne Meal-Master-Kürzel."));
  // The other formats do not offer the box.
  Keys({"Enter", "Esc"});
  ExportMenu(false);
  EXPECT_FALSE(ShownAtLastKey("Meal-Master-Schreibweise"));
}

TEST_F(ExchangeDialogs, OutsideEncodingsAreConvertedAndReported) {
  const std::string recipe =
      "ZZZZZ\r\nTitel: Käsespätzle\r\nZUTATEN ---------\r\n      1    Zwiebel – groß\r\n"
      "ZUBEREITUNG -----------\r\nIn Butter bräunen \xFF.\r\nZZZZZ\r\n";
  dir_.Write("UTF8.TL", recipe);  // UTF-8 but for one byte
  ImportFile("UTF8.TL");
  Keys({"J", "Esc", "N"});  // show the report, leave it, keep the file
  ImportMenu();
  const std::vector<Recipe> r = Recipes();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Title, "Käsespätzle"_cp);
  EXPECT_EQ(r[0].Ingredients[0].Name, "Zwiebel - groß"_cp);
  EXPECT_EQ(r[0].Preparation, (std::vector<std::string>{"In Butter bräunen ?."_cp}));
  const std::string report = dir_.Read("AUSGABE/IMPORT.TXT");
  EXPECT_NE(report.find("Zeichensatz  : UTF-8"), std::string::npos) << report;
  EXPECT_NE(report.find("1 Zeichen ohne Entsprechung"), std::string::npos) << report;
  EXPECT_NE(report.find("1 ungültige Bytes, durch ? ersetzt"_cp), std::string::npos) << report;

  DeleteRecipeFiles(CurrentRecipeFiles());
  std::string latin1 = "ZZZZZ\r\nTitel: K\xE4sesp\xE4tzle\r\nZUTATEN ---------\r\nZUBEREITUNG -----------\r\nZZZZZ\r\n";
  dir_.Write("LATIN1.TL", latin1);
  ImportFile("LATIN1.TL");
  Keys({"N", "N"});
  ImportMenu();
  ASSERT_EQ(Recipes().size(), 1u);
  EXPECT_EQ(Recipes()[0].Title, "Käsespätzle"_cp);
}

TEST_F(ExchangeDialogs, OneHintThenTheLastQuestionOverTheRunWindow) {
  const auto longTitle = [this](std::string name, char letter) {
    dir_.Write(name, "ZZZZZ\r\nTitel: " + std::string(70, letter) + "\r\nZUTATEN ---------\r\nZZZZZ\r\n");
  };
  longTitle("A.TL", 'a');
  ImportFile("A.TL");
  ImportMenu_UntilScriptEnds();
  EXPECT_TRUE(ScreenContains("1 Hinweis im Importbericht. Ansehen (J/N)?"));

  longTitle("B.TL", 'b');
  ImportFile("B.TL");
  Keys({"J", "Esc"});  // the report, then back: the question stands over the run window
  ImportMenu_UntilScriptEnds();
  EXPECT_TRUE(ScreenContains("Importierte Datei löschen  (J/N)?"));
  EXPECT_EQ(Row(11, 4, 18), "  Importiert: 1");
  EXPECT_FALSE(ScreenContains("Importbericht")) << "the viewer's frame is gone";
  EXPECT_TRUE(ScreenContains("ESC Abbruch"));

  // Dropped as a duplicate: no hint is left, and the window says nothing came in.
  ImportFile("B.TL");
  Keys({"V"});
  ImportMenu_UntilScriptEnds();
  EXPECT_TRUE(ScreenContains("Importierte Datei löschen  (J/N)?"));
  EXPECT_TRUE(ScreenContains("Importiert: 0 - nichts importiert"));
}

TEST_F(ExchangeDialogs, AFileWithoutRecipesLeavesNoDatabaseBehind) {
  SetCurrentDatabase("LEER");
  dir_.Write("NICHTS.TL", "nur Text\r\n");
  ImportFile("NICHTS.TL");
  Keys({"N"});
  ImportMenu();
  EXPECT_FALSE(dir_.Exists("DATEN/LEER.IND"));
  EXPECT_FALSE(dir_.Exists("DATEN/LEER.DAT"));
  EXPECT_FALSE(dir_.Exists("DATEN/LEER.ZUT"));
}

}  // namespace
}  // namespace tellario
