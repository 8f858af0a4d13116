/*
 * Checks how recipes are read from web pages, from a single ingredient line up to an import run
 * over a folder. ReadPage() hands a page to ReadWebPage and collects the outcome in a Read: the
 * recipes in the order they are delivered and the problems reported. Page() wraps JSON-LD in a
 * small HTML page, while microdata and most damaged input are passed in directly. Recipes and
 * problem texts come back in code page 437, so expected texts with other than ASCII characters go
 * through Cp.
 */
#include "interchange/web_page_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "interchange/import_run.h"
#include "interchange/ingredient_line.h"
#include "platform/cp437.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

using testing::Cp;

// Unit words in German or English become codes of the chosen unit table, so Esslöffel and tbsp
// both give EL. A word that is no unit stays in the name, as in 3 Eier.
TEST(IngredientLine, SplitsGermanAndEnglishLines) {
  struct Case {
    const char* line;
    const char* amount;
    const char* unit;
    const char* name;
  };
  // Some words around the number get special treatment: ca. stays in the amount of 200 ml, etwa
  // before 1 1/2 moves behind the name, and the of in 1 cup of flour is dropped. 2 - 3 loses its
  // blanks, and 1.5 keeps its point. With neither a number nor etwas in front, the whole line is
  // the name.
  const Case cases[] = {
      {"500 g Mehl", "500", "g", "Mehl"},
      {"1,5 l Milch", "1,5", "l", "Milch"},
      {"1.5 kg Kartoffeln, festkochend", "1.5", "kg", "Kartoffeln, festkochend"},
      {"1 1/2 EL Zucker", "1 1/2", "EL", "Zucker"},
      {"½ TL Salz", "½", "TL", "Salz"},
      {"1 ½ Teelöffel Zimt", "1 ½", "TL", "Zimt"},
      {"2-3 Zehen Knoblauch", "2-3", "Ze", "Knoblauch"},
      {"2 - 3 Esslöffel Öl", "2-3", "EL", "Öl"},
      {"ca. 200 ml Sahne", "ca. 200", "ml", "Sahne"},
      {"etwa 1 1/2 Tassen Reis", "1 1/2", "Ta", "Reis (etwa)"},
      {"etwas Salz", "etwas", "", "Salz"},
      {"1 Prise Pfeffer", "1", "Pr", "Pfeffer"},
      {"1 Pck. Vanillezucker", "1", "Pk", "Vanillezucker"},
      {"1 Msp. Muskat", "1", "Ms", "Muskat"},
      {"2 Dosen Tomaten", "2", "Ds", "Tomaten"},
      {"1 Bund Petersilie", "1", "Bd", "Petersilie"},
      {"3 Eier", "3", "", "Eier"},
      {"Salz und Pfeffer", "", "", "Salz und Pfeffer"},
      {"200g dark chocolate", "200", "g", "dark chocolate"},
      {"2 tbsp olive oil", "2", "EL", "olive oil"},
      {"1 cup of flour", "1", "Ta", "flour"},
      {"3 cloves garlic, crushed", "3", "Ze", "garlic, crushed"},
      {"1/4 tsp sea salt", "1/4", "TL", "sea salt"},
      {"8 oz cream cheese", "8", "oz", "cream cheese"},
      {"7up zum Auffüllen", "", "", "7up zum Auffüllen"},  // a number on a word is no amount
      {"2 Stück Ingwer", "2", "St", "Ingwer"},
  };
  for (const Case& c : cases) {
    // Line, amount and name go through Cp because the splitter works on code page 437, where ½ is
    // a single byte. The unit codes expected here are plain ASCII.
    const IngredientParts parts = SplitIngredientLine(Cp(c.line), UnitTableKind::kGerman);
    EXPECT_EQ(parts, (IngredientParts{Cp(c.amount), c.unit, Cp(c.name)})) << c.line;
  }
  // The Meal-Master table has its own codes for the same words.
  EXPECT_EQ(SplitIngredientLine("2 EL Mehl", UnitTableKind::kMealMaster).Unit, "tb");
}

