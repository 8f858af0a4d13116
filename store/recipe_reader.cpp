/*
 * Cuts a recipe's ingredient and text blocks out of two mapped files, given its index record. The
 * constructor maps the files and gathers from the index bytes where each file's blocks start. Both
 * Read overloads go through Blocks, which cuts with OwnBytes, and differ in the kind of recipe
 * they fill; DamageOf runs the same check without building one.
 */
#include "store/recipe_reader.h"

namespace tellario {

RecipeReader::RecipeReader(const RecipeFiles& files, std::string_view indexBytes)
    : text_(files.RecipeTextFile),
      ingredients_(files.IngredientFile),
      textStarts_(BlockStartsIn(indexBytes, field::kTextOffset)),
      ingredientStarts_(BlockStartsIn(indexBytes, field::kIngredientOffset)) {}

namespace {
// The block's own bytes in the mapped file; false when it was damaged.
bool OwnBytes(std::string_view file, BlockPosition block, const std::vector<long long>& starts,
              std::string_view& bytes) {
  // LimitToOwnBytes comes first because it can shorten block; its verdict is kept apart so that a
  // block running into the next one still yields its readable part.
  const bool own = LimitToOwnBytes(block, starts, static_cast<long long>(file.size()));
  return BlockBytes(file, block, bytes) && own;
}
}  // namespace

bool RecipeReader::Blocks(std::string_view record, std::string_view& ingredients, std::string_view& text) const {
  const bool complete = OwnBytes(ingredients_.Bytes(), IngredientBlockOf(record), ingredientStarts_, ingredients);
  // The text is cut before complete is tested: the other way round, damaged ingredients would
  // leave text unset.
  return OwnBytes(text_.Bytes(), TextBlockOf(record), textStarts_, text) && complete;
}

bool RecipeReader::Read(const RecipeIndexRecord& record, Recipe& recipe, IngredientsEnd& ingredientsEnd) const {
  std::string_view ingredients, text;
  const bool complete = Blocks(record.bytes, ingredients, text);
  RecipeFromBlocks(record, ingredients, text, recipe);
  ingredientsEnd = IngredientsEndOf(ingredients);
  return complete;
}

bool RecipeReader::Read(std::string_view record, RecipeView& recipe, IngredientsEnd& ingredientsEnd) const {
  std::string_view ingredients, text;
  const bool complete = Blocks(record, ingredients, text);
  RecipeViewFromBlocks(record, ingredients, text, recipe);
  ingredientsEnd = IngredientsEndOf(ingredients);
  return complete;
}

void RecipeReader::ReleaseReadPages() const {
  text_.ReleasePages();
  ingredients_.ReleasePages();
}

RecipeReader::Damage RecipeReader::DamageOf(const RecipeIndexRecord& record) const {
  std::string_view ignored;
  return {!OwnBytes(ingredients_.Bytes(), record.IngredientBlock(), ingredientStarts_, ignored),
          !OwnBytes(text_.Bytes(), record.TextBlock(), textStarts_, ignored)};
}

}  // namespace tellario
