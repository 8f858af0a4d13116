/*
 * Checks the web page made from recipes, which carries each recipe twice, as JSON-LD data and as
 * readable HTML. Page() takes a WebPageWriter through Begin, one Append per recipe and End;
 * RecipeData() cuts the data blocks out again and parses them, so that tests compare values and
 * not spelling. Texts with umlauts go in through Cp in code page 437, and the page comes out in
 * UTF-8. The joining of slots into ingredients is tested on WebIngredients directly, without a
 * page.
 */
#include "interchange/web_export.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/testkit.h"

namespace tellario {
namespace {

using Json = nlohmann::json;
using testing::Cp;

// One unit per line: code, written name and sometimes a remark in brackets, which the page leaves
// out. Bd is not listed, so 2 Bd Minze keeps its code.
const std::string kUnits = Cp(" EL Eßlöffel (ca. 15 ml)\r\n Pr Prise\r\n g  Gramm\r\n");

IngredientSlot Entry(std::string_view amount, std::string_view unit, std::string_view name, int column) {
  return {Cp(amount), Cp(unit), Cp(name), column};
}
// A heading is a slot without amount and unit whose name begins with HeadingMark.
IngredientSlot Heading(std::string_view text) { return {"", "", HeadingMark + Cp(text), 1}; }

Recipe Apfelkuchen() {
  Recipe r;
  r.Title = "Apfelkuchen";
  r.Categories = {"Backen", "Kuchen"};
  r.Portions = "12";
  r.PortionKind = Cp("Stück");
  r.Ingredients = {Entry("500", "g", "Mehl", 1), Entry("3", "", "Eier", 2), Heading("Für den Belag:"),
                   Entry("1", "Pr", "Salz", 1), Entry("2", "Bd", "Minze", 1)};
  // Lines up to an empty line form one step, so the first two become a single sentence, and two
  // empty lines in a row part steps just as one does. The line ending in a colon heads the two
  // steps after it.
  r.Preparation = {
      Cp("Mehl und Eier"), Cp("verrühren."), "", "", Cp("Für den Belag:"), "", Cp("Äpfel schälen."), "", "Backen."};
  return r;
}

// Begin and End have to enclose the Append calls, as they write the head and the closing tags.
// With no recipes the result is still a complete page.
std::string Page(const std::vector<Recipe>& recipes, UmlautOptions umlauts = {}) {
  const WebPageWriter writer(kUnits, UnitTableKind::kGerman, umlauts);
  std::string page;
  writer.Begin(page);
  for (const Recipe& r : recipes) writer.Append(r, page);
  writer.End(page);
  return page;
}

// The JSON-LD blocks of a page, parsed.
std::vector<Json> RecipeData(const std::string& page) {
  const std::string open = "<script type=\"application/ld+json\">";
  std::vector<Json> data;
  // The search goes on behind the opening tag just found. Recipe text that leaked a closing script
  // tag into the data would cut the block short and make the parser throw.
  for (std::size_t at = page.find(open); at != std::string::npos; at = page.find(open, at)) {
    at += open.size();
    const std::size_t end = page.find("</script>", at);
    data.push_back(Json::parse(page.substr(at, end - at)));
  }
  return data;
}

TEST(WebExport, RecipeDataHoldsEveryField) {
  const std::vector<Json> data = RecipeData(Page({Apfelkuchen()}));
  ASSERT_EQ(data.size(), 1u);
  const Json expected = Json::parse(R"({
    "@context": "https://schema.org", "@type": "Recipe", "name": "Apfelkuchen", "recipeYield": "12 Stück",
    "recipeCategory": ["Backen", "Kuchen"],
    "recipeIngredient": ["500 Gramm Mehl", "3 Eier", "Für den Belag:", "1 Prise Salz", "2 Bd Minze"],
    "recipeInstructions": [
      {"@type": "HowToStep", "text": "Mehl und Eier verrühren."},
      {"@type": "HowToSection", "name": "Für den Belag:", "itemListElement": [
        {"@type": "HowToStep", "text": "Äpfel schälen."}, {"@type": "HowToStep", "text": "Backen."}]}]})");
  // Parsed values are compared, so the order of members and the spacing in the page do not matter,
  // but the order within lists does.
  EXPECT_EQ(data[0], expected);
}

TEST(WebExport, ReadableSectionShowsTheRecipe) {
  const std::string page = Page({Apfelkuchen()});
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">"));
  EXPECT_TRUE(page.ends_with("</article>\n</body>\n</html>\n"));
  // Each part is looked for on its own, so their order is not checked. Unlike the data, which says
  // 500 Gramm, the table keeps the code g and gives the written name as its title; Bd has no
  // written name and stands plain.
  for (const char* part : {"<h2>Apfelkuchen</h2>", "<p class=\"portionen\">Portionen: 12 Stück</p>",
                           "<p class=\"kategorien\">Kategorien: Backen, Kuchen</p>",
                           "<tr><td class=\"menge\">500</td><td><abbr title=\"Gramm\">g</abbr></td><td>Mehl</td></tr>",
                           "<tr><td class=\"menge\">3</td><td></td><td>Eier</td></tr>",
                           "<tr><th class=\"gruppe\" colspan=\"3\">Für den Belag:</th></tr>",
                           "<tr><td class=\"menge\">2</td><td>Bd</td><td>Minze</td></tr>",
                           "<p>Mehl und Eier verrühren.</p>", "<h4>Für den Belag:</h4>\n<p>Äpfel schälen.</p>"})
    EXPECT_NE(page.find(part), std::string::npos) << part;
}

