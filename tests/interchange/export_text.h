// A recipe value in a text format, for tests that build their input or
// their expectation from values: the exporter itself works on views of the
// stored blocks.
#pragma once
#include <string>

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

}  // namespace tellario::testing
