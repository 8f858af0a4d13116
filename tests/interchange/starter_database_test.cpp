// The starter database a new installation ships with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "base/fileutil.h"
#include "interchange/export_format.h"
#include "platform/text_encoding.h"
#include "store/recipe_base.h"

namespace tellario {
namespace {

TEST(StarterDatabase, ShipsEveryRecipeOfItsSourceAndExportsBackToIt) {
  const std::string data = std::string(TELLARIO_PROGRAM_DIR) + "/DATEN/";
  const RecipeFiles files = DatabaseFiles(data, "REZEPTE");
  ASSERT_TRUE(RecipeFilesExist(files));
  const long count = RecipeCount(files.IndexFile);
  EXPECT_GE(count, 40);
  std::set<std::string> categories;
  long headings = 0, pairs = 0;
  for (long n = 1; n <= count; ++n) {
    RecipeIndexRecord record;
    Recipe r;
    ASSERT_TRUE(ReadRecord(files.IndexFile, n, record));
    ASSERT_TRUE(ReadRecipe(files, record, r)) << n;
    EXPECT_FALSE(r.Ingredients.empty()) << r.Title;
    EXPECT_FALSE(r.Preparation.empty()) << r.Title;
    for (const IngredientSlot& slot : r.Ingredients) {
      headings += slot.IsHeading();
      pairs += slot.Column == 2;
    }
    categories.insert(r.Categories.begin(), r.Categories.end());
  }
  EXPECT_GT(headings, 10);
  EXPECT_GT(pairs, 100);
  EXPECT_GT(categories.size(), 20u);
  // The source is laid out as the export writes it: the import lost nothing.
  // The export writes the imported blocks as they stand, with no closing empty line.
  // A name of this process's own: the shuffled run of this binary runs beside it.
  const std::string exportFile = ::testing::TempDir() + "/starter_export_" + std::to_string(getpid()) + ".tl";
  ASSERT_EQ(WriteExportFile(files, false, ExportFormat::kExchange, {}, exportFile), count);
  std::string exported;
  ASSERT_TRUE(ReadWholeFile(exportFile, exported));
  std::filesystem::remove(exportFile);
  std::string source;
  ASSERT_TRUE(ReadWholeFile(std::string(TELLARIO_SOURCE_DIR) + "/data/src/rezepte.tl", source));
  const DecodedText decoded = DecodeOutsideText(source);
  EXPECT_EQ(decoded.Encoding, TextEncoding::Utf8);
  EXPECT_EQ(decoded.Unmapped, 0);
  EXPECT_EQ(exported, decoded.Text);
}

}  // namespace
}  // namespace tellario
