/*
 * Tests the reading of recipe files in the exchange format, first the parser alone, then the whole
 * import into a recipe database. The parser tests build their text with Lines and OneRecipe, and
 * Parse gathers the recipes and problems that come out. The later tests share ImportFrameTest: its
 * Import sends text through the parser, the duplicate check and the record files, Answers stands
 * in for the person at the screen, and results are read back from the database. AwkwardRecipes and
 * GeneratedRecipes supply the recipes for the round trip and for the runs that are broken off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "base/file_journal.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "base/work_files.h"
#include "interchange/duplicate_check.h"
#include "interchange/exchange_importer.h"
#include "interchange/export_format.h"
#include "interchange/import_run.h"
#include "interchange/import_text.h"
#include "platform/cp437.h"
#include "store/recipe_base.h"
#include "tests/interchange/recipe_values.h"
#include "tests/support/power_loss.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

// A title as the record's field holds it, which the check hashes: trimmed and padded to 60.
std::string CheckedTitle(std::string_view title) { return PadRight(Trim(title), 60); }

using testing::AppendExportRecipe;

using testing::TempProgramDir;

// Each entry ends in CR LF, the last one too, so an empty string makes one empty line and two
// results can be joined without a separator.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// What one run of the parser produced: the recipes handed to its sink, in file order, and the
// problems, which may concern recipes missing from the first list.
struct Parsed {
  std::vector<ImportedRecipe> recipes;
  std::vector<ImportProblem> problems;
};

// Takes every recipe: the sink returns true, which tells the parser to go on;
// StopsWhenTheSinkSaysSo shows the other answer. Both lists are filled by the time
// ExchangeImporter returns.
Parsed Parse(std::string_view text, UmlautOptions umlauts = {}) {
  Parsed p;
  ImportLines in(text);
  ExchangeImporter(
      in, ParseOptions{umlauts},
      [&p](ImportedRecipe&& r) {
        p.recipes.push_back(std::move(r));
        return true;
      },
      p.problems);
  return p;
}

// One recipe of the exchange format around the given head and body lines.
std::string OneRecipe(std::initializer_list<std::string> head, std::initializer_list<std::string> ingredients,
                      std::initializer_list<std::string> preparation) {
  std::string text = Lines({"ZZZZZ Rezepte von \"Tellario\" v1.4", ""});
  text += Lines(head);
  text += Lines({"", "ZUTATEN " + std::string(68, '-'), ""});
  text += Lines(ingredients);
  text += Lines({"", "ZUBEREITUNG " + std::string(64, '-')});
  text += Lines(preparation);
  text += Lines({"", "ZZZZZ", ""});
  return text;
}

// The column is 1 or 2 for a slot read from the left or right half of a line. Recipes built by
// hand pass 0 and get their column when they are stored and read back.
IngredientSlot Slot(std::string amount, std::string unit, std::string name, int column) {
  return {std::move(amount), std::move(unit), std::move(name), column};
}

TEST(ExchangeImporter, HeadFields) {
  struct Case {
    std::string head;
    std::string title;
    std::vector<std::string> categories;
    std::string portions, kind;
  };
  // Quotation marks go only when they enclose the whole title, so "21" Club keeps its own.
  // Categories may be parted by commas or blanks. The portion line is split after its first word,
  // which makes 2 and "große Bleche" of the last case; a number alone leaves the kind empty.
  const std::vector<Case> cases = {
      {"Titel: \"Apfelkuchen\"", "Apfelkuchen", {}, "", ""},
      {"Titel: \"21\" Club", "\"21\" Club", {}, "", ""},
      {"Kategorien: Suppe, Vorspeise", "T", {"Suppe", "Vorspeise"}, "", ""},
      {"Kategorieen: Suppe  Vorspeise", "T", {"Suppe", "Vorspeise"}, "", ""},
      {"Portion: 4 portionen", "T", {}, "4", "portionen"},
      {"Portion: 6", "T", {}, "6", ""},
      {"Portion: 2 große Bleche"_cp, "T", {}, "2", "große Bleche"_cp},
  };
  for (const Case& c : cases) {
    // rfind with position 0 tests for a prefix. The other cases need a title line added, since a
    // recipe without one is skipped and the size check below would fail.
    const bool hasTitle = c.head.rfind("Titel:", 0) == 0;
    const Parsed p = Parse(hasTitle ? OneRecipe({"       " + c.head}, {}, {})
                                    : OneRecipe({"       Titel: T", "  " + c.head}, {}, {}));
    ASSERT_EQ(p.recipes.size(), 1u) << c.head;
    const Recipe& r = p.recipes[0].Value;
    EXPECT_EQ(r.Title, c.title) << c.head;
    EXPECT_EQ(r.Categories, c.categories) << c.head;
    EXPECT_EQ(r.Portions, c.portions) << c.head;
    EXPECT_EQ(r.PortionKind, c.kind) << c.head;
  }
}

TEST(ExchangeImporter, RecipeWithoutCategoriesKeepsItsOwnFieldsAndTheNextRecipeIsWhole) {
  const std::string text =
      OneRecipe({"       Titel: Erste", "  Kategorien: ", "     Portion: 2 Teller"}, {"      1    Ei"}, {"Kochen."}) +
      OneRecipe({"       Titel: Zweite", "  Kategorien: Suppe", "     Portion: 4 Personen"}, {}, {});
  const Parsed p = Parse(text);
  ASSERT_EQ(p.recipes.size(), 2u);
  EXPECT_TRUE(p.recipes[0].Value.Categories.empty());
  // An empty category line must not swallow the line after it, or the portions would be missing
  // here.
  EXPECT_EQ(p.recipes[0].Value.Portions, "2");
  EXPECT_EQ(p.recipes[0].Value.Ingredients, (std::vector{Slot("1", "", "Ei", 1)}));
  EXPECT_EQ(p.recipes[0].Value.Preparation, (std::vector<std::string>{"Kochen."}));
  EXPECT_EQ(p.recipes[1].Value.Title, "Zweite");
  EXPECT_EQ(p.recipes[1].Value.Categories, (std::vector<std::string>{"Suppe"}));
  EXPECT_EQ(p.recipes[0].Line, 1);
  // The first recipe fills 15 lines: 2 at the top, 3 of the head, 3 around ZUTATEN, 1 ingredient,
  // 2 before the text, 1 of text and 3 at the end. The second therefore opens at 16.
  EXPECT_EQ(p.recipes[1].Line, 16);
  EXPECT_TRUE(p.problems.empty());
}

TEST(ExchangeImporter, IngredientLines) {
  // 27 characters is the full width of a name. Behind the 11 places of amount and unit it runs to
  // offset 38, while the right half of a line begins at 36, so a long left name and a long right
  // amount can claim the same two places.
  const std::string name27 = "Zucker extrafein gemahlen a";
  struct Case {
    std::string line;
    std::vector<IngredientSlot> slots;
  };
  // An amount has seven places, set to the right, then come a blank, two places for the unit and a
  // blank. In the third case 15 characters and 21 blanks put 1234567 at offset 36. Dashes around a
  // text make it a heading, kept as a name behind HeadingMark; a colon is added unless the text
  // already ends in one.
  const std::vector<Case> cases = {
      {"    500 g  Mehl", {Slot("500", "g", "Mehl", 1)}},
      {"      1    " + name27, {Slot("1", "", name27, 1)}},
      // A second amount of seven characters does not run into the first name.
      {"    500 g  Mehl" + std::string(21, ' ') + "1234567 EL Wasser",
       {Slot("500", "g", "Mehl", 1), Slot("1234567", "EL", "Wasser", 2)}},
      {std::string(36, ' ') + "    250 ml Milch", {Slot("250", "ml", "Milch", 2)}},
      {"---------------------Teig--------------------", {Slot("", "", HeadingMark + std::string("Teig:"), 1)}},
      {"------------------Für den Teig:-------------"_cp.str(),
       {Slot("", "", HeadingMark + "Für den Teig:"_cp.str(), 1)}},
  };
  for (const Case& c : cases) {
    const Parsed p = Parse(OneRecipe({"Titel: T"}, {c.line, ""}, {}));
    ASSERT_EQ(p.recipes.size(), 1u) << c.line;
    EXPECT_EQ(p.recipes[0].Value.Ingredients, c.slots) << c.line;
  }
}

// OneRecipe puts an empty line in front of ZZZZZ, and that one is not part of the result: six
// lines go in and six come back. The tab at the start of a line is widened to eight blanks.
TEST(ExchangeImporter, PreparationComesBackAsItWasWritten) {
  // Leading blanks and every empty line stay; trailing blanks and tabs are the file's, not the text's.
  const Parsed p = Parse(OneRecipe({"Titel: T"}, {}, {"", "  eingerückt"_cp, "", "", "Ende  ", "\tTab"}));
  ASSERT_EQ(p.recipes.size(), 1u);
  EXPECT_EQ(p.recipes[0].Value.Preparation,
            (std::vector<std::string>{"", "  eingerückt"_cp, "", "", "Ende", "        Tab"}));
}

// Each block feeds a different kind of damage, and the outcomes differ: a missing end line is
// accepted without a problem, a missing title skips the recipe, a cut inside the head keeps the
// recipe and names a problem. The last input states its length of 3 because its first byte is a
// NUL, which would otherwise end the string.
TEST(ExchangeImporter, DamagedAndUnusualInput) {
  // No end line: the last line is preparation too; trailing empty lines are not.
  Parsed p =
      Parse(Lines({"ZZZZZ", "Titel: A", "ZUTATEN ---------", "ZUBEREITUNG -----------", "Letzte Zeile", "", ""}));
  ASSERT_EQ(p.recipes.size(), 1u);
  EXPECT_EQ(p.recipes[0].Value.Preparation, (std::vector<std::string>{"Letzte Zeile"}));
  EXPECT_TRUE(p.problems.empty());

  // A recipe without a title is skipped and named; the next one is read.
  p = Parse(Lines({"Text davor", "", "Rezepte von \"TELLARIO\"", "Kategorien: X", "ZUTATEN ---------", "      1    Ei",
                   "ZZZZZ"}) +
            OneRecipe({"Titel: B"}, {}, {}));
  ASSERT_EQ(p.recipes.size(), 1u);
  EXPECT_EQ(p.recipes[0].Value.Title, "B");
  ASSERT_EQ(p.problems.size(), 1u);
  EXPECT_EQ(p.problems[0].Line, 3);
  EXPECT_TRUE(p.problems[0].RecipeSkipped);

  // Input that ends inside the head: the title found is written, the cut is named.
  p = Parse(Lines({"ZZZZZ", "Titel: Halb", "Kategorien: Suppe"}));
  ASSERT_EQ(p.recipes.size(), 1u);
  EXPECT_EQ(p.recipes[0].Value.Categories, (std::vector<std::string>{"Suppe"}));
  ASSERT_EQ(p.problems.size(), 1u);
  EXPECT_FALSE(p.problems[0].RecipeSkipped);

  // Nothing but text, odd bytes and a very long line: no recipe, no crash.
  EXPECT_TRUE(Parse(std::string("\0\x01\xff", 3) + std::string(100000, 'x') + "\rZZZ").recipes.empty());
}

TEST(ExchangeImporter, AMissingIngredientLineIsReadOnAndNamed) {
  // The head, then ingredients without their ZUTATEN line; the next recipe is whole.
  const Parsed p =
      Parse(Lines({"ZZZZZ", "Titel: Ohne", "Portion: 2", "", "    500 g  Mehl",
                   "-------------------Teig-------------------", "ZUBEREITUNG -----------", "Kneten.", "ZZZZZ"}) +
            OneRecipe({"Titel: Danach"}, {"      1    Ei"}, {}));
  ASSERT_EQ(p.recipes.size(), 2u);
  EXPECT_EQ(p.recipes[0].Value.Portions, "2");
  EXPECT_EQ(p.recipes[0].Value.Ingredients,
            (std::vector{Slot("500", "g", "Mehl", 1), Slot("", "", HeadingMark + std::string("Teig:"), 1)}));
  EXPECT_EQ(p.recipes[0].Value.Preparation, (std::vector<std::string>{"Kneten."}));
  EXPECT_EQ(p.recipes[1].Value.Ingredients, (std::vector{Slot("1", "", "Ei", 1)}));
  ASSERT_EQ(p.problems.size(), 1u);
  EXPECT_EQ(p.problems[0].Line, 5);
  EXPECT_NE(p.problems[0].Text.find("ZUTATEN"), std::string::npos);
  EXPECT_FALSE(p.problems[0].RecipeSkipped);
}

// With the first option set, ae and ue become umlauts in the title, the categories, the ingredient
// names and the preparation. A heading keeps its letters, so Aepfel only gains its colon.
TEST(ExchangeImporter, ConvertsWhatItReadsButNotHeadings) {
  const Parsed p =
      Parse(OneRecipe({"Titel: Kaesekuchen", "Kategorien: Gebaeck"},
                      {"      1    Quark aus Baeckerei", "------------------Aepfel------------------"}, {"Ruehren."}),
            {true, false});
  ASSERT_EQ(p.recipes.size(), 1u);
  const Recipe& r = p.recipes[0].Value;
  EXPECT_EQ(r.Title, "Käsekuchen"_cp);
  EXPECT_EQ(r.Categories, (std::vector<std::string>{"Gebäck"_cp}));
  EXPECT_EQ(r.Ingredients[0].Name, "Quark aus Bäckerei"_cp);
  EXPECT_EQ(r.Ingredients[1].Name, HeadingMark + std::string("Aepfel:"));
  EXPECT_EQ(r.Preparation, (std::vector<std::string>{"Rühren."_cp}));
}

// The sink raises taken to 1 and returns 1 < 1, which is false, so it refuses at the first recipe.
// Were it called for the second as well, taken would end at 2.
TEST(ExchangeImporter, StopsWhenTheSinkSaysSo) {
  std::vector<ImportProblem> problems;
  int taken = 0;
  const std::string text = OneRecipe({"Titel: A"}, {}, {}) + OneRecipe({"Titel: B"}, {}, {});
  ImportLines in(text);
  ExchangeImporter(
      in, {}, [&taken](ImportedRecipe&&) { return ++taken < 1; }, problems);
  EXPECT_EQ(taken, 1);
}

// Knödel and scharf share the checksum 47090, and
// ChecksumCollisionWithADifferentTitleIsNoDuplicate builds on that pair: if the checksum changes,
// both tests need a new one. The padding in CheckedTitle makes trailing blanks irrelevant, while
// upper and lower case give different sums.
TEST(TitleChecksum, KnownValuesAndCollisions) {
  EXPECT_EQ(TitleChecksum(CheckedTitle("abc")), 19570);
  EXPECT_EQ(TitleChecksum(CheckedTitle("Knödel"_cp)), 47090);
  EXPECT_EQ(TitleChecksum(CheckedTitle("scharf")), 47090);
  EXPECT_EQ(TitleChecksum(CheckedTitle("abc   ")), TitleChecksum(CheckedTitle("abc")));
  EXPECT_NE(TitleChecksum(CheckedTitle("ABC")), TitleChecksum(CheckedTitle("abc")));
}

// ---- the frame: duplicates, record assembly, round trip, interruption ----

class Answers : public ImportScreen {
 public:
  // The answers are handed out in order. Once the list is used up, a question is answered with
  // kDrop and asked_ stays as it is, so Asked() tells how many entries of the list were used.
  explicit Answers(std::vector<DuplicateAnswer> answers = {}) : answers_(std::move(answers)) {}
  void ShowTitle(const std::string&) override {}
  void ShowCounters(const ImportCounters&) override {}
  DuplicateAnswer AskDuplicate() override {
    return asked_ < answers_.size() ? answers_[asked_++] : DuplicateAnswer::kDrop;
  }
  // False here ends the run early, as the Stop class further down does.
  bool KeepGoing() override { return true; }
  std::size_t Asked() const { return asked_; }

 private:
  std::vector<DuplicateAnswer> answers_;
  std::size_t asked_ = 0;
};

class ImportFrameTest : public ::testing::Test {
 protected:
  // Problems of an earlier call are cleared first, so problems_ describes the last import alone
  // and has to be checked before the next one.
  ImportCounters Import(const std::string& text, Answers& answers) {
    problems_.clear();
    return ImportRecipes(text, ExchangeImporter, {}, files_, checksums_, answers, problems_);
  }
  // With no answers given, a duplicate is dropped. Tests that want the same title stored twice
  // must pass their own Answers.
  ImportCounters Import(const std::string& text) {
    Answers none;
    return Import(text, none);
  }
  std::vector<Recipe> Recipes() const { return testing::StoredRecipes(files_); }
  std::string ExportAll() const {
    std::string out;
    for (const Recipe& r : Recipes())
      AppendExportRecipe(r, ExportFormat::kExchange, {}, IngredientsEnd::kEmptyLine, out);
    return out;
  }
  // Every title is closed by a semicolon, so one comparison checks the titles, their number and
  // their order.
  std::string Titles() const {
    std::string t;
    for (const Recipe& r : Recipes()) t += r.Title + ";";
    return t;
  }

  // Members are initialised in the order of their declaration, and both files_ and checksums_ call
  // dir_.Path(), so dir_ must stay in front of them.
  TempProgramDir dir_;
  RecipeFiles files_ = DatabaseFiles(dir_.Path() + "/DATEN/", "REZEPTE");
  std::string checksums_ = dir_.Path() + "/DATEN/CRC.DAT";
  std::vector<ImportProblem> problems_;
};

// A disk that takes not all of an import: what the failed write left is
// taken back, the count says what is stored, and the program goes on.
TEST_F(ImportFrameTest, AFullDiskStopsTheRunAndCountsWhatIsStored) {
  Import(OneRecipe({"Titel: Erstes"}, {"    500 g  Mehl"}, {"Backen."}));
  // An index record has 218 bytes, so 51 of them need 11118, far over the limit of 1000 set below.
  // The 51 texts of 8 bytes each (Backen. and an end byte) come to 408 and fit. The run thus fails
  // when .DAT has already grown, and the contents saved here show whether that growth was undone.
  const std::string ind = dir_.Read("DATEN/REZEPTE.IND"), dat = dir_.Read("DATEN/REZEPTE.DAT");
  std::string many;
  for (int n = 1; n <= 50; ++n)
    many += OneRecipe({"Titel: Kuchen " + std::to_string(n)}, {"    500 g  Mehl"}, {"Backen."});
  ImportCounters counters;
  {
    // The inner block keeps the limit to this one import; the checks after it run without it.
    const testing::FileSizeLimit full(1000);  // the index of 50 more records does not fit
    counters = Import(many);
  }
  ASSERT_TRUE(counters.WriteFailure);
  EXPECT_EQ(counters.Imported, 0) << "nothing of the run is stored";
  EXPECT_EQ(dir_.Read("DATEN/REZEPTE.IND"), ind);
  EXPECT_EQ(dir_.Read("DATEN/REZEPTE.DAT"), dat);
  EXPECT_EQ(Titles(), "Erstes;");
}

TEST_F(ImportFrameTest, RecordOfAnImportedRecipe) {
  Import(OneRecipe(
      {"Titel: Suppe", "Kategorien: Suppe, Vorspeise", "Portion: 4 portionen"},
      {"    500 g  Mehl" + std::string(21, ' ') + "      3    Eier", "-----------------Teig-----------------"},
      {"Kochen."}));
  // An imported block keeps its lines and has no closing LineEnd.
  const std::string zut = dir_.Read("DATEN/REZEPTE.ZUT");
  // An ingredient is stored as amount (7 wide), \x1E, unit (2 wide), \x1F and name; \x03 follows a
  // left slot that has a right one beside it, \x12 ends the line. The literals are split where the
  // next character is a hex digit: in "\x1FEier" the E would become part of the escape, and so
  // would the 3 behind \x03.
  EXPECT_EQ(zut, std::string("500    \x1Eg \x1FMehl\x03") + "3      \x1E  \x1F" + "Eier\x12" + "\x15Teig:\x12");
  const std::string record = dir_.Read("DATEN/REZEPTE.IND");
  ASSERT_EQ(record.size(), kRecordSize);
  // The widths add up to 218: 60, 85, 4, 11, 5, four times 9, and 17 signs of filling. Each
  // category is followed by a blank, the last one too. The 8 is the size of the text block,
  // Kochen. and its end byte; zut.size() is 39, two ingredients of 16 bytes and a heading of 7.
  EXPECT_EQ(record, PadRight("Suppe", 60) + PadRight("Suppe Vorspeise ", 85) + "4   " + "portionen  " + "0    " +
                        PadRight("0", 9) + PadRight("8", 9) + PadRight("0", 9) +
                        PadRight(std::to_string(zut.size()), 9) + std::string(17, '#'));
  EXPECT_EQ(dir_.Read("DATEN/REZEPTE.DAT"), "Kochen.\x12");
}

TEST_F(ImportFrameTest, SameFileTwiceAndTwiceInOneFile) {
  // The third title equals the first once its trailing blanks are trimmed. Its twin arrives in the
  // same run, so the check has to know recipes just taken and not only those stored before the
  // run.
  const std::string text = OneRecipe({"Titel: A"}, {}, {}) + OneRecipe({"Titel: B"}, {}, {}) +
                           OneRecipe({"Titel: A  "}, {}, {"zweite Fassung"});
  Answers first({DuplicateAnswer::kDrop});
  ImportCounters c = Import(text, first);
  EXPECT_EQ(c.Imported, 2);
  EXPECT_EQ(c.Duplicates, 1);
  const std::string dat = dir_.Read("DATEN/REZEPTE.DAT"), zut = dir_.Read("DATEN/REZEPTE.ZUT");
  EXPECT_EQ(dat.find("zweite"), std::string::npos);

  // All three are duplicates this time, and one kDropAll settles them together.
  Answers second({DuplicateAnswer::kDropAll});
  c = Import(text, second);
  EXPECT_EQ(c.Imported, 0);
  EXPECT_EQ(c.Duplicates, 3);
  EXPECT_EQ(second.Asked(), 1u) << "R drops the rest without asking";
  EXPECT_EQ(dir_.Read("DATEN/REZEPTE.DAT"), dat) << "dropped recipes leave no trace";
  EXPECT_EQ(dir_.Read("DATEN/REZEPTE.ZUT"), zut);
  EXPECT_EQ(Titles(), "A;B;");
  // CRC.DAT: one record per index record, then one per recipe taken.
  EXPECT_EQ(dir_.Read("DATEN/CRC.DAT"), PadRight(std::to_string(TitleChecksum(CheckedTitle("A"))), 5) +
                                            PadRight(std::to_string(TitleChecksum(CheckedTitle("B"))), 5));
}

TEST_F(ImportFrameTest, TakeOnceAndTakeAlways) {
  const std::string text = OneRecipe({"Titel: A"}, {}, {}) + OneRecipe({"Titel: B"}, {}, {});
  Import(text);
  // These answers hold for one recipe each: A is taken again, B is dropped, and the database then
  // holds A, B, A.
  Answers once({DuplicateAnswer::kTake, DuplicateAnswer::kDrop});
  ImportCounters c = Import(text, once);
  EXPECT_EQ(c.Imported, 1);
  EXPECT_EQ(c.Duplicates, 1);
  Answers always({DuplicateAnswer::kTakeAll});
  // The doubled text brings A, B, A, B. After kTakeAll all four go in, although the last two
  // repeat titles of the same run; they are the last four entries in Titles() below.
  c = Import(text + text, always);
  EXPECT_EQ(c.Imported, 4);
  EXPECT_EQ(always.Asked(), 1u) << "I switches the check off";
  EXPECT_EQ(Titles(), "A;B;A;A;B;A;B;");
}

// Equal checksums only make the stored title a candidate; the titles themselves must decide. If
// the checksum alone did, scharf would be dropped by the default answer and Imported would be 0.
TEST_F(ImportFrameTest, ChecksumCollisionWithADifferentTitleIsNoDuplicate) {
  Import(OneRecipe({"Titel: Knödel"_cp}, {}, {}));
  Answers answers;
  const ImportCounters c = Import(OneRecipe({"Titel: scharf"}, {}, {}), answers);
  EXPECT_EQ(c.Imported, 1);
  EXPECT_EQ(answers.Asked(), 0u);
}

TEST_F(ImportFrameTest, CutsAndWrapsAreReported) {
  // Each field is too long for its place: 70 characters for 60, 5 for 4, 15 for 11, a unit of 3
  // for 2 and a name of 30 for 27. The ingredient stands in the right half because on the left its
  // name would reach offset 41, past the 36 where the right half begins. The text line of 91
  // characters is broken at its blank.
  const std::string text = OneRecipe({"Titel: " + std::string(70, 't'), "Portion: 12345 Riesenportionen"},
                                     {std::string(36, ' ') + "      1 Stk" + std::string(30, 'z')},
                                     {std::string(60, 'a') + " " + std::string(30, 'b')});
  Import(text);
  const std::vector<Recipe> r = Recipes();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Title, std::string(60, 't'));
  EXPECT_EQ(r[0].Portions, "1234");
  EXPECT_EQ(r[0].PortionKind, "Riesenporti");
  EXPECT_EQ(r[0].Ingredients[0].Unit, "St");
  EXPECT_EQ(r[0].Ingredients[0].Name, std::string(27, 'z'));
  EXPECT_EQ(r[0].Preparation, (std::vector<std::string>{std::string(60, 'a'), std::string(30, 'b')}));
  // Each hint names the line its field came from.
  const std::vector<std::pair<long, std::string>> expected = {
      {3, "Titel"}, {4, "Portionen"}, {4, "Portionsart"}, {8, "Maß"_cp}, {8, "Zutat"}, {11, "Zubereitungszeile"}};
  ASSERT_EQ(problems_.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(problems_[i].Line, expected[i].first) << problems_[i].Text;
    EXPECT_EQ(problems_[i].Text.rfind(expected[i].second + " ", 0), 0u) << problems_[i].Text;
  }
  // The hint quotes the value as it was before the cut, so that what got lost can be looked up in
  // the report.
  EXPECT_EQ(problems_[2].Text, "Portionsart auf 11 Zeichen gekürzt: \"Riesenportionen\""_cp.str())
      << "the filler's words";
}

TEST_F(ImportFrameTest, ALongTitleIsCutAtAWordsEndWithOneHint) {
  std::string words;
  // Twelve words of four letters with eleven blanks between them make 59, the last word end within
  // 60 characters. The hint quotes all fourteen words, without the blank at the end.
  for (int i = 0; i < 14; ++i) words += "Wort ";  // 70 characters, a word end at 59
  Import(OneRecipe({"Titel: " + words}, {}, {}));
  ASSERT_EQ(Recipes().size(), 1u);
  EXPECT_EQ(Recipes()[0].Title, words.substr(0, 59));
  ASSERT_EQ(problems_.size(), 1u);
  EXPECT_EQ(problems_[0].Line, 3);
  EXPECT_EQ(problems_[0].Text, "Titel auf 60 Zeichen gekürzt: \""_cp.str() + Trim(words) + "\"");
}

TEST_F(ImportFrameTest, ADroppedDuplicateLeavesNoHintsAndAStopIsReported) {
  Import(OneRecipe({"Titel: A"}, {}, {}));
  // In the text below, 12345 portions would bring a hint as in CutsAndWrapsAreReported, but they
  // belong to the dropped A. This long title belongs to a recipe that is taken, so its hint stays.
  const std::string longTitle = "Titel: " + std::string(70, 't');
  Answers drop({DuplicateAnswer::kDrop});
  const ImportCounters c =
      Import(Lines({"ZZZZZ", "Kategorien: ohne Titel", "ZUTATEN ---------", "ZZZZZ"}) +
                 OneRecipe({"Titel: A", "Portion: 12345"}, {}, {}) + OneRecipe({longTitle}, {}, {}),
             drop);
  EXPECT_EQ(c.Duplicates, 1);
  EXPECT_EQ(c.Skipped, 1);
  ASSERT_EQ(problems_.size(), 2u) << "the skipped recipe and the new one's title, not the dropped one's portions";
  EXPECT_TRUE(problems_[0].RecipeSkipped);
  EXPECT_EQ(problems_[1].Text.rfind("Titel", 0), 0u);
  EXPECT_FALSE(c.Cancelled);

  // Refuses to go on whenever it is asked. X is stored all the same, so a stop takes effect after
  // a recipe and leaves that one whole and counted.
  class Stop : public Answers {
   public:
    Stop() : Answers() {}
    bool KeepGoing() override { return false; }
  } stop;
  dir_.Write("X.TL", OneRecipe({"Titel: X"}, {}, {}) + OneRecipe({"Titel: Y"}, {}, {}));
  // Only X.TL is written; Z.TL does not exist. The report must still say that it was not read
  // because of the stop, and not that it is unreadable.
  std::vector<ImportFile> inputs(2);
  inputs[0].Path = dir_.Path() + "/X.TL";
  inputs[1].Path = dir_.Path() + "/Z.TL";
  for (ImportFile& f : inputs) f.Parser = ExchangeImporter;
  ImportFiles(inputs, {}, files_, checksums_, stop, [](const ImportFile&) {});
  EXPECT_EQ(inputs[0].Counters.Imported, 1);
  EXPECT_TRUE(inputs[0].Counters.Cancelled);
  const std::string report = ImportReport(inputs);
  EXPECT_NE(report.find("Abgebrochen  : mit Esc"), std::string::npos) << report;
  EXPECT_NE(report.find("Z.TL\r\n               nicht gelesen, der Import wurde vorher abgebrochen"), std::string::npos)
      << report;
}

// Bytes such as \x1E and \x12 give the stored blocks their structure, so imported text may not
// bring control bytes of its own. Each becomes one blank: the \x07 in front of a blank leaves two.
// The literal is split behind \x1B because the e that follows is a hex digit.
TEST_F(ImportFrameTest, ControlBytesBecomeBlanks) {
  Import(OneRecipe({"Titel: Kuchen\x01"
                    "Torte"},
                   {"      1 St Ei\x1B"
                    "er"},
                   {"Backen\x0C"
                    "und\x07 essen"}));
  const std::vector<Recipe> r = Recipes();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Title, "Kuchen Torte");
  EXPECT_EQ(r[0].Ingredients[0].Name, "Ei er");
  EXPECT_EQ(r[0].Preparation, (std::vector<std::string>{"Backen und  essen"}));
}

TEST_F(ImportFrameTest, EmptyImportIntoANewDatabaseLeavesTheIndexEmpty) {
  // A text without any recipe still passes through the whole import, and counting the index
  // afterwards must give 0.
  const ImportCounters c = Import("kein Rezept\r\n");
  EXPECT_EQ(c.Imported, 0);
  EXPECT_EQ(RecipeCount(files_.IndexFile), 0);
}

// Awkward recipes that must come back exactly as they went out.
std::vector<Recipe> AwkwardRecipes() {
  std::vector<Recipe> all;
  Recipe r;
  r.Title = "Käse-Spätzle \"Allgäu\""_cp;
  // Six words: the editor stores a name typed as two words ("für Gäste") as two.
  r.Categories = {"Eins", "Zwei", "Drei", "Vier", "für"_cp, "Gäste"_cp};
  r.Portions = "4";
  r.PortionKind = "Personen";
  // Fields at their full width: amounts of seven characters and a name of 27, with a heading
  // between them. The heading carries its colon already, since the importer would add one.
  r.Ingredients = {Slot("1234567", "EL", "Öl"_cp, 0), Slot("", "", HeadingMark + "Soße:"_cp.str(), 0),
                   Slot("250", "g", "Bergkäse, frisch gerieben a"_cp, 0), Slot("1234567", "kg", "Mehl", 0)};
  for (int i = 0; i < 150; ++i) r.Preparation.push_back(i % 7 == 3 ? "" : "  Zeile " + std::to_string(i));
  all.push_back(r);
  // A fresh Recipe, so nothing of the first one is carried over. Its title stands wholly in
  // quotation marks, and as the importer strips one such pair, the export has to write the title
  // so that its own marks survive.
  r = Recipe{};
  r.Title = "\"Apfelkuchen\"";
  all.push_back(r);  // no ingredients, no preparation, no categories
  r.Title = "\"21\" Club";
  // r still has no ingredients; what matters here are the empty lines at both ends of the text.
  r.Preparation = {"", "", "Mitte", "", ""};
  all.push_back(r);
  return all;
}

std::vector<Recipe> GeneratedRecipes(int count) {
  // The fixed seed gives the same recipes at each call within one build, which the tests that
  // generate the text once and compare later runs rely on. Another standard library may draw other
  // values, as the distribution's method is not fixed by the standard, so no test should expect a
  // certain generated value.
  std::mt19937 random(4711);
  const auto number = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const std::vector<std::string> words = {"Mehl", "Zucker", "Äpfel"_cp, "Öl"_cp, "Soße"_cp, "Brühe"_cp, "Ei", "Salz"};
  std::vector<Recipe> all;
  for (int i = 0; i < count; ++i) {
    Recipe r;
    // The running number makes every title different. Tests that import these recipes without
    // scripted answers need that, since a repeated title would be dropped and the count would fall
    // short.
    r.Title = "Rezept " + std::to_string(i) + " " + words[static_cast<std::size_t>(number(0, 7))];
    for (int c = number(0, 5); c > 0; --c) r.Categories.push_back(words[static_cast<std::size_t>(number(0, 7))]);
    r.Portions = number(0, 4) ? std::to_string(number(1, 12)) : "";
    // A kind is set only beside a number, because the first word of the portion line is read as
    // the number.
    if (!r.Portions.empty() && number(0, 1)) r.PortionKind = "Stück"_cp;
    for (int s = number(0, 50); s > 0; --s) {
      if (number(0, 8) == 0) {
        // The colon is part of the name here for the same reason as in AwkwardRecipes: without it
        // the imported heading would differ from the original.
        r.Ingredients.push_back(Slot("", "", HeadingMark + words[static_cast<std::size_t>(number(0, 7))] + ":", 0));
        continue;
      }
      // The limit is drawn anew at each pass of the loop below, but it is 27 at most, so the
      // filled name never grows beyond the width of its field.
      std::string name = words[static_cast<std::size_t>(number(0, 7))];
      while (name.size() < static_cast<std::size_t>(number(1, 27))) name += "x";
      r.Ingredients.push_back(
          Slot(std::string(static_cast<std::size_t>(number(0, 7)), '9'), number(0, 1) ? "g" : "", name, 0));
    }
    // About one line in four is empty. The others have 1 to 78 letters and no blanks, so there is
    // nothing at their end that the import would trim.
    for (int l = number(0, 30); l > 0; --l)
      r.Preparation.push_back(number(0, 3) ? std::string(static_cast<std::size_t>(number(1, 78)), 'w') : "");
    all.push_back(r);
  }
  return all;
}

TEST_F(ImportFrameTest, RoundTripThroughTheExchangeFormat) {
  std::vector<Recipe> originals = AwkwardRecipes();
  for (Recipe& r : GeneratedRecipes(300)) originals.push_back(std::move(r));
  // The recipes first pass through a database of their own. The comparison is made with what is
  // read from there, not with originals, because storing settles details such as the columns that
  // are still 0 in the built recipes.
  const RecipeFiles source = DatabaseFiles(dir_.Path() + "/DATEN/", "QUELLE");
  for (const Recipe& r : originals) AppendRecipe(source, r);
  std::string exported;
  std::vector<Recipe> stored;
  // Records are numbered from 1, so the last one has the number of the count.
  for (long n = 1; n <= RecipeCount(source.IndexFile); ++n) {
    RecipeIndexRecord record;
    Recipe r;
    ASSERT_TRUE(ReadRecord(source.IndexFile, n, record));
    ASSERT_TRUE(ReadRecipe(source, record, r));
    AppendExportRecipe(r, ExportFormat::kExchange, {}, IngredientsEnd::kEmptyLine, exported);
    stored.push_back(r);
  }
  Answers always({DuplicateAnswer::kTakeAll});
  const ImportCounters c = Import(exported, always);
  // The message after << is evaluated only when the check fails, and then problems_ has an entry
  // for front() to return.
  EXPECT_TRUE(problems_.empty()) << problems_.front().Text;
  EXPECT_EQ(c.Imported, static_cast<long>(originals.size()));
  const std::vector<Recipe> back = Recipes();
  ASSERT_EQ(back.size(), stored.size());
  for (std::size_t i = 0; i < back.size(); ++i) {
    Recipe expected = stored[i];
    // Read back, every slot carries the column of its line; the import keeps those.
    EXPECT_EQ(back[i], expected) << i << " " << back[i].Title;
  }
  EXPECT_EQ(ExportAll(), exported) << "a second export gives the same file";
}

TEST_F(ImportFrameTest, AnImportStoppedAtAnyWriteLeavesWholeRecipes) {
  const std::vector<Recipe> before = {AwkwardRecipes()[0]};
  std::string text;
  for (const Recipe& r : GeneratedRecipes(40))
    AppendExportRecipe(r, ExportFormat::kExchange, {}, IngredientsEnd::kEmptyLine, text);
  const long steps = 4;  // the checksums, then the batch: .DAT, .ZUT, then .IND
  // Each round starts from one stored recipe and breaks off at a later write. Even when .DAT and
  // .ZUT are already written, the count must stay at 1, as a recipe exists only once its index
  // record does.
  for (long n = 1; n <= steps; ++n) {
    DeleteRecipeFiles(files_);
    AppendRecipe(files_, before[0]);
    testhook::FailAtFileStep(n);
    EXPECT_THROW(Import(text), testhook::SimulatedCrash) << n;
    // Switches the failure off again before the files are read and the import is repeated. The
    // second run must take all 40 in spite of what the first left behind, which gives 41 with the
    // old one.
    testhook::FailAtFileStep(0);
    EXPECT_EQ(Recipes().size(), 1u) << n;
    const ImportCounters again = Import(text);
    EXPECT_EQ(again.Imported, 40) << n;
    EXPECT_EQ(Recipes().size(), 41u) << n;
  }
}

// A power cut in an import leaves the recipes before it and a first part of
// the imported ones (the write of a batch may be torn), every one whole.
TEST_F(ImportFrameTest, APowerCutDuringAnImportLeavesWholeRecipes) {
  std::string text;
  for (const Recipe& r : GeneratedRecipes(3))
    AppendExportRecipe(r, ExportFormat::kExchange, {}, IngredientsEnd::kEmptyLine, text);
  // A first, undisturbed run supplies the full result, one old recipe and three imported ones.
  // Then the same starting state is built again for the runs with power cuts.
  AppendRecipe(files_, AwkwardRecipes()[0]);
  Import(text);
  const std::vector<Recipe> imported = Recipes();
  DeleteRecipeFiles(files_);
  // The checksum file is held apart from files_ and is deleted by its own name, so that nothing of
  // the first run reaches the next.
  DeleteFile(checksums_);
  AppendRecipe(files_, AwkwardRecipes()[0]);
  // Turns every permitted state into the same string: the old recipe, followed by none, some or
  // all of the new ones. Any other state returns its export, which then shows up as a difference.
  // The size has to be compared before std::equal, which reads as many elements from imported as
  // now contains.
  const auto wholeFirstPart = [&] {
    const std::vector<Recipe> now = Recipes();
    const bool first =
        !now.empty() && now.size() <= imported.size() && std::equal(now.begin(), now.end(), imported.begin());
    return first ? std::string("whole") : ExportAll();
  };
  testing::ExpectOldOrNewAfterAnyPowerCut(
      dir_.Path(), [&] { Import(text); }, wholeFirstPart, [this] { RecoverInterruptedWork(dir_.Path()); });
  // After the last run, the one without a cut, a mere first part is no longer enough: all four
  // recipes must be there.
  EXPECT_EQ(Recipes(), imported);
}

// What an import reports as imported is on the disk when it ends, and each
// batch's blocks before its records: every write to the three files is
// followed by the file's sync, text and ingredients before the index.
TEST_F(ImportFrameTest, AnImportIsOnTheDiskWhenItEnds) {
  std::string text;
  for (const Recipe& r : GeneratedRecipes(3))
    AppendExportRecipe(r, ExportFormat::kExchange, {}, IngredientsEnd::kEmptyLine, text);
  AppendRecipe(files_, AwkwardRecipes()[0]);
  // The journal starts after AppendRecipe, so the writes of the recipe stored beforehand are not
  // in it.
  testhook::StartFileJournal();
  EXPECT_EQ(Import(text).Imported, 3);
  std::string order;  // per step on the three files: t, z or i written, T, Z or I synced
  for (const FileOperation& op : testhook::TakeFileJournal()) {
    const char file = op.Path == files_.RecipeTextFile   ? 't'
                      : op.Path == files_.IngredientFile ? 'z'
                      : op.Path == files_.IndexFile      ? 'i'
                                                         : 0;
    // Steps on other files, such as the checksum file, are left out of the order.
    if (file == 0) continue;
    if (op.What == FileOperation::kWrite || op.What == FileOperation::kAppend) order += file;
    // The same letter in upper case: t becomes T by its distance from a.
    if (op.What == FileOperation::kSyncFile) order += static_cast<char>(file - 'a' + 'A');
  }
  // Each letter pair occurs once, so the three recipes go to the disk as one batch.
  EXPECT_EQ(order, "tTzZiI");
}

// A run over several files: one duplicate check for all of them, a file
// that cannot be read is named and skipped, one report with the totals.
TEST_F(ImportFrameTest, SeveralFilesInOneRun) {
  dir_.Write("A.TL", OneRecipe({"Titel: Suppe"}, {}, {}) + OneRecipe({"Titel: Brot"}, {}, {}));
  dir_.Write("B.TL", OneRecipe({"Titel: Brot"}, {}, {}) + OneRecipe({"Titel: Kuchen"}, {}, {}));
  std::vector<ImportFile> inputs;
  // FEHLT.TL is never written. It stands in the middle so that the run has to get past it to B.TL.
  for (const char* name : {"A.TL", "FEHLT.TL", "B.TL"}) {
    ImportFile input;
    input.Path = dir_.Path() + "/" + name;
    input.Parser = ExchangeImporter;
    inputs.push_back(input);
  }
  Answers skip;
  std::string doneOrder;
  // The callback comes once for each file, in the order of the list, and also for the one that
  // could not be read: hence +-+ below.
  ImportFiles(inputs, {}, files_, checksums_, skip, [&](const ImportFile& f) { doneOrder += f.Read ? "+" : "-"; });
  EXPECT_EQ(doneOrder, "+-+");
  EXPECT_EQ(Titles(), "Suppe;Brot;Kuchen;");
  EXPECT_EQ(inputs[0].Counters.Imported, 2);
  EXPECT_EQ(inputs[2].Counters.Imported, 1);
  EXPECT_EQ(inputs[2].Counters.Duplicates, 1);  // the first file brought it
  const ImportCounters total = TotalCounters(inputs);
  // 2 from A.TL and 1 from B.TL; the missing file adds nothing but is counted among the three
  // files of the report.
  EXPECT_EQ(total.Imported, 3);
  EXPECT_EQ(total.Duplicates, 1);
  const std::string report = ImportReport(inputs);
  EXPECT_NE(report.find("FEHLT.TL\r\n               nicht lesbar, nichts importiert\r\n"), std::string::npos);
  EXPECT_NE(report.find("Gesamt (3 Dateien)\r\nImportiert   : 3\r\nDuplikate    : 1\r\n"), std::string::npos);
}

// A file of several pieces is read piece by piece: a UTF-8 file whose
// umlauts stand on every side of the pieces' ends comes in whole, every
// recipe and every letter.
TEST_F(ImportFrameTest, AFileLargerThanAPieceComesInWhole) {
  std::string utf8, titles;
  for (int i = 0; i < 5000; ++i) {
    const std::string title = "Käsesuppe Nr. " + std::to_string(i);
    // An umlaut is one byte in CP437 and two in UTF-8, so a piece can end in the middle of a
    // letter. The numbers in the titles grow from one digit to four and shift the recipes against
    // the pieces.
    utf8 += EncodeOutsideText(OneRecipe({"Titel: " + Utf8ToCp437(title)}, {"  250 g  Gemüse"_cp.str()},
                                        {"Die Brühe mit Öl und Süßem "_cp + std::string(40, 'x')}),
                              TextEncoding::Utf8);
    titles += Utf8ToCp437(title) + ";";
  }
  // Guards the purpose of the test: if the recipes were made shorter, the file might no longer be
  // larger than a piece and the checks below would prove little.
  ASSERT_GT(utf8.size(), 1u << 20);
  dir_.Write("GROSS.TL", utf8);
  std::vector<ImportFile> inputs(1);
  inputs[0].Path = dir_.Path() + "/GROSS.TL";
  inputs[0].Parser = ExchangeImporter;
  Answers none;
  ImportFiles(inputs, {}, files_, checksums_, none, [](const ImportFile&) {});
  EXPECT_EQ(inputs[0].Encoding, TextEncoding::Utf8);
  EXPECT_EQ(inputs[0].Counters.Imported, 5000);
  // A plain comparison in EXPECT_TRUE keeps 5000 titles out of the message when it fails.
  EXPECT_TRUE(Titles() == titles);
  EXPECT_EQ(inputs[0].Problems.size(), 0u);
}

// "Always drop" answered in the first file holds for the second.
TEST_F(ImportFrameTest, AnAnswerForAllHoldsAcrossFiles) {
  // Brot is in the database before the run, so the recipe in A.TL is a duplicate as well as the
  // one in B.TL, and the total comes to 2.
  Import(OneRecipe({"Titel: Brot"}, {}, {}));
  dir_.Write("A.TL", OneRecipe({"Titel: Brot"}, {}, {}));
  dir_.Write("B.TL", OneRecipe({"Titel: Brot"}, {}, {}));
  std::vector<ImportFile> inputs(2);
  inputs[0].Path = dir_.Path() + "/A.TL";
  inputs[1].Path = dir_.Path() + "/B.TL";
  for (ImportFile& f : inputs) f.Parser = ExchangeImporter;
  Answers always({DuplicateAnswer::kDropAll});
  ImportFiles(inputs, {}, files_, checksums_, always, [](const ImportFile&) {});
  EXPECT_EQ(always.Asked(), 1u);
  EXPECT_EQ(TotalCounters(inputs).Duplicates, 2);
  EXPECT_EQ(Titles(), "Brot;");
}

}  // namespace
}  // namespace tellario