TEST(WebExport, MarkupInRecipeTextsStaysText) {
  Recipe r;
  r.Title = "Tom & Jerry's \"<b>\" </script>";
  r.Categories = {"<!--"};
  r.Ingredients = {Entry("1", "", "</SCRIPT> & <i>", 1)};
  r.Preparation = {"a < b > c </script><script>alert(1)</script>"};
  // The same recipe twice makes two data blocks, so two opening and two closing script tags are
  // expected. Any more would come from the recipe's own texts.
  const std::string page = Page({r, r});
  // Only the page's own script elements open and close.
  std::size_t opened = 0, closed = 0;
  // Stepping past the hit keeps find from returning the same place again. The search text leaves
  // out the closing bracket, so tags with attributes count too.
  for (std::size_t at = 0; (at = page.find("<script", at)) != std::string::npos; ++at) ++opened;
  for (std::size_t at = 0; (at = page.find("</script", at)) != std::string::npos; ++at) ++closed;
  EXPECT_EQ(opened, 2u);
  EXPECT_EQ(closed, 2u);
  EXPECT_EQ(page.find("<!--"), std::string::npos);
  EXPECT_EQ(page.find("</SCRIPT>"), std::string::npos);
  EXPECT_NE(page.find("<h2>Tom &amp; Jerry&#39;s &quot;&lt;b&gt;&quot; &lt;/script&gt;</h2>"), std::string::npos);
  const std::vector<Json> data = RecipeData(page);
  ASSERT_EQ(data.size(), 2u);
  // The texts come back unchanged, so whatever keeps markup out of the block must be an escape
  // that JSON parsing undoes.
  EXPECT_EQ(data[0]["name"], "Tom & Jerry's \"<b>\" </script>");
  // A single category is written as a plain string and not as a list of one.
  EXPECT_EQ(data[0]["recipeCategory"], "<!--");
  EXPECT_EQ(data[0]["recipeIngredient"][0], "1 </SCRIPT> & <i>");
  EXPECT_EQ(data[0]["recipeInstructions"][0]["text"], "a < b > c </script><script>alert(1)</script>");
}

TEST(WebExport, TextIsUtf8WithoutControlBytesAndTheUmlautOptionsApply) {
  Recipe r;
  r.Title = Cp("Käse\x01suppe");
  r.Preparation = {Cp("Maerz: Kaese ½ Std.")};
  // The control byte becomes a blank instead of vanishing.
  EXPECT_EQ(RecipeData(Page({r}))[0]["name"], "Käse suppe");
  // The first option turns Maerz into März, the second, below, turns Käse into Kaese. They apply
  // to title and preparation alike.
  EXPECT_EQ(RecipeData(Page({r}, {true, false}))[0]["recipeInstructions"][0]["text"], "März: Käse ½ Std.");
  EXPECT_EQ(RecipeData(Page({r}, {false, true}))[0]["name"], "Kaese suppe");
}

TEST(WebExport, AUnitStaysAbbreviatedWhereItsWrittenNameReadsAsAnotherUnit) {
  Recipe r;
  // The name repeats the code, so the expected lines show side by side which units were written
  // out: 1 Eßlöffel T, but 1 lb lb. kg is not in the table and stays as it is.
  for (const char* unit : {"T", "tb", "lb", "x", "kg"}) r.Ingredients.push_back(Entry("1", unit, unit, 0));
  const WebPageWriter writer(Cp(" T  Eßlöffel (tablespoon)\r\n lb Pfund (US, 453,6 g)\r\n"
                                " tb Eßlöffel (tablespoon)\r\n x  pro Portion (nicht skaliert)\r\n"),
                             UnitTableKind::kMealMaster, {});
  std::string page;
  // Append writes the complete data block of a recipe, so Begin and End are not needed here.
  writer.Append(r, page);
  // "Pfund" and "pro Portion" would come back as other units, "T" would too.
  EXPECT_EQ(RecipeData(page)[0]["recipeIngredient"],
            Json::parse(R"(["1 Eßlöffel T", "1 Eßlöffel tb", "1 lb lb", "1 x x", "1 kg kg"])"));
}

