// A web page export read back by the web page import gives the recipes it
// was made of: on the starter database and on generated recipes.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/config.h"
#include "catalogs/unit_words.h"
#include "interchange/export_format.h"
#include "interchange/import_run.h"
#include "interchange/web_export.h"
#include "interchange/web_page_import.h"
#include "platform/cp437.h"
#include "tests/interchange/recipe_values.h"
#include "tests/support/testkit.h"
#include "tools/recipe_generator.h"

namespace tellario {
namespace {

using testing::StoredRecipes;

// What a page carries of a recipe, readable in a failure: the categories as
// a set (the import puts the known ones first), a long name whole, a
// heading without its colon, the preparation as its steps.
struct Carried {
  std::string Title;
  std::vector<std::string> Categories;
  std::string Yield;
  std::string Ingredients;  // one line each
  std::string Steps;        // one line each
};

Carried CarriedOf(const Recipe& r) {
  Carried c{Cp437ToUtf8(r.Title), {}, Cp437ToUtf8(r.Portions + " | " + r.PortionKind), {}, {}};
  for (const std::string& name : r.Categories)
    if (!name.empty() && std::find(c.Categories.begin(), c.Categories.end(), Cp437ToUtf8(name)) == c.Categories.end())
      c.Categories.push_back(Cp437ToUtf8(name));
  std::sort(c.Categories.begin(), c.Categories.end());
  for (WebIngredient item : WebIngredients(r.Ingredients)) {
    if (item.Heading && item.Name.ends_with(':')) item.Name.pop_back();
    // A unit word that begins a name without a unit is read as the unit ("1 kleine Zwiebel").
    const std::size_t blank = item.Name.find(' ');
    if (const std::string unit = UnitCode(item.Name.substr(0, blank), UnitTableKind::kGerman);
        !item.Heading && item.Unit.empty() && blank != std::string::npos && !unit.empty()) {
      item.Unit = unit;
      item.Name.erase(0, blank + 1);
    }
    c.Ingredients += Cp437ToUtf8((item.Heading ? "## " : item.Amount + " | " + item.Unit + " | ") + item.Name) + "\n";
  }
  for (const WebStep& step : WebSteps(r.Preparation))
    c.Steps += Cp437ToUtf8((step.Heading ? "## " : "") + step.Text) + "\n";
  return c;
}

class WebRoundTrip : public ::testing::Test {
 protected:
  WebRoundTrip() {
    InitialisePaths(dir_.Path());
    // Without KATZUORD.TXT: its mapping of foreign category names would rename the generated "Dessert".
    for (const char* table : {"DATEN/TL.MAS", "DATEN/REZEPTE.KAT"}) dir_.CopyShipped(table);
  }

  // Exports the current database as a page and imports the page into a new
  // database; every recipe must come back as it went out.
  void ExpectRoundTrip() {
    const std::vector<Recipe> originals = StoredRecipes(CurrentRecipeFiles());
    ASSERT_EQ(WriteExportFile(CurrentRecipeFiles(), false, ExportFormat::kWeb, {}, "AUSGABE/EXPORT.HTML"),
              static_cast<long>(originals.size()));
    const RecipeFiles back = DatabaseFiles(Paths().DataDir, "ZURUECK");
    std::vector<ImportProblem> problems;
    ReadWebPage(
        dir_.Read("AUSGABE/EXPORT.HTML"), CurrentImportTables(), {},
        [&](ImportedRecipe&& r) {
          AppendRecipe(back, r.Value);
          return true;
        },
        problems);
    for (const ImportProblem& p : problems)
      if (p.RecipeSkipped) ADD_FAILURE() << Cp437ToUtf8(p.Text);
    const std::vector<Recipe> read = StoredRecipes(back);
    ASSERT_EQ(read.size(), originals.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
      const Carried want = CarriedOf(originals[i]), got = CarriedOf(read[i]);
      EXPECT_EQ(got.Title, want.Title);
      EXPECT_EQ(got.Categories, want.Categories) << want.Title;
      EXPECT_EQ(got.Yield, want.Yield) << want.Title;
      EXPECT_EQ(got.Ingredients, want.Ingredients) << want.Title;
      EXPECT_EQ(got.Steps, want.Steps) << want.Title;
    }
  }

  testing::TempProgramDir dir_;
};

TEST_F(WebRoundTrip, StarterDatabase) {
  for (const char* file : {"DATEN/REZEPTE.IND", "DATEN/REZEPTE.DAT", "DATEN/REZEPTE.ZUT"}) dir_.CopyShipped(file);
  ExpectRoundTrip();
}

TEST_F(WebRoundTrip, GeneratedRecipes) {
  RecipeGenerator generator(23);
  for (int i = 0; i < 300; ++i) AppendRecipe(CurrentRecipeFiles(), generator.Next());
  ExpectRoundTrip();
}

}  // namespace
}  // namespace tellario
