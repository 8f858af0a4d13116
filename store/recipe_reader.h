// Reads many recipes of one database (an export): .DAT and .ZUT are mapped
// once, so a recipe costs no system call. A block is cut where the next
// block of its file starts, as ReadRecipe cuts it.
#pragma once
#include <string_view>
#include <vector>

#include "store/recipe_base.h"
#include "store/store_io.h"

namespace tellario {

class RecipeReader {
 public:
  // indexBytes: the index whose records will be read.
  RecipeReader(const RecipeFiles& files, std::string_view indexBytes);
  RecipeReader(const RecipeReader&) = delete;
  RecipeReader& operator=(const RecipeReader&) = delete;

  // As ReadRecipe: false when a block was damaged (the readable part is in
  // recipe); ingredientsEnd tells how the ingredient block ends.
  [[nodiscard]] bool Read(const RecipeIndexRecord& record, Recipe& recipe, IngredientsEnd& ingredientsEnd) const;

  // Which of the record's blocks are damaged: a position that is no number,
  // a block beyond its file's end or running into the next block.
  struct Damage {
    bool Ingredients = false;
    bool Text = false;
  };
  Damage DamageOf(const RecipeIndexRecord& record) const;

 private:
  MappedFile text_, ingredients_;
  std::vector<long long> textStarts_, ingredientStarts_;
};

}  // namespace tellario