// Recipes and problems are kept side by side because one page can give both, for example a broken
// block followed by a good one.
struct Read {
  std::vector<ImportedRecipe> recipes;
  std::vector<ImportProblem> problems;
  // at(0) throws when no recipe was read, so the test fails there instead of reading past the end.
  const Recipe& First() const { return recipes.at(0).Value; }
  // Takes UTF-8 and looks for it anywhere within a message, so a test can name just the words that
  // matter.
  bool Reports(std::string_view utf8) const {
    for (const ImportProblem& p : problems)
      if (p.Text.find(Cp(utf8)) != std::string::npos) return true;
    return false;
  }
};

// The known names are categories that go into the import tables and come first in a recipe's
// categories. Unit codes are those of the German table.
Read ReadPage(std::string_view page, std::vector<std::string> known = {}) {
  Read read;
  const ImportTables tables{UnitTableKind::kGerman, std::move(known), {}};
  ReadWebPage(
      page, tables, {},
      [&](ImportedRecipe&& r) {
        read.recipes.push_back(std::move(r));
        return true;
      },
      read.problems);
  return read;
}

// The JSON is inserted as it stands, so broken or unusual text reaches the reader just as the test
// wrote it.
std::string Page(std::string_view jsonLd) {
  return "<!DOCTYPE html><html><head><title>Seite</title>\n<script type=\"application/ld+json\">" +
         std::string(jsonLd) + "</script></head><body><p>Text</p></body></html>";
}

// The members come without braces, so that a test can put the type in front and add more behind.
// Both ingredients and instructions are needed, because a recipe lacking either is left out.
constexpr std::string_view kMinimal =
    R"("name":"Suppe","recipeIngredient":["1 l Wasser"],"recipeInstructions":"Kochen.")";

TEST(WebPage, FindsTheRecipeInEveryJsonLdShape) {
  const std::string recipe = "{\"@type\":\"Recipe\"," + std::string(kMinimal) + "}";
  const std::string shapes[] = {
      recipe,                                                                                      // a plain object
      "[{\"@type\":\"WebSite\",\"name\":\"X\"}," + recipe + "]",                                   // a list
      "{\"@context\":\"https://schema.org\",\"@graph\":[{\"@type\":\"Person\"}," + recipe + "]}",  // a @graph
      "{\"@type\":[\"Recipe\",\"NewsArticle\"]," + std::string(kMinimal) + "}",                    // the type a list
      "{\"@type\":\"WebPage\",\"mainEntity\":" + recipe + "}",  // inside another item
      "{\"@type\":\"http://schema.org/Recipe\"," + std::string(kMinimal) + "}",
  };
  // All shapes hold the same recipe and must give the same result: one recipe, its title and no
  // problem. Other items beside it, such as a WebSite or a Person, are passed over without a
  // message.
  for (const std::string& shape : shapes) {
    const Read read = ReadPage(Page(shape));
    ASSERT_EQ(read.recipes.size(), 1u) << shape;
    EXPECT_EQ(read.First().Title, "Suppe") << shape;
    EXPECT_TRUE(read.problems.empty()) << shape;
  }
  // A file of JSON-LD alone, and a page with two recipes.
  EXPECT_EQ(ReadPage(recipe).recipes.size(), 1u);
  const std::string second =
      "{\"@type\":\"Recipe\",\"name\":\"Brot\",\"recipeIngredient\":[\"Mehl\"],"
      "\"recipeInstructions\":[\"Backen.\"]}";
  // Both recipes of one block are delivered, not just the first.
  EXPECT_EQ(ReadPage(Page("[" + recipe + "," + second + "]")).recipes.size(), 2u);
}

