// A program directory with a current database of recipes for the dialog tests.
#pragma once
#include <string>
#include <vector>

#include "base/config.h"
#include "store/recipe_base.h"
#include "tests/support/testkit.h"

namespace tellario::testing {

class RecipeDialogTest : public ConsoleTest {
 protected:
  RecipeDialogTest() { InitialisePaths(dir_.Path()); }

  // Appends a recipe with the given title (and, unless empty, one ingredient
  // pair and a preparation line); returns its record.
  RecipeIndexRecord Add(const std::string& title, std::vector<IngredientSlot> slots = {},
                        std::vector<std::string> preparation = {}) {
    Recipe r;
    r.Title = title;
    r.Categories = {"Backen", "Kuchen", "", "", ""};
    r.Portions = "4";
    r.PortionKind = "Personen";
    r.Ingredients = std::move(slots);
    r.Preparation = std::move(preparation);
    return AppendRecipe(CurrentRecipeFiles(), r);
  }
  // Titles "A-Rezept 01", "B-Rezept 02" ... (initials A, B, C ... wrapping at Z).
  void AddNumbered(int n) {
    for (int i = 1; i <= n; ++i) {
      const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
      Add(std::string(1, static_cast<char>('A' + (i - 1) % 26)) + "-Rezept " + number);
    }
  }
  // width cells from column of a row as shown when the last key was read (CP437).
  std::string Cells(int row, int column, int width) const {
    return Cp(RowAtLastKey(row)).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(width));
  }
  std::string IndexBytes() const { return dir_.Read("DATEN/REZEPTE.IND"); }
  std::string Record(int n) const {
    return IndexBytes().substr(static_cast<std::size_t>(n - 1) * kRecordSize, kRecordSize);
  }

  TempProgramDir dir_;
};

}  // namespace tellario::testing
