// Record access, ReadRecipeLines and ReadRecipe on arbitrary .IND, .DAT and
// .ZUT bytes; a recipe read and written again reads back the same.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "store/recipe_base.h"

using namespace tellario;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InstallConsole();
  std::string_view parts[3];
  fuzz::SplitParts(std::string_view(reinterpret_cast<const char*>(data), size), parts);
  const RecipeFiles files = DatabaseFiles(fuzz::ScratchDir() + "/", "FUZZ");
  fuzz::WriteBytes(files.IndexFile, parts[0]);
  fuzz::WriteBytes(files.RecipeTextFile, parts[1]);
  fuzz::WriteBytes(files.IngredientFile, parts[2]);

  const long count = RecipeCount(files.IndexFile);
  if (count != static_cast<long>(parts[0].size() / kRecordSize)) std::abort();
  RecipeIndexRecord record;
  for (long n = 0; n <= count + 1; ++n) {
    const bool inFile = ReadRecord(files.IndexFile, n, record);
    if (inFile != (n >= 1 && n <= count)) std::abort();
    ReadRecordPiece(files.IndexFile, n, field::kTitle.Offset, field::kTitle.Width);
    ReadRecordPiece(files.IndexFile, n, field::kFiller.Offset, 40);
    if (!inFile) continue;
    record.CategoryNames();
    ReadRecipeLines(files, record);
    Recipe recipe;
    (void)ReadRecipe(files, record, recipe);  // damaged input: what can be read
    const std::string once = BuildIngredientBlock(recipe.Ingredients);
    if (BuildIngredientBlock(ParseIngredientBlock(once)) != once) std::abort();
    std::string block;
    (void)ReadBlock(files.RecipeTextFile, record.TextBlock(), block);  // the same
    (void)ReadBlock(files.IngredientFile, record.IngredientBlock(), block);
    SplitBlockLines(block);
  }
  return 0;
}