// Of the known names, Kuchen moves ahead of Backen although the page lists it second, and Gebäck,
// which the page does not have, is not added.
TEST(WebPage, FillsEveryFieldOfTheRecord) {
  const Read read = ReadPage(Page(R"({"@type":"Recipe",
    "name":"Omas  Apfel&amp;Birnen-Kuchen",
    "url":"https://example.org/kuchen", "author":{"@type":"Person","name":"Oma"},
    "recipeYield":["12", "12 pieces"],
    "recipeCategory":"Backen, Kuchen", "recipeCuisine":"Deutsche Küche", "keywords":"Obst, Herbst",
    "recipeIngredient":["250 g Mehl", "2 EL Zucker", "1 Prise Salz und eine sehr lange Beschreibung der Zutat"],
    "recipeInstructions":[
      {"@type":"HowToSection","name":"Teig","itemListElement":[
        {"@type":"HowToStep","text":"Mehl und <b>Zucker</b> mischen."},
        {"@type":"HowToStep","text":"Ruhen lassen."}]},
      {"@type":"HowToSection","name":"Belag","itemListElement":[{"@type":"HowToStep","text":"Äpfel schälen."}]}],
    "prepTime":"PT40M","cookTime":"PT45M","totalTime":"PT1H25M"})"),
                             {"Kuchen", "Gebäck"});
  ASSERT_EQ(read.recipes.size(), 1u);
  const Recipe& r = read.First();
  // The double blank shrinks to one and the HTML entity is decoded.
  EXPECT_EQ(r.Title, "Omas Apfel&Birnen-Kuchen");
  // The list gives the yield twice; the entry 12 pieces supplies the kind, translated to Stück.
  EXPECT_EQ(r.Portions, "12");
  EXPECT_EQ(r.PortionKind, Cp("Stück"));
  // Known names first; a name of several words joined by hyphens; keywords fill up to five.
  EXPECT_EQ(r.Categories, (std::vector<std::string>{"Kuchen", "Backen", Cp("Deutsche-Küche"), "Obst", "Herbst"}));
  // Three lines give at least four slots, because the long third name spills over into further
  // entries. How many it takes is left open.
  ASSERT_GE(r.Ingredients.size(), 4u);
  EXPECT_EQ(r.Ingredients[0], (IngredientSlot{"250", "g", "Mehl", 1}));
  EXPECT_EQ(r.Ingredients[1], (IngredientSlot{"2", "EL", "Zucker", 1}));
  EXPECT_EQ(r.Ingredients[2].Unit, "Pr");
  EXPECT_EQ(r.Ingredients[3].Amount, "");  // the name goes on below
  // A section's name stands directly above its first step, an empty line parts the steps, and
  // times and source close the text as one block. PT1H25M is written as 1 Std. 25 Min.
  EXPECT_EQ(r.Preparation, (std::vector<std::string>{"Teig", "Mehl und Zucker mischen.", "", "Ruhen lassen.", "",
                                                     "Belag", Cp("Äpfel schälen."), "",
                                                     "Zubereitung 40 Min., Garzeit 45 Min., gesamt 1 Std. 25 Min.",
                                                     "Quelle: https://example.org/kuchen, Oma"}));
}

TEST(WebPage, YieldsAndTimes) {
  // The yield is raw JSON, so texts bring their own quotes and the first case is a number.
  struct Case {
    const char* yield;
    const char* portions;
    const char* kind;
  };
  // servings and Serves both become Portionen, slices becomes Scheiben, and the range 2-3 is kept
  // as written. A bare number leaves the kind empty unless another entry of the list names it.
  const Case cases[] = {{"4", "4", ""},
                        {"\"4 Portionen\"", "4", "Portionen"},
                        {"\"4 servings\"", "4", "Portionen"},
                        {"\"2-3\"", "2-3", ""},
                        {"\"Serves 6\"", "6", "Portionen"},
                        {"[\"8\",\"8 slices\"]", "8", "Scheiben"},
                        {"\"Für 4 Personen\"", "4", "Personen"}};
  for (const Case& c : cases) {
    const Read read =
        ReadPage(Page("{\"@type\":\"Recipe\"," + std::string(kMinimal) + ",\"recipeYield\":" + c.yield + "}"));
    ASSERT_EQ(read.recipes.size(), 1u) << c.yield;
    EXPECT_EQ(read.First().Portions, c.portions) << c.yield;
    EXPECT_EQ(read.First().PortionKind, c.kind) << c.yield;
  }
  const Read timed = ReadPage(Page("{\"@type\":\"Recipe\"," + std::string(kMinimal) +
                                   ",\"prepTime\":\"P0DT0H90M\",\"cookTime\":\"PT0M\",\"totalTime\":\"PT2H\"}"));
  // The 90 minutes are carried over into 1 Std. 30 Min., the time of zero is left out, and two
  // full hours are written without minutes. The page names no source, so the times are the last
  // line.
  EXPECT_EQ(timed.First().Preparation.back(), "Zubereitung 1 Std. 30 Min., gesamt 2 Std.");
}

