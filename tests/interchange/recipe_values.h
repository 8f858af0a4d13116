// Recipe values for the interchange tests, which build their input or their
// expectation from values: one exported in a text format (the exporter itself
// works on views of the stored blocks), and every recipe a database holds.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/export_format.h"
#include "store/recipe_base.h"

namespace tellario::testing {

inline long AppendExportRecipe(const Recipe& recipe, ExportFormat format, ExportOptions options,
                               IngredientsEnd ingredientsEnd, std::string& out) {
  RecipeView view;
  view.Title = recipe.Title;
  view.Portions = recipe.Portions;
  view.PortionKind = recipe.PortionKind;
  view.Categories.assign(recipe.Categories.begin(), recipe.Categories.end());
  for (const IngredientSlot& slot : recipe.Ingredients)
    view.Ingredients.push_back({slot.Amount, slot.Unit, slot.Name, slot.Column});
  view.Preparation.assign(recipe.Preparation.begin(), recipe.Preparation.end());
  return tellario::AppendExportRecipe(view, format, options, ingredientsEnd, out);
}

// Every recipe of the files, in index order; each record and recipe must read.
inline std::vector<Recipe> StoredRecipes(const RecipeFiles& files) {
  std::vector<Recipe> all;
  for (long n = 1; n <= RecipeCount(files.IndexFile); ++n) {
    RecipeIndexRecord record;
    Recipe r;
    EXPECT_TRUE(ReadRecord(files.IndexFile, n, record)) << n;
    EXPECT_TRUE(ReadRecipe(files, record, r)) << n;
    all.push_back(std::move(r));
  }
  return all;
}

}  // namespace tellario::testing
