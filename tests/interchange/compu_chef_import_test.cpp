#include "interchange/compu_chef_import.h"

#include <gtest/gtest.h>

#include "interchange/import_text.h"
#include "platform/cp437.h"

namespace tellario {
namespace {

std::vector<ImportedRecipe> Parse(std::string_view text, std::vector<ImportProblem>* problems = nullptr) {
  std::vector<ImportedRecipe> recipes;
  std::vector<ImportProblem> found;
  ImportLines in(text);
  CompuChefImporter(
      in, {},
      [&](ImportedRecipe&& r) {
        recipes.push_back(std::move(r));
        return true;
      },
      found);
  if (problems) *problems = found;
  return recipes;
}

// An ingredient line: amount in columns 1-16, unit in 17-22, name from 23.
std::string Line(std::string amount, std::string unit, const std::string& name) {
  amount.resize(16, ' ');
  unit.resize(6, ' ');
  return amount + unit + name + "\n";
}

IngredientSlot Slot(std::string amount, std::string unit, std::string name) {
  return {std::move(amount), std::move(unit), std::move(name), 1};
}

std::string Recipe1(std::string_view titleLine, std::string_view head) {
  return "*************************************************\n" + std::string(titleLine) +
         "\n*************************************************\n" + std::string(head) +
         "\n-------------------- INGREDIENTS --------------------\n" + Line("200", "g", "Mehl") + "\n" +
         Line("    1 1/2", "cups", "Milk") + Line("2", "", "Eier") + Line("1 1/2 to 2", "tbsp", "Sugar") +
         "-------------------- DIRECTIONS  --------------------\n\n"
         "Alles verrühren.\n\n\nBacken.\n\n*** Recipe from Compu-Chef ***\n"_cp.str();
}

TEST(CompuChefImport, AWholeRecipe) {
  std::vector<ImportProblem> problems;
  const auto recipes = Parse(Recipe1("***  \"Apfelkuchen\"  **",
                                     "\nCategories: Kuchen    Backen   Main Dish\n\nNumber of Servings: 4 servings"),
                             &problems);
  ASSERT_EQ(recipes.size(), 1u);
  const Recipe& r = recipes[0].Value;
  EXPECT_EQ(recipes[0].Line, 1);
  EXPECT_EQ(r.Title, "Apfelkuchen");
  EXPECT_EQ(r.Categories, (std::vector<std::string>{"Kuchen", "Backen", "Main-Dish"}));
  EXPECT_EQ(r.Portions, "4");
  EXPECT_EQ(r.PortionKind, "servings");
  // Units become the codes of the active (German) unit table.
  const std::vector<IngredientSlot> expected = {Slot("200", "g", "Mehl"), Slot("1 1/2", "Ta", "Milk"),
                                                Slot("2", "", "Eier"), Slot("", "", "1 1/2 to 2 tbsp Sugar")};
  EXPECT_EQ(r.Ingredients, expected);
  EXPECT_EQ(r.Preparation, (std::vector<std::string>{"Alles verrühren."_cp, "", "", "Backen."}));
  ASSERT_EQ(problems.size(), 1u);  // the amount too long for its field
  EXPECT_EQ(problems[0].Line, 13);
}

TEST(CompuChefImport, HeaderAndHeadCases) {
  struct Case {
    const char* titleLine;
    const char* head;
    const char* title;
    std::vector<std::string> categories;
    const char* portions;
    const char* kind;
  };
  const Case cases[] = {
      {"*** Apfelkuchen **", "Categories: Kuchen\nNumber of Servings: 4", "Apfelkuchen", {"Kuchen"}, "4", ""},
      {"*** Apfelkuchen", "Marks: 6 Stueck", "Apfelkuchen", {}, "6", "Stueck"},
      {"***  \"Tarte\" ** more **", "", "Tarte", {}, "", ""},
      // The categories line right after the header is taken.
      {"*** Brot **", "Categories: Brot  Backen\nNumber of Servings: 2", "Brot", {"Brot", "Backen"}, "2", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.titleLine);
    const auto recipes = Parse(Recipe1(c.titleLine, c.head));
    ASSERT_EQ(recipes.size(), 1u);
    const Recipe& r = recipes[0].Value;
    EXPECT_EQ(r.Title, c.title);
    EXPECT_EQ(r.Categories, c.categories);
    EXPECT_EQ(r.Portions, c.portions);
    EXPECT_EQ(r.PortionKind, c.kind);
    EXPECT_EQ(r.Ingredients.size(), 4u);
  }
}

TEST(CompuChefImport, RecipeFramesAndTheEndOfTheInput) {
  // Three or four asterisks start nothing; a recipe without its end line
  // ends at the next start; the last line of the input is read too.
  const std::string text =
      "***\n****\n*****\n*** Eins **\nCategories: A\n---- DIRECTIONS  ----\nErste.\n"
      "*****\n*** Zwei **\n---- INGREDIENTS ----\n" +
      Line("1", "", "Ei") + "---- DIRECTIONS  ----\nZweite.";
  std::vector<ImportProblem> problems;
  const auto recipes = Parse(text, &problems);
  ASSERT_EQ(recipes.size(), 2u);
  EXPECT_EQ(recipes[0].Value.Title, "Eins");
  EXPECT_EQ(recipes[0].Value.Preparation, std::vector<std::string>{"Erste."});
  EXPECT_EQ(recipes[1].Line, 8);
  EXPECT_EQ(recipes[1].Value.Ingredients, std::vector<IngredientSlot>{Slot("1", "", "Ei")});
  EXPECT_EQ(recipes[1].Value.Preparation, std::vector<std::string>{"Zweite."});
  EXPECT_EQ(problems.size(), 2u);
}

}  // namespace
}  // namespace tellario