TEST(WebPage, InstructionsInEveryForm) {
  struct Case {
    const char* instructions;
    std::vector<std::string> preparation;
  };
  // Two steps come out with an empty line between them in each case, whether they were parted by a
  // line end, list items, array members or only a full stop with no blank after it. A step without
  // a text gives its name instead.
  const Case cases[] = {
      {R"("Schneiden.\nKochen.")", {"Schneiden.", "", "Kochen."}},
      {R"("<ol><li>Schneiden.</li><li>Kochen &amp; essen.</li></ol>")", {"Schneiden.", "", "Kochen & essen."}},
      {R"(["Schneiden.","Kochen."])", {"Schneiden.", "", "Kochen."}},
      {R"([{"@type":"HowToStep","text":"Schneiden."},{"@type":"HowToStep","name":"Kochen."}])",
       {"Schneiden.", "", "Kochen."}},
      {R"("Den Ofen heizen.Dann backen.")", {"Den Ofen heizen.", "", "Dann backen."}},
  };
  for (const Case& c : cases) {
    const Read read =
        ReadPage(Page(R"({"@type":"Recipe","name":"S","recipeIngredient":["Wasser"],"recipeInstructions":)" +
                      std::string(c.instructions) + "}"));
    ASSERT_EQ(read.recipes.size(), 1u) << c.instructions;
    EXPECT_EQ(read.First().Preparation, c.preparation) << c.instructions;
  }
  // A long step is wrapped at word ends, nothing cut.
  std::string longStep;
  // The 40 words with their blanks make 270 characters, so the step needs at least four lines of
  // 78.
  for (int i = 0; i < 40; ++i) longStep += "Wort" + std::to_string(i) + " ";
  const Read read = ReadPage(
      Page(R"({"@type":"Recipe","name":"S","recipeIngredient":["Wasser"],"recipeInstructions":")" + longStep + "\"}"));
  std::string joined;
  for (const std::string& line : read.First().Preparation) {
    EXPECT_LE(line.size(), 78u);
    joined += line + " ";
  }
  // One blank added per line must restore the input exactly. A word cut in two, a lost word or an
  // empty line in between would show as a difference.
  EXPECT_EQ(joined, longStep);
}

// The author's name sits in an item of its own inside the recipe, so it belongs in the source line
// and must not replace the title. The yield comes from a content attribute, the source address
// from the canonical link, and each paragraph of the instructions makes one step.
TEST(WebPage, ReadsMicrodata) {
  const Read read = ReadPage(R"(<html><head><link rel="canonical" href="https://example.org/brot"></head><body>
    <div itemscope itemtype="https://schema.org/Recipe">
      <h1 itemprop="name">Brot &amp; Butter</h1>
      <meta itemprop="recipeYield" content="2 Portionen">
      <ul><li itemprop="recipeIngredient">500 g Mehl</li><li itemprop="recipeIngredient">1 TL Salz</li></ul>
      <div itemprop="recipeInstructions"><p>Kneten.</p><p>Backen.</p></div>
      <span itemprop="author" itemscope itemtype="https://schema.org/Person"><span itemprop="name">Bäcker</span></span>
    </div></body></html>)");
  ASSERT_EQ(read.recipes.size(), 1u);
  const Recipe& r = read.First();
  EXPECT_EQ(r.Title, "Brot & Butter");
  EXPECT_EQ(r.Portions, "2");
  EXPECT_EQ(r.Ingredients.size(), 2u);
  EXPECT_EQ(r.Ingredients[1], (IngredientSlot{"1", "TL", "Salz", 1}));
  EXPECT_EQ(r.Preparation,
            (std::vector<std::string>{"Kneten.", "", "Backen.", "", Cp("Quelle: https://example.org/brot, Bäcker")}));
}