TEST(WebExport, EmptyPartsAreLeftOut) {
  Recipe r;
  r.Title = "Wasser";
  // Empty names count as no category at all.
  r.Categories = {"", ""};
  const std::string page = Page({r});
  // Comparing the whole object shows that missing parts are left out and not written as empty
  // members.
  EXPECT_EQ(RecipeData(page)[0],
            Json::parse(R"({"@context": "https://schema.org", "@type": "Recipe", "name": "Wasser"})"));
  EXPECT_EQ(page.find("<table"), std::string::npos);
  EXPECT_EQ(page.find("Zubereitung"), std::string::npos);
  EXPECT_EQ(page.find("Kategorien"), std::string::npos);
  // No recipe at all is still a whole page.
  EXPECT_TRUE(RecipeData(Page({})).empty());
}

TEST(WebExport, PreparationHeadingsHeadOnlyWhenAStepFollows) {
  Recipe r;
  r.Preparation = {
      "Vorbereitung:", "Waschen", "und putzen.", "", "Dazu:", "", "Tipp:", "Salz: nach Geschmack", "", "Reis."};
  // A heading line above the lines of its step, one before another heading, one at the end, one in a step.
  const Json steps = RecipeData(Page({r}))[0]["recipeInstructions"];
  // Dazu: has another heading next and so becomes a step of the section before it. Salz: nach
  // Geschmack has its colon inside the line and stays text. The empty line before Reis. starts a
  // new step but no new section.
  EXPECT_EQ(steps, Json::parse(R"([
    {"@type": "HowToSection", "name": "Vorbereitung:", "itemListElement": [
      {"@type": "HowToStep", "text": "Waschen und putzen."}, {"@type": "HowToStep", "text": "Dazu:"}]},
    {"@type": "HowToSection", "name": "Tipp:", "itemListElement": [
      {"@type": "HowToStep", "text": "Salz: nach Geschmack"}, {"@type": "HowToStep", "text": "Reis."}]}])"));
  // With nothing below to head, the line is kept as a step and not lost.
  r.Preparation = {"Ende:"};
  EXPECT_EQ(RecipeData(Page({r}))[0]["recipeInstructions"],
            Json::parse(R"([{"@type": "HowToStep", "text": "Ende:"}])"));
}

// Slots of one column below each other give one ingredient when the words
// of the lower one would not have fitted into the field above.
TEST(WebExport, ContinuedNamesAreJoined) {
  // Columns 1 and 2 are taken as given. With column 0 the slots alternate between the two, so in
  // the last case the third slot lies below the first and continues its name, past Eier.
  struct Case {
    const char* what;
    std::vector<IngredientSlot> slots;
    std::vector<std::string> names;
  } cases[] = {
      {"a long name over three entries",
       {Entry("2", "EL", "Olivenöl, kalt gepresst,", 1), Entry("", "", "aus der Toskana, extra", 1),
        Entry("", "", "vergine", 1)},
       {"Olivenöl, kalt gepresst, aus der Toskana, extra vergine"}},
      {"a name alone that would have fitted is an ingredient",
       {Entry("4", "", "Wiener Würstchen", 1), Entry("", "", "Salz, Pfeffer", 1)},
       {"Wiener Würstchen", "Salz, Pfeffer"}},
      {"so is one beginning with a capital",
       {Entry("1", "", "Zucker für den Kakao", 1), Entry("", "", "Puderzucker", 1)},
       {"Zucker für den Kakao", "Puderzucker"}},
      {"unless the name above ends open",
       {Entry("1", "", "Schlagsahne (mind. 30 %", 1), Entry("", "", "Fett)", 1), Entry("", "", "Öl,", 1),
        Entry("", "", "Zwiebeln", 1)},
       {"Schlagsahne (mind. 30 % Fett)", "Öl,", "Zwiebeln"}},
      {"continuations of both columns beside each other",
       {Entry("1", "", "Ein sehr langer Name in der", 1), Entry("2", "", "Noch ein sehr langer Name", 2),
        Entry("", "", "ersten Spalte", 1), Entry("", "", "der zweiten Spalte", 2), Entry("3", "", "Eier", 1)},
       {"Ein sehr langer Name in der ersten Spalte", "Noch ein sehr langer Name der zweiten Spalte", "Eier"}},
      {"a continuation two lines below is none",
       {Entry("1", "", "Ein sehr langer Name in der", 2), Entry("5", "", "Eier", 1), Entry("", "", "Mehl", 1),
        Entry("", "", "zweiten", 2)},
       {"Ein sehr langer Name in der", "Eier", "Mehl", "zweiten"}},
      {"a heading ends the name",
       {Entry("1", "", "Ein sehr langer Name in der", 1), Heading("Soße"), Entry("", "", "ersten Spalte", 1)},
       {"Ein sehr langer Name in der", "Soße", "ersten Spalte"}},
      {"the editor's slots pair by order",
       {Entry("1", "", "Ein sehr langer Name in der", 0), Entry("2", "", "Eier", 0), Entry("", "", "ersten Spalte", 0)},
       {"Ein sehr langer Name in der ersten Spalte", "Eier"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    // Only names are compared; headings are among them, without their HeadingMark.
    for (const WebIngredient& item : WebIngredients(c.slots)) names.push_back(item.Name);
    std::vector<std::string> expected;
    for (const std::string& name : c.names) expected.push_back(Cp(name));
    EXPECT_EQ(names, expected) << c.what;
  }
}

}  // namespace
}  // namespace tellario
