/*
 * Feeds recipe texts, built inline or loaded from sample files, to the importer and compares the
 * delivered recipes and reported problems with expected values. Most tests go through one helper
 * that sets the unit table in the global configuration, fits each delivered recipe to the record
 * and collects recipes and problems in one result. Small builders lay out input by column and
 * build the expected ingredient slots. The last test takes the longer way: it stores recipes in a
 * database, exports them as text, imports that text into a second database and compares the two.
 */
#include "interchange/meal_master_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "base/config.h"
#include "catalogs/unit_words.h"
#include "interchange/export_format.h"
#include "interchange/import_run.h"
#include "interchange/import_text.h"
#include "platform/cp437.h"
#include "tests/interchange/recipe_values.h"
#include "tests/support/testkit.h"

namespace tellario {

namespace {

using testing::AppendExportRecipe;

using testing::Cp;

// Holds what one parse delivered: the recipes in the order of delivery, and one problem list
// shared by the importer and the fitting step, so a test on the list sees hints from both.
struct Parsed {
  std::vector<ImportedRecipe> recipes;
  std::vector<ImportProblem> problems;
  // Throws through at() when no recipe was delivered, so a test fails instead of reading past the
  // end. The reference points into this object: tests that write Parse(...).First() must copy the
  // recipe, as they do with a plain Recipe variable, because the temporary is gone after that
  // statement.
  const Recipe& First() const { return recipes.at(0).Value; }
  // The wanted words are written in UTF-8 here and converted by Cp before the search, since the
  // problem texts are compared as bytes. A part of a message is enough, which lets tests leave out
  // the changing rest.
  bool Reports(std::string_view utf8) const {
    for (const ImportProblem& p : problems)
      if (p.Text.find(Cp(utf8)) != std::string::npos) return true;
    return false;
  }
};

// Read with the Meal-Master unit table active unless told otherwise, each
// recipe fitted to the record as the import run does.
Parsed Parse(std::string_view cp437, UmlautOptions umlauts = {}, UnitTableKind units = UnitTableKind::kMealMaster) {
  // The unit choice is global configuration, so the old value is kept and put back before
  // returning. Without that, the table chosen by one test would carry over into the next.
  const std::string before = Config().MealMasterUnits;
  Config().MealMasterUnits = units == UnitTableKind::kMealMaster ? "X" : " ";
  Parsed parsed;
  ImportLines in(cp437);
  // Must come after the switch above: the wanted unit kind reaches the importer solely through
  // these tables. The options hold a pointer to them, so they have to live until the importer
  // returns.
  const ImportTables tables = CurrentImportTables();
  MealMasterImporter(
      in, ParseOptions{umlauts, &tables},
      [&](ImportedRecipe&& r) {
        // Fitting comes before storing, so the tests see the recipe cut and converted to the
        // record's limits rather than the raw parse. Its hints go to the list the importer is also
        // writing to.
        FitToRecord(r, parsed.problems);
        parsed.recipes.push_back(std::move(r));
        // True asks the importer for the next recipe; false would end the reading, as
        // StopsWhenTheSinkSaysSo checks.
        return true;
      },
      parsed.problems);
  Config().MealMasterUnits = before;
  return parsed;
}

// Binary mode keeps line ends and code page bytes as they are in the file. A file that can't be
// opened gives an empty string, which shows up as a missing recipe in the tests.
std::string Sample(const std::string& name) {
  std::ifstream in(std::string(TELLARIO_SOURCE_DIR) + "/tests/interchange/samples/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Builds an expected slot; the column is 1 for the left and 2 for the right half of a two-column
// line, and left is the default because one-column recipes use nothing else.
IngredientSlot Slot(std::string amount, std::string unit, std::string name, int column = 1) {
  return {std::move(amount), std::move(unit), std::move(name), column};
}
// A heading is stored as an ingredient slot without amount and unit, whose name begins with
// HeadingMark. It therefore counts as a slot wherever tests compare sizes.
IngredientSlot Heading(const std::string& text) { return {"", "", HeadingMark + text, 1}; }

// The first text padded to column - 1, then the second: a second entry at that column.
std::string At(std::string first, std::size_t column, std::string_view second) {
  // Columns count from 1, so column 42 leaves 41 characters before the second text. The resize
  // also cuts: a first text longer than column - 1 would lose its end. This works on bytes, so
  // non-ASCII text has to be in the one-byte code page already.
  first.resize(column - 1, ' ');
  return first + std::string(second);
}

constexpr std::string_view kHeader = "MMMMM----- Recipe via Meal-Master (tm) v8.02\n\n";

// A recipe of the MMMMM style with the given body after the yield line.
std::string Recipe1(std::string_view body, std::string_view categories = " Categories: Soups\n") {
  return std::string(kHeader) + "      Title: Soup\n" + std::string(categories) + "      Yield: 4 servings\n\n" +
         std::string(body) + "MMMMM\n";
}

// Checks whole files by their sizes and last slot, which would reveal a lost or doubled line. The
// slot counts include the extra slots made when a long name is spread over several.
TEST(MealMasterSamples, EveryRecipeArrivesWhole) {
  struct Case {
    const char* file;
    std::size_t slots;        // ingredients and headings
    const char* lastSlot;     // name of the last slot
    std::size_t preparation;  // preparation lines
  };
  const Case cases[] = {
      {"anymeal_continuation.mmf", 1, "butter; molten and stirred", 0},
      {"anymeal_fraction.mmf", 1, "olive oil", 0},
      {"anymeal_mixed.mmf", 1, "fat", 0},
      {"anymeal_two_columns.mmf", 2, "Baking soda", 0},
      {"gourmet_mealmaster_2_col.mmf", 16, "Chicken broth", 20},
      {"sporkmonger_mm_2.txt", 9, "Raisins (optional)", 26},
      {"sporkmonger_mm_4.txt", 5, "string cheese sticks", 7},
      {"sporkmonger_mm_8.txt", 9, "garnish", 10},
  };
  // The trace names the file in failure messages. A failing ASSERT leaves the whole test, so the
  // files after it aren't tried.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Parsed parsed = Parse(Sample(c.file));
    ASSERT_EQ(parsed.recipes.size(), 1u);
    const Recipe& r = parsed.First();
    EXPECT_EQ(r.Ingredients.size(), c.slots);
    EXPECT_EQ(r.Ingredients.back().Name, c.lastSlot);
    EXPECT_EQ(r.Preparation.size(), c.preparation);
    // The one kind of hint accepted for the samples is that of a name spread over further slots; a
    // different problem means that the importer misread a file.
    for (const ImportProblem& p : parsed.problems) EXPECT_NE(p.Text.find("verteilt"), std::string::npos) << p.Text;
    // A recipe's line is that of its header, not of its title, so a file that opens with the
    // header gives 1.
    EXPECT_EQ(parsed.recipes[0].Line, 1);
  }
}

TEST(MealMasterSamples, TwoColumnRecipeFieldByField) {
  const Recipe r = Parse(Sample("gourmet_mealmaster_2_col.mmf")).First();
  EXPECT_EQ(r.Title, "Chiles Rellenos de Queso");
  EXPECT_EQ(r.Categories, (std::vector<std::string>{"Appetizers", "Main-dish", "Cheese", "Mexican"}));
  EXPECT_EQ(r.Portions, "2");
  EXPECT_EQ(r.PortionKind, "servings");
  // Slots follow the lines of the file, left entry before right. The rest of an overlong name
  // comes after both entries of its line: "Chiles, calif.; roast & peel" has 28 characters, one
  // too many, so "peel" gets a slot of its own behind the eggs.
  const std::vector<IngredientSlot> expected = {
      Slot("2", "", "Chiles, calif.; roast &"),
      Slot("1", "", "Eggs; separated", 2),
      Slot("", "", "peel"),  // a name wider than the field goes on below
      Slot("1 1/3", "oz", "Cheese, monterey jack"),
      Slot("3/16", "c", "Flour, all purpose", 2),
      Slot("", "", "Oil; for frying"),
      Heading("TOMATO SAUCE:"),
      Slot("1 1/3", "sm", "Tomatoes; peeled"),
      Slot("3/16", "ts", "Salt", 2),
      Slot("1/3", "sm", "Onion"),
      Slot("2/3", "sm", "Chiles, calif.", 2),
      Slot("1/3", "", "Garlic clove"),
      Slot("", "pn", "Cinnamon, ground", 2),
      Slot("1/3", "tb", "Oil, vegetable"),
      Slot("", "pn", "Cloves, ground", 2),
      Slot("3/16", "c", "Chicken broth"),
  };
  EXPECT_EQ(r.Ingredients, expected);
  EXPECT_EQ(r.Preparation.front(), "Prepare tomato sauce; keep warm.");
  EXPECT_EQ(r.Preparation[1], "");
  EXPECT_EQ(r.Preparation.back(), "chiles, cloves and cinnamon. Simmer gently 15 minutes.");
}

// The two samples differ in how they write amounts and units: one has plain numbers, the other a
// mixed fraction, which must stay the text "1 2/3" and not become a decimal.
TEST(MealMasterSamples, OneColumnRecipesFieldByField) {
  const Recipe pudding = Parse(Sample("sporkmonger_mm_2.txt")).First();
  EXPECT_EQ(pudding.Title, "\"21\" Club Rice Pudding");
  EXPECT_EQ(pudding.Categories, std::vector<std::string>{"Dessert"});
  EXPECT_EQ(pudding.Portions, "10");
  EXPECT_EQ(pudding.PortionKind, "Servings");
  EXPECT_EQ(pudding.Ingredients[0], Slot("1", "qt", "Milk"));
  EXPECT_EQ(pudding.Preparation.front(), "From: Bobb1744@aol.com");
  EXPECT_EQ(pudding.Preparation.back(), "http://www.erols.com/hosey.");

  const Recipe pie = Parse(Sample("anymeal_mixed.mmf")).First();
  EXPECT_EQ(pie.Categories, (std::vector<std::string>{"pastries", "cakes"}));
  EXPECT_EQ(pie.Portions, "42");
  EXPECT_EQ(pie.PortionKind, "pies");
  EXPECT_EQ(pie.Ingredients[0], Slot("1 2/3", "g", "fat"));
}

// Covers the lines between title and ingredients: either label for the portions, a missing
// categories or yield line, and values that don't fit the record.
TEST(MealMasterImport, HeadFields) {
  struct Case {
    const char* head;  // the lines after the title line
    std::vector<std::string> categories;
    const char* portions;
    const char* kind;
  };
  // Blanks inside a category become hyphens, and "&" or "and" between words goes: "Cookies &
  // Squares" gives "Cookies-Squares". "None" counts as no category, repeats are dropped regardless
  // of case, and of six names five stay. A range is kept if short, as "6-8", while "10-12" falls
  // back to its lower number "10". A kind that is too long loses whole words: "9-inch pie crust"
  // ends as "9-inch pie". Without a number the text is the kind alone.
  const Case cases[] = {
      {" Categories: Main dish, Beef\n      Yield: 8 servings\n", {"Main-dish", "Beef"}, "8", "servings"},
      {" Categories: Main dish\n   Servings: 4\n", {"Main-dish"}, "4", ""},
      {" Categories: a, b, c, d, e, f\n", {"a", "b", "c", "d", "e"}, "", ""},
      {" Categories:\n      Yield: 2 cups\n", {}, "2", "cups"},
      {" Categories: None\n      Yield: 2-3 dozen\n", {}, "2-3", "dozen"},
      {" Categories: Middle east, Cookies & Squares, Fruits and nuts, Low-fat, low-fat, Sides\n",
       {"Middle-east", "Cookies-Squares", "Fruits-nuts", "Low-fat", "Sides"},
       "",
       ""},
      {"      Yield: 6-8 Portionen\n", {}, "6-8", "Portionen"},
      {"      Yield: 10-12 Portionen\n", {}, "10", "Portionen"},
      {" Categories: X\n      Yield: 1 9-inch pie crust\n", {"X"}, "1", "9-inch pie"},
      {" Categories: X\n      Yield: several\n", {"X"}, "", "several"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    // The same flour line follows each head, so a head reader that takes one line too many or too
    // few also shows up in the ingredients.
    const Parsed parsed = Parse(std::string(kHeader) + "      Title: T\n" + c.head + "\n      1 c  Flour\nMMMMM\n");
    ASSERT_EQ(parsed.recipes.size(), 1u);
    const Recipe& r = parsed.First();
    EXPECT_EQ(r.Categories, c.categories);
    EXPECT_EQ(r.Portions, c.portions);
    EXPECT_EQ(r.PortionKind, c.kind);
    EXPECT_EQ(r.Ingredients, std::vector<IngredientSlot>{Slot("1", "c", "Flour")});
  }
}

// The mapping file is copied into a temporary program directory and the paths are set to it before
// parsing. With it "Main dish" turns into "Hauptspeise", where HeadFields gets "Main-dish".
// "Middle east" isn't translated and still gets its hyphen. Five names are given, so none is
// dropped for lack of room.
TEST(MealMasterImport, ForeignCategoriesGoThroughTheShippedMapping) {
  testing::TempProgramDir dir;
  dir.CopyShipped("DATEN/KATZUORD.TXT");
  InitialisePaths(dir.Path());
  const Parsed parsed = Parse(Recipe1("", " Categories: Main dish, FISH & SEAFOOD, Breads, Middle east, Beef\n"));
  EXPECT_EQ(parsed.First().Categories,
            (std::vector<std::string>{"Hauptspeise", "Fisch", "Brot", "Middle-east", "Rind"}));
}

TEST(MealMasterImport, ReportsWhatTheRecordCannotHold) {
  const Parsed parsed = Parse(std::string(kHeader) + "      Title: " + std::string(70, 'T') +
                              "\n Categories: a, b, c, d, e, f\n      Yield: 10-12 servings\n\nMMMMM\n");
  EXPECT_EQ(parsed.First().Title, std::string(60, 'T'));
  // Importer and fitting step share one list, so a cut reported by both would appear twice. The
  // count must be exactly one.
  EXPECT_EQ(std::count_if(parsed.problems.begin(), parsed.problems.end(),
                          [](const ImportProblem& p) { return p.Text.starts_with("Titel"); }),
            1)
      << "one cut, one hint";
  EXPECT_TRUE(parsed.Reports("Titel auf 60 Zeichen gekürzt"));
  EXPECT_TRUE(parsed.Reports("Kategorie weggelassen"));
  EXPECT_TRUE(parsed.Reports("Portionen geschätzt"));
  for (const ImportProblem& p : parsed.problems) EXPECT_GE(p.Line, 3);
}

// The yield line is optional. When the line after the categories is something else, it must still
// be read as what it is, here the first ingredient, and the portions stay empty.
TEST(MealMasterImport, LineAfterCategoriesIsNotTakenAsYield) {
  const Recipe r =
      Parse(std::string(kHeader) + "      Title: T\n Categories: X\n      1 c  Flour\n" + "  Stir.\nMMMMM\n").First();
  EXPECT_EQ(r.Portions, "");
  EXPECT_EQ(r.Ingredients, std::vector<IngredientSlot>{Slot("1", "c", "Flour")});
  EXPECT_EQ(r.Preparation, std::vector<std::string>{"Stir."});
}

TEST(MealMasterImport, HeadingStyles) {
  // Adjacent literals are joined before the suffix applies, so _cp converts the complete body.
  // Frames of M, hyphens or equals signs are stripped, but the hyphen inside LOW-FAT stays. A
  // heading without a colon gets one, and one that has it isn't given a second. The last form has
  // no frame: an indented line ending in a colon.
  const Recipe r = Parse(Recipe1("MMMMM--------------FILLING---------------MMMMM\n      1 c  Flour\n"
                                 "-----------------LOW-FAT TOPPING:--------------\n      2 tb Yogurt\n"
                                 "=======FÜR DEN TEIG=======\n           For the sauce:\n"_cp.str()))
                       .First();
  const std::vector<IngredientSlot> expected = {Heading("FILLING:"),         Slot("1", "c", "Flour"),
                                                Heading("LOW-FAT TOPPING:"), Slot("2", "tb", "Yogurt"),
                                                Heading("FÜR DEN TEIG:"_cp), Heading("For the sauce:")};
  EXPECT_EQ(r.Ingredients, expected);
}

TEST(MealMasterImport, WhereThePreparationStarts) {
  // The empty line after the flour doesn't end the ingredients, since salt follows in the name
  // column. The first text line does, and from then on even "2 c  more flour" is preparation.
  // Indentation goes, blanks inside a line stay. Empty lines between text are kept, those at the
  // end dropped.
  const Recipe r = Parse(Recipe1("      1 c  Flour\n\n           Salt\n  Mix well, then\n      2 c  more flour\n"
                                 "  and bake.\n\n\n  Serve hot.\n\n"))
                       .First();
  EXPECT_EQ(r.Ingredients, (std::vector<IngredientSlot>{Slot("1", "c", "Flour"), Slot("", "", "Salt")}));
  EXPECT_EQ(r.Preparation,
            (std::vector<std::string>{"Mix well, then", "2 c  more flour", "and bake.", "", "", "Serve hot."}));
}

TEST(MealMasterImport, SecondColumnByLayout) {
  // One ingredient line as it stands in the file, and the slots it must give; the column number in
  // a slot tells which half it came from.
  struct Case {
    std::string line;
    std::vector<IngredientSlot> slots;
  };
  // "Kartoffeln, mehligkochend" fills columns 12 to 36 completely, so the second entry at 37
  // follows with no padding between them. An empty left half still gives a slot in column 2. The
  // long names run across both possible column starts and must not be split there, not even for "1
  // ts salt" at column 56. They break at blanks once they exceed 27 characters: "chopped spinach,
  // thawed and" has exactly 27 and stays whole.
  const Case cases[] = {
      // The Meal-Master program: second amount in columns 42-48.
      {At("      1 c  Flour", 42, "      2 tb Butter"), {Slot("1", "c", "Flour"), Slot("2", "tb", "Butter", 2)}},
      {At("100 2/3 c  Oil", 42, "100 2/3 ts Baking soda"),
       {Slot("100 2/3", "c", "Oil"), Slot("100 2/3", "ts", "Baking soda", 2)}},
      {At("      1 c  Flour", 42, "           Salt"), {Slot("1", "c", "Flour"), Slot("", "", "Salt", 2)}},
      // This program's export: second entry from column 37.
      {At("    250 g  Mehl", 37, "      3    Eier"), {Slot("250", "g", "Mehl"), Slot("3", "", "Eier", 2)}},
      {At("    250 g  Mehl", 37, "           Salz"), {Slot("250", "g", "Mehl"), Slot("", "", "Salz", 2)}},
      {At("    250 g  Mehl, Type 550, gesiebt", 37, "      3    Eier"),
       {Slot("250", "g", "Mehl, Type 550, gesiebt"), Slot("3", "", "Eier", 2)}},
      {At("      1    Kartoffeln, mehligkochend", 37, "      2 kg Zwiebeln"),
       {Slot("1", "", "Kartoffeln, mehligkochend"), Slot("2", "kg", "Zwiebeln", 2)}},
      {At("", 37, "    500 g  Mehl"), {Slot("500", "g", "Mehl", 2)}},
      // One long name is one entry.
      {"      1    Package (10 oz) frozen chopped spinach, thawed and squeezed dry",
       {Slot("1", "", "Package (10 oz) frozen"), Slot("", "", "chopped spinach, thawed and"),
        Slot("", "", "squeezed dry")}},
      {"      2 c  Flour, sifted twice with the baking powder, 1 ts salt",
       {Slot("2", "c", "Flour, sifted twice with"), Slot("", "", "the baking powder, 1 ts"), Slot("", "", "salt")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Parse(Recipe1(c.line + "\n")).First().Ingredients, c.slots);
  }
}

TEST(MealMasterImport, ContinuationLinesContinueTheirColumn) {
  const Parsed parsed =
      Parse(Recipe1("           -stray start\n" + At("      1 c  Flour, all-purpose,", 42, "      2 tb Butter\n") +
                    At("           -sifted", 42, "           -melted\n") + "           -- twice\n"));
  const std::vector<IngredientSlot> expected = {Slot("", "", "stray start"),
                                                Slot("1", "c", "Flour, all-purpose, sifted"),
                                                Slot("2", "tb", "Butter melted", 2), Slot("", "", "twice")};
  EXPECT_EQ(parsed.First().Ingredients, expected);
  // Must be an ASSERT, because the next lines index the list.
  ASSERT_EQ(parsed.problems.size(), 2u);
  EXPECT_EQ(parsed.problems[0].Line, 7);  // the continuation without an entry before it
  EXPECT_EQ(parsed.problems[1].Line, 8);  // the name that goes on below
}

TEST(MealMasterImport, RecipesOfAnyLengthAreTaken) {
  // 80 ingredients and 150 short text lines must come through without a limit. The closing line
  // has 101 characters after its indentation and is broken at its one blank, which makes 152
  // preparation lines.
  std::string body;
  for (int i = 0; i < 80; ++i) body += "      1 c  Flour " + std::to_string(i) + "\n";
  for (int i = 0; i < 150; ++i) body += "  Line " + std::to_string(i) + "\n";
  body += "  " + std::string(50, 'a') + " " + std::string(50, 'b') + "\n";
  const std::string text = Recipe1(body);
  const Parsed parsed = Parse(text);
  const Recipe& r = parsed.First();
  EXPECT_EQ(r.Ingredients.size(), 80u);
  ASSERT_EQ(r.Preparation.size(), 152u);
  EXPECT_EQ(r.Preparation[150], std::string(50, 'a'));
  EXPECT_EQ(r.Preparation[151], std::string(50, 'b'));
  ASSERT_EQ(parsed.problems.size(), 1u) << "one wrap, one hint";
  EXPECT_TRUE(parsed.Reports("umbrochen"));
  const auto longLine = text.begin() + static_cast<long>(text.find(std::string(50, 'a')));
  EXPECT_EQ(parsed.problems[0].Line, std::count(text.begin(), longLine, '\n') + 1);
}

TEST(MealMasterImport, FramesAndLineEnds) {
  // This program's export, a recipe without end line before the next
  // header, CR and CR LF line ends, tabs, and a last recipe without end line.
  const std::string text =
      "---------- Von Tellario v1.4 exportiert ins Meal-Master Format\r\n\r\n      Title: Eins\r\n"
      " Categories: Suppe, Vorspeise\r\n      Yield: 4 portionen\r\n\r\n    500 g  Mehl\r\n\r\nRühren.\r\n-----\r\n"
      "\r\nMMMMM----- Recipe via Meal-Master (tm) v8.05\r      Title: Zwei\r      1\tc  Flour\r"
      "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: Drei\n  Stir.\n"_cp.str();
  const Parsed parsed = Parse(text);
  ASSERT_EQ(parsed.recipes.size(), 3u);
  const Recipe& one = parsed.recipes[0].Value;
  EXPECT_EQ(one.Title, "Eins");
  EXPECT_EQ(one.Categories, (std::vector<std::string>{"Suppe", "Vorspeise"}));
  EXPECT_EQ(one.Portions, "4");
  EXPECT_EQ(one.PortionKind, "portionen");
  EXPECT_EQ(one.Ingredients, std::vector<IngredientSlot>{Slot("500", "g", "Mehl")});
  EXPECT_EQ(one.Preparation, std::vector<std::string>{"Rühren."_cp});
  EXPECT_EQ(parsed.recipes[1].Line, 12);
  EXPECT_EQ(parsed.recipes[1].Value.Ingredients, std::vector<IngredientSlot>{Slot("1", "c", "Flour")});
  EXPECT_EQ(parsed.recipes[2].Value.Preparation, std::vector<std::string>{"Stir."});
  EXPECT_TRUE(parsed.Reports("Ende-Zeile fehlt vor dem nächsten Rezept"));
  EXPECT_TRUE(parsed.Reports("Ende-Zeile fehlt am Dateiende"));
}

TEST(MealMasterImport, TextAroundRecipesAndBrokenHeadsAreSkipped) {
  // Mail text and a rule line before the first header are passed over. A header with no title
  // gives a problem but no recipe, while a title with no header is still taken and reported. That
  // is why one recipe and two reports are expected.
  const Parsed parsed = Parse(
      "From: someone\n-----\nMMMMM----- Recipe via Meal-Master (tm) v8.05\n\nno title here\nMMMMM\n(c) 1996\n"
      "      Title: Headless\n Categories: X\n  Stir.\n-----\n");
  ASSERT_EQ(parsed.recipes.size(), 1u);
  EXPECT_EQ(parsed.First().Title, "Headless");
  EXPECT_TRUE(parsed.Reports("Rezeptkopf ohne Titelzeile"));
  EXPECT_TRUE(parsed.Reports("Rezept ohne Kopfzeile"));
}

TEST(MealMasterImport, ControlBytesCannotBreakTheBlocks) {
  // A hex escape takes in as many hex digits as follow; the letters after these are not hex
  // digits, so the literals needn't be split. Inside a word the control byte becomes a blank, and
  // one at the end of a line disappears with the trimming.
  const Parsed parsed = Parse(Recipe1("      1 c  Fl\x12our\x03\n  St\x1Eir.\x1A\n"));
  EXPECT_EQ(parsed.First().Ingredients, std::vector<IngredientSlot>{Slot("1", "c", "Fl our")});
  EXPECT_EQ(parsed.First().Preparation, std::vector<std::string>{"St ir."});
  EXPECT_TRUE(parsed.Reports("Steuerzeichen"));
}

TEST(MealMasterImport, UmlautsAreConvertedFieldByField) {
  // Converting the whole line first would move the second column.
  const Recipe r =
      Parse(Recipe1(At("    100 g  Kaese, gerieben", 42, "      2    Eier\n  Ruehren.\n")), UmlautOptions{true, false})
          .First();
  EXPECT_EQ(r.Ingredients,
            (std::vector<IngredientSlot>{Slot("100", "g", "Käse, gerieben"_cp), Slot("2", "", "Eier", 2)}));
  EXPECT_EQ(r.Preparation, std::vector<std::string>{"Rühren."_cp});
}

// A REZKONV ingredient line: amount in 7 columns, the unit in 9, the name.
std::string Rk(const std::string& amount, const std::string& unit, const std::string& name) {
  // The amount may have at most 7 characters, since the subtraction is unsigned and would wrap to
  // a huge length. The unit is padded or cut to 9, so with the two blanks between the fields the
  // name starts at column 19.
  std::string a(7 - amount.size(), ' ');
  std::string u = unit;
  u.resize(9, ' ');
  return a + amount + " " + u + " " + name + "\n";
}

TEST(MealMasterImport, GermanConverterVariant) {
  const std::string text =
      "========== REZKONV-Rezept - RezkonvSuite v1.4\n\n      Titel: Grünkernbratlinge\n"
      " Kategorien: Getreide, Vegetarisch\n      Menge: 4 Personen\n\n"
      "==================== BRATLINGE ====================\n"_cp.str() +
      Rk("250", "Gramm", "Grünkern; geschrotet"_cp) + Rk("2", "Essl.", "Greyerzer; fein") + Rk("", "", "-gerieben") +
      Rk("1", "Prise/n", "Muskat") + Rk("0,5", "Liter", "Gemüsebrühe"_cp) + Rk("1", "Kugel(n)", "Vanilleeis") + "\n" +
      "============================ QUELLE ============================\n"
      "                     -- Erfasst *RK* 01.01.05 von\n                     -- Heike\n\n"
      "Den Grünkern in der Brühe quellen lassen.\n\n=====\n"_cp.str();
  // Read with the German table, the long unit words turn into its codes: "Essl." into "EL",
  // "Prise/n" into "Pr". "Kugel(n)" has no code, so it moves into the name and is reported. The
  // framed heading before the ingredients becomes a heading slot; the one after them opens the
  // preparation as "Quelle:".
  const Parsed parsed = Parse(text, {}, UnitTableKind::kGerman);
  ASSERT_EQ(parsed.recipes.size(), 1u);
  const Recipe& r = parsed.First();
  EXPECT_EQ(r.Title, "Grünkernbratlinge"_cp);
  EXPECT_EQ(r.Categories, (std::vector<std::string>{"Getreide", "Vegetarisch"}));
  EXPECT_EQ(r.Portions, "4");
  EXPECT_EQ(r.PortionKind, "Personen");
  const std::vector<IngredientSlot> expected = {Heading("BRATLINGE:"),
                                                Slot("250", "g", "Grünkern; geschrotet"_cp),
                                                Slot("2", "EL", "Greyerzer; fein gerieben"),
                                                Slot("1", "Pr", "Muskat"),
                                                Slot("0,5", "l", "Gemüsebrühe"_cp),
                                                Slot("1", "", "Kugel(n) Vanilleeis")};
  EXPECT_EQ(r.Ingredients, expected);
  EXPECT_EQ(r.Preparation, (std::vector<std::string>{"Quelle:", "-- Erfasst *RK* 01.01.05 von", "-- Heike", "",
                                                     "Den Grünkern in der Brühe quellen lassen."_cp}));
  EXPECT_TRUE(parsed.Reports("Menge/Einheit in den Namen übernommen"));
}

TEST(MealMasterImport, AmountsMovedRightAndTheirContinuations) {
  // From MasterCook by way of Meal-Master: amounts two columns right, continuations after ":" and ";".
  const Recipe r = Parse(Recipe1("      1/2 ts coriander seed\n        2 TB vegetable oil\n"
                                 "    1 1/2 c  chopped onion\n  :          fine\n           ; or leek\n"
                                 "        1    bay leaf\n\n  Heat the oil.\n"))
                       .First();
  EXPECT_EQ(r.Ingredients,
            (std::vector<IngredientSlot>{Slot("1/2", "ts", "coriander seed"), Slot("2", "tb", "vegetable oil"),
                                         Slot("1 1/2", "c", "chopped onion fine or leek"), Slot("1", "", "bay leaf")}));
  EXPECT_EQ(r.Preparation, std::vector<std::string>{"Heat the oil."});
}

TEST(MealMasterImport, UnitWordsWiderThanTheirColumns) {
  // Words such as "tsp." reach beyond the two unit columns into the name. A known word becomes its
  // code and the name starts after it; "Kugeln" is unknown, so it stays in the name and the unit
  // is empty.
  const std::string body =
      "      1 c.  granulated sugar\n    1/2 tsp. salt\n      2 Tbsp butter\n"
      "      3 cups flour\n      1 lb. ground beef\n      2 Kugeln Eis\n";
  EXPECT_EQ(Parse(Recipe1(body)).First().Ingredients,
            (std::vector<IngredientSlot>{Slot("1", "c", "granulated sugar"), Slot("1/2", "ts", "salt"),
                                         Slot("2", "tb", "butter"), Slot("3", "c", "flour"),
                                         Slot("1", "lb", "ground beef"), Slot("2", "", "Kugeln Eis")}));
  // With the German table active the same words give its codes.
  EXPECT_EQ(Parse(Recipe1("    1/2 tsp. salt\n      1 c  milk\n"), {}, UnitTableKind::kGerman).First().Ingredients,
            (std::vector<IngredientSlot>{Slot("1/2", "TL", "salt"), Slot("1", "Ta", "milk")}));
}

TEST(MealMasterImport, AuthorsAndHeadingsBelongToThePreparation) {
  // The bare "---" ends the ingredients and leaves no trace, so the hyphenated line after it is
  // text and not a continuation of the flour. A heading among the text becomes a line with a
  // colon, with an empty line put before it. The ten hyphens are kept as text; MMMMM closes this
  // recipe.
  const Recipe r = Parse(Recipe1("      1 c  Flour\n---\n-Jane Roe-\n\n  Beat the eggs.\nMMMMM-----meringue-----\n"
                                 "  Whip the whites.\n----------\n"))
                       .First();
  EXPECT_EQ(r.Ingredients, std::vector<IngredientSlot>{Slot("1", "c", "Flour")});
  EXPECT_EQ(r.Preparation, (std::vector<std::string>{"-Jane Roe-", "", "Beat the eggs.", "",
                                                     "meringue:", "Whip the whites.", "----------"}));
}

TEST(MealMasterImport, TabIndentedConverterVariant) {
  // Here tabs separate the fields in place of fixed columns, and English labels stand below the
  // other converter's header. The line of three tabs and a hyphen continues the sugar entry. The
  // unframed word in capitals becomes the heading "Author:".
  const std::string text =
      "========== REZKONV-Rezept - RezkonvSuite v1.4\n\n\tTitle: Plätzchen\n\tCategories: Backen\n"
      "\tYield: 2-3 dozen\n\n\t250\tg\tMehl\n\t      1 EL        Zucker\n\t\t\t-fein\n\n"
      "\tAUTHOR\n\tJane Roe\n\n\tTeig kneten.\n"_cp.str();
  const Parsed parsed = Parse(text, {}, UnitTableKind::kGerman);
  ASSERT_EQ(parsed.recipes.size(), 1u);
  const Recipe& r = parsed.First();
  EXPECT_EQ(r.Title, "Plätzchen"_cp);
  EXPECT_EQ(r.Portions, "2-3");
  EXPECT_EQ(r.PortionKind, "dozen");
  EXPECT_EQ(r.Ingredients, (std::vector<IngredientSlot>{Slot("250", "g", "Mehl"), Slot("1", "EL", "Zucker fein")}));
  EXPECT_EQ(r.Preparation, (std::vector<std::string>{"Author:", "Jane Roe", "", "Teig kneten."}));
  EXPECT_TRUE(parsed.Reports("Ende-Zeile fehlt am Dateiende"));
}

TEST(MealMasterImport, ANulInTheFirstColumnKeepsTheSecond) {
  // The NUL is appended as a char because a literal would end there when made into a string. It
  // must be replaced by one blank and not removed, or the second entry would leave column 42.
  const std::string line = At(std::string("      1 c  Fl") + '\0' + "our", 42, "      2 ts Salt\n");
  EXPECT_EQ(Parse(Recipe1(line)).First().Ingredients,
            (std::vector<IngredientSlot>{Slot("1", "c", "Fl our"), Slot("2", "ts", "Salt", 2)}));
}

TEST(MealMasterImport, StopsWhenTheSinkSaysSo) {
  int delivered = 0;
  std::vector<ImportProblem> problems;
  const std::string text = Recipe1("") + Recipe1("");
  ImportLines in(text);
  // The first call raises the counter to 1 and returns false, so the second recipe in the text
  // must not be delivered.
  MealMasterImporter(
      in, {}, [&](ImportedRecipe&&) { return ++delivered < 1; }, problems);
  EXPECT_EQ(delivered, 1);
}

}  // namespace
}  // namespace tellario

namespace tellario {
namespace {

// Stands in for the user during an import run: duplicates are taken and the run goes on, so no
// recipe is left out because of an answer.
class NoQuestions : public ImportScreen {
 public:
  void ShowTitle(const std::string&) override {}
  void ShowCounters(const ImportCounters&) override {}
  DuplicateAnswer AskDuplicate() override { return DuplicateAnswer::kTake; }
  bool KeepGoing() override { return true; }
};

// Recipes this program may hold that its Meal-Master layout must carry.
std::vector<Recipe> AwkwardRecipes() {
  // Goes to the edges of the layout: five categories, a name of 27 characters, an amount filling
  // its 7 columns, a unit without an amount, a name of 25 letters with no blank to break at, and a
  // heading between entries.
  Recipe full;
  full.Title = "Käsespätzle \"Allgäu\""_cp;
  full.Categories = {"Nudeln", "Käse"_cp, "Schwaben", "Hauptgericht", "Vegetarisch"};
  full.Portions = "4";
  full.PortionKind = "Personen";
  full.Ingredients = {Slot("500", "g", "Mehl, Type 405", 1),
                      Slot("5", "", "Eier", 2),
                      Slot("", "", HeadingMark + "Für die Zwiebeln:"_cp.str(), 1),
                      Slot("3", "", "Zwiebeln, in Ringe gehobelt", 1),
                      Slot("1234567", "EL", "Butterschmalz", 2),
                      Slot("", "Pr", "Salz", 1),
                      Slot("1 1/2", "TL", std::string(25, 'n'), 1),
                      Slot("250", "g", "Bergkäse, gerieben"_cp, 2)};
  for (int i = 0; i < 150; ++i) full.Preparation.push_back("Zeile " + std::to_string(i) + " Teig schaben.");
  // The empty line lies inside the text, because empty lines at its end are dropped on import and
  // could not come back.
  full.Preparation[3] = "";
  // The two small recipes check missing parts: a title alone, and a portion kind without a number,
  // which must not come back as the number.
  Recipe bare;
  bare.Title = "Nur ein Titel";
  Recipe kindOnly;
  kindOnly.Title = "Brot";
  kindOnly.PortionKind = "Laib";
  kindOnly.Ingredients = {Slot("1", "kg", "Mehl", 1)};
  kindOnly.Preparation = {"Backen."};
  return {full, bare, kindOnly};
}

TEST(MealMasterRoundTrip, TheProgramsOwnExportReadsBackWhole) {
  testing::TempProgramDir dir;
  const RecipeFiles files = DatabaseFiles("DATEN/", "REZEPTE");
  std::string text;
  std::vector<Recipe> stored;
  for (const Recipe& r : AwkwardRecipes()) {
    Recipe read;
    // Each recipe is read back from the database before export. The later comparison uses this
    // stored form, so a change made by storing isn't blamed on export or import.
    EXPECT_TRUE(ReadRecipe(files, AppendRecipe(files, r), read));
    stored.push_back(read);
    AppendExportRecipe(read, ExportFormat::kMealMaster, {}, IngredientsEnd::kEmptyLine, text);
  }
  // A second database takes the import, so its records count from 1 and the originals aren't mixed
  // in.
  const RecipeFiles target = DatabaseFiles("DATEN/", "ZIEL");
  std::vector<ImportProblem> problems;
  NoQuestions screen;
  const ImportCounters counters =
      ImportRecipes(text, MealMasterImporter, {}, target, "DATEN/CRC.DAT", screen, problems);
  EXPECT_EQ(counters.Imported, 3);
  // The program's own export must be read without a single hint, so each problem fails the test
  // and shows its line and text.
  for (const ImportProblem& p : problems) ADD_FAILURE() << p.Line << ": " << p.Text;
  ASSERT_EQ(RecipeCount(target.IndexFile), 3);
  for (long n = 1; n <= 3; ++n) {
    RecipeIndexRecord record;
    Recipe back;
    ASSERT_TRUE(ReadRecord(target.IndexFile, n, record));
    EXPECT_TRUE(ReadRecipe(target, record, back));
    // Record numbers start at 1 and the vector at 0; the comparison relies on the import keeping
    // the order of the text.
    const Recipe& sent = stored[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(back.Title, sent.Title);
    EXPECT_EQ(back.Categories, sent.Categories);
    EXPECT_EQ(back.Portions, sent.Portions);
    EXPECT_EQ(back.PortionKind, sent.PortionKind);
    EXPECT_EQ(back.Ingredients, sent.Ingredients);
    EXPECT_EQ(back.Preparation, sent.Preparation);
  }
}

}  // namespace
}  // namespace tellario