TEST(WebPage, BadInputIsNamedNeverHalfTaken) {
  // A broken block is skipped; the next block is still read.
  const std::string good = "{\"@type\":\"Recipe\"," + std::string(kMinimal) + "}";
  // The first block breaks off in the middle of an object. It costs one message, and the complete
  // recipe behind it still arrives.
  Read read =
      ReadPage("<script type=\"application/ld+json\">{\"@type\": \"Recipe\", \"name\": </script>\n" + Page(good));
  EXPECT_EQ(read.recipes.size(), 1u);
  EXPECT_TRUE(read.Reports("JSON-LD-Block übergangen"));
  // Raw line ends inside JSON strings, as many sites write them, are read.
  EXPECT_EQ(ReadPage(Page("{\"@type\":\"Recipe\",\"name\":\"Sup\npe\",\"recipeIngredient\":[\"Salz\"],"
                          "\"recipeInstructions\":\"Eins\nZwei\"}"))
                .First()
                .Preparation.size(),
            3u);
  // A recipe without ingredients or without preparation is left out and named.
  read = ReadPage(Page(R"([{"@type":"Recipe","name":"Leer","recipeInstructions":"Nichts."},
                           {"@type":"Recipe","name":"Stumm","recipeIngredient":["Salz"]}])"));
  // Each of the two lacks one required part and is dropped whole; the message quotes its title so
  // that it can be found on the page.
  EXPECT_TRUE(read.recipes.empty());
  EXPECT_TRUE(read.Reports("Rezept ohne Zutaten übergangen: \"Leer\""));
  EXPECT_TRUE(read.Reports("Rezept ohne Zubereitung übergangen: \"Stumm\""));
  // The problem about Leer comes first and is flagged as a recipe left out, not only worded that
  // way.
  EXPECT_TRUE(read.problems.at(0).RecipeSkipped);
  // A page without a recipe.
  read = ReadPage("<html><body><p>Nur Text</p></body></html>");
  EXPECT_TRUE(read.recipes.empty());
  EXPECT_TRUE(read.Reports("kein Rezept gefunden"));
  // A file beyond the size of real pages is named, not read.
  EXPECT_TRUE(ReadPage(std::string(kWebPageMaxBytes + 1, ' ')).Reports("Datei zu groß"));
  // NUL bytes, invalid UTF-8 and deep nesting of JSON and HTML.
  ReadPage(std::string("<html>\0\xff\xfe<script type=\"application/ld+json\">\0{\"@type\":\"Recipe\"}</script>", 60));
  // A parser that called itself once per bracket could run out of stack at this depth. The page
  // has to end in the ordinary message that there is no recipe.
  EXPECT_TRUE(ReadPage(Page(std::string(200000, '[') + std::string(200000, ']'))).Reports("kein Rezept"));
  std::string deep;
  // The same for HTML, with 10000 elements opened and none closed.
  for (int i = 0; i < 10000; ++i) deep += "<div>";
  EXPECT_TRUE(ReadPage(deep).Reports("kein Rezept"));
}

