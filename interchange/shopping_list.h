// The shopping list: the ingredients of the marked recipes, one line each,
// sorted by ingredient name, each line naming the recipe it is needed for.
// Equal ingredients of different recipes stand next to each other; asked
// to, the list scales every recipe to one number of portions and adds equal
// ingredients into one line.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "interchange/umlauts.h"
#include "store/recipe_base.h"

namespace tellario {

// The entry line of one ingredient of the recipe with this title and
// record number: the ingredient in columns 2-41 (longer pushes on), the
// title in 42-71, "(number)" from 72.
std::string ShoppingListEntry(const IngredientSlot& slot, std::string_view title, long number);

// Sorts entry lines by their text from column 13 on: ingredient name, then
// recipe title, then record number, byte by byte.
void SortShoppingList(std::vector<std::string>& entries);

// What the form before the list asks.
struct ShoppingListOptions {
  std::string Portions;  // every recipe scaled to this many; empty (or no number): as stored
  bool Combine = false;  // lines of the same name and unit with number amounts added into one
};

struct ShoppingListContent {
  std::string Text;  // the whole list file; empty when no recipe is marked
  long Marked = 0;   // the marked recipes, also those without ingredients
};
// The list of the marked recipes of the files, the ingredients written with
// the umlaut options. A combined line names every recipe it adds up, the
// titles joined by ", " (shortened as one title is) and "(1,3)".
ShoppingListContent BuildShoppingList(const RecipeFiles& files, UmlautOptions umlauts,
                                      const ShoppingListOptions& options = {});

// "Markierte" -> "Einkaufsliste": asks for the portions and the adding up
// (remembered in the configuration) and for the file, writes the list and shows it.
void ShoppingList();

}  // namespace tellario
