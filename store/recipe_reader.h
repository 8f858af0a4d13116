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
  // The same as views into the mapped blocks and the record's bytes (at least 218 of them).
  [[nodiscard]] bool Read(std::string_view record, RecipeView& recipe, IngredientsEnd& ingredientsEnd) const;
  // Gives back the pages of the blocks read so far (the views stay valid and
  // read them again when used), so that a pass over every recipe holds no
  // more of the files than it reads between two calls.
  void ReleaseReadPages() const;

  // Which of the record's blocks are damaged: a position that is no number,
  // a block beyond its file's end or running into the next block.
  struct Damage {
    bool Ingredients = false;
    bool Text = false;
  };
  Damage DamageOf(const RecipeIndexRecord& record) const;

 private:
  // The two blocks' own bytes; false when one was damaged.
  bool Blocks(std::string_view record, std::string_view& ingredients, std::string_view& text) const;

  MappedFile text_, ingredients_;
  std::vector<long long> textStarts_, ingredientStarts_;
};

}  // namespace tellario