TEST(WebPage, CharactersCodePage437LacksAreNamed) {
  const Read read =
      ReadPage(Page(R"({"@type":"Recipe","name":"„Crème brûlée“ – ﬁne","recipeIngredient":["1¾ cups sugar"],
                                    "recipeInstructions":"Backen."})"));
  ASSERT_EQ(read.recipes.size(), 1u);
  // Quotation marks and dash are replaced by their ASCII forms, and è, û and é exist in code page
  // 437. The ligature has no equivalent and becomes a question mark, which is what the message
  // reports.
  EXPECT_EQ(read.First().Title, Cp("\"Crème brûlée\" - ?ne"));
  // ¾ is not in code page 437 and is spelled out. The blank before it matters, or 1¾ would turn
  // into 13/4.
  EXPECT_EQ(read.First().Ingredients[0].Amount, "1 3/4");
  EXPECT_TRUE(read.Reports("Zeichen ohne Entsprechung in Codepage 437 ersetzt"));
  // A page in Windows-1252 is read in its own letters.
  const Read latin =
      ReadPage(Page("{\"@type\":\"Recipe\",\"name\":\"K\xe4sesp\xe4tzle\",\"recipeIngredient\":[\"K\xe4se\"],"
                    "\"recipeInstructions\":\"R\xfchren.\"}"));
  // A lone byte 0xE4 between ASCII letters is not valid UTF-8, so the page has to be taken as
  // Windows-1252 for it to become ä.
  EXPECT_EQ(latin.First().Title, Cp("Käsespätzle"));
}

// A folder of pages in one run: every file below it in path order, one report.
TEST(WebPage, FolderInOneRunWithOneReport) {
  testing::TempProgramDir dir;
  std::filesystem::create_directories(dir.Path() + "/SEITEN/UNTER");
  dir.Write("SEITEN/b.html", Page("{\"@type\":\"Recipe\"," + std::string(kMinimal) + "}"));
  dir.Write("SEITEN/UNTER/a.htm",
            Page(R"({"@type":"Recipe","name":"Brot","recipeIngredient":["Mehl"],"recipeInstructions":"Backen."})"));
  // This file has neither an extension nor a recipe, but it is still taken into the run and gets
  // its place in the report.
  dir.Write("SEITEN/leer", "<html><body>nichts</body></html>");
  std::vector<ImportFile> inputs;
  // Each file found becomes one input with the web page reader as its parser. The paths are moved
  // out of the list, which lives until the loop ends.
  for (std::string& path : FilesBelow(dir.Path() + "/SEITEN")) {
    inputs.emplace_back();
    inputs.back().Path = std::move(path);
    inputs.back().Parser = WebPageImporter;
  }
  ASSERT_EQ(inputs.size(), 3u);
  // Paths are ordered by byte value, so the capital U of the folder puts its file before b.html
  // and leer.
  EXPECT_TRUE(inputs[0].Path.ends_with("SEITEN/UNTER/a.htm"));
  // Stands in for the user during the run: it shows nothing, drops duplicates and lets the import
  // go on.
  struct Quiet : ImportScreen {
    void ShowTitle(const std::string&) override {}
    void ShowCounters(const ImportCounters&) override {}
    DuplicateAnswer AskDuplicate() override { return DuplicateAnswer::kDrop; }
    bool KeepGoing() override { return true; }
  } screen;
  const RecipeFiles files{dir.Path() + "/DATEN/R.IND", dir.Path() + "/DATEN/R.DAT", dir.Path() + "/DATEN/R.ZUT"};
  ImportFiles(inputs, {}, files, dir.Path() + "/DATEN/CRC.DAT", screen, [](const ImportFile&) {});
  // The counters and the report are taken from the inputs, so both calls have to come after
  // ImportFiles. Two of the three files gave one recipe each.
  EXPECT_EQ(TotalCounters(inputs).Imported, 2);
  const std::string report = ImportReport(inputs);
  EXPECT_NE(report.find("SEITEN/leer\r\n"), std::string::npos);
  EXPECT_NE(report.find("kein Rezept gefunden"), std::string::npos);
  EXPECT_NE(report.find("Gesamt (3 Dateien)"), std::string::npos);
}

}  // namespace
}  // namespace tellario
