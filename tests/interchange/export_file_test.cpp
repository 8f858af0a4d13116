// The export of a whole database file by file, on a database with the odd
// cases a real one collects: headings, empty and long texts, umlauts, raw
// blocks with stray bytes, damaged positions, deleted and marked records,
// blocks out of index order and a torn index. The expected files hold what
// the exporter wrote when it still built a recipe value per record; they
// change only when a format is meant to change.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "interchange/export_format.h"
#include "platform/cp437.h"
#include "store/recipe_base.h"
#include "store/recipe_reader.h"
#include "store/record_batch.h"
#include "tests/interchange/recipe_values.h"
#include "tests/support/testkit.h"
#include "tools/recipe_generator.h"

namespace tellario {
namespace {

using testing::AppendExportRecipe;

using testing::TempProgramDir;

const RecipeFiles kFiles = DatabaseFiles("DATEN/", "REZEPTE");

IngredientSlot Slot(std::string amount, std::string unit, std::string name, int column = 0) {
  return {std::move(amount), std::move(unit), std::move(name), column};
}

IngredientSlot Heading(std::string text, int column = 0) { return {"", "", HeadingMark + text, column}; }

std::vector<Recipe> OddRecipes() {
  Recipe editor;  // the editor's block: pairs by order, a closing empty line
  editor.Title = "Käse-Spätzle mit Röstzwiebeln"_cp;
  editor.Categories = {"Hauptgericht", "Gemüse"_cp, "Schwaben"};
  editor.Portions = "4";
  editor.PortionKind = "Portionen";
  editor.Ingredients = {
      Heading("Für den Teig:"_cp),        Slot("500", "g", "Mehl"),     Slot("5", "St", "Eier"),
      Slot("1,5", "TL", "Salz"),          Heading("Zum Überbacken"_cp), Slot("200", "g", "Bergkäse"_cp),
      Slot("\xAB", "Bd", "Schnittlauch"), Slot("2\xAB", "EL", "Butter")};
  editor.Preparation = {"Mehl, Eier und Salz zu einem zähen Teig schlagen."_cp, "",
                        "Maerz-Rezept: Sauerkraut passt dazu, Straße frei."_cp};

  Recipe imported;  // an import's block: every entry keeps its column, no closing empty line
  imported.Title = "\"Omas\" Apfelkuchen";
  imported.Categories = {"Backen"};
  imported.Ingredients = {Slot("1", "", "Zucker extrafein gemahlen a", 1),
                          Slot("250", "ml", "Milch", 2),
                          Slot("", "", "Zimt", 2),
                          Heading("Leer", 1),
                          Heading("Belag", 1),
                          Slot("1-1,5", "kg", "Aepfel", 1),
                          Slot("0,25", "Pf", "Quark", 1),
                          Heading("Auch leer", 1)};
  imported.Preparation = {std::string(200, 'x'), "  eingerückt"_cp};

  Recipe quoted;  // a title in quotes, nothing else
  quoted.Title = "\"Apfelkuchen\"";

  Recipe prose;  // no ingredients, a long preparation
  prose.Title = "Brühe"_cp;
  prose.Categories = {"Suppe", "Vorspeise", "Klar", "Fleisch", "Rind"};
  for (int i = 0; i < 30; ++i) prose.Preparation.push_back("Zeile " + std::to_string(i) + " der Zubereitung.");
  return {editor, imported, quoted, prose};
}

void AppendBytes(const TempProgramDir& dir, const std::string& name, std::string_view bytes, long long& offset) {
  const std::string old = dir.Read(name);
  offset = static_cast<long long>(old.size());
  dir.Write(name, old + std::string(bytes));
}

// A record whose blocks are the given raw bytes, as a damaged or foreign writer left them.
void AppendRaw(const TempProgramDir& dir, std::string_view title, std::string_view ingredients, std::string_view text) {
  BlockPosition zut{0, static_cast<long long>(ingredients.size())}, dat{0, static_cast<long long>(text.size())};
  AppendBytes(dir, kFiles.IngredientFile, ingredients, zut.Offset);
  AppendBytes(dir, kFiles.RecipeTextFile, text, dat.Offset);
  Recipe head;
  head.Title = title;
  head.Categories = {"Roh"};
  const std::string ind = dir.Read(kFiles.IndexFile);
  dir.Write(kFiles.IndexFile, ind + BuildRecord(head, dat, zut).bytes);
}

// Writes the fixture database; the number of its records.
long WriteOddDatabase(const TempProgramDir& dir) {
  for (const Recipe& r : OddRecipes()) AppendRecipe(kFiles, r);
  const std::string e = std::string(1, AmountSeparator), u = std::string(1, UnitSeparator);
  const std::string p(1, PairSeparator), l(1, LineEnd), h(1, HeadingMark);
  AppendRaw(dir, "Streubytes",
            "    100" + e + "g " + u + "Mehl" + e + "mit" + h + "Mark" + l +  // stray separators inside a name
                "      1" + e + "  " + u + "allein" + l +                     // a lone first entry ...
                "       " + e + "  " + u + "   " + p + "      2" + e + "EL" + u + "Zucker" + l +  // ... joined
                "nur Text ohne Trenner" + l + l + "   " + p + "   " + l + h + "  Teig:  " + l + "ohne Ende",
            "Erste Zeile" + l + "Zweite" + l + "Rest ohne Zeilenende");
  AppendRaw(dir, "Leere Bloecke", "", "");
  Recipe last;
  last.Title = "Letztes";
  last.Ingredients = {Slot("3", "", "Birnen")};
  last.Preparation = {"Schälen."_cp};
  AppendRecipe(kFiles, last);

  // Damaged positions: no number, a block running into the next, one past the end.
  const long count = RecipeCount(kFiles.IndexFile);
  RecipeIndexRecord record;
  EXPECT_TRUE(ReadRecord(kFiles.IndexFile, 2, record));
  record.SetField(field::kTextOffset, "12x");
  EXPECT_TRUE(WriteRecord(kFiles.IndexFile, 2, record));
  EXPECT_TRUE(ReadRecord(kFiles.IndexFile, 1, record));
  record.SetNumber(field::kIngredientLength, 100000);
  EXPECT_TRUE(WriteRecord(kFiles.IndexFile, 1, record));
  EXPECT_TRUE(ReadRecord(kFiles.IndexFile, count, record));
  record.SetNumber(field::kTextOffset, 999999);
  EXPECT_TRUE(WriteRecord(kFiles.IndexFile, count, record));
  // Blocks out of index order, as after a sort.
  RecipeIndexRecord third, fourth;
  EXPECT_TRUE(ReadRecord(kFiles.IndexFile, 3, third) && ReadRecord(kFiles.IndexFile, 4, fourth));
  EXPECT_TRUE(WriteRecord(kFiles.IndexFile, 3, fourth) && WriteRecord(kFiles.IndexFile, 4, third));
  EXPECT_TRUE(SetDeleteFlag(kFiles.IndexFile, 3));  // flagged for deletion: still exported
  for (long n : {1L, 4L, 5L}) EXPECT_TRUE(SetMarkFlag(kFiles.IndexFile, n, kMarked));
  const std::string ind = dir.Read(kFiles.IndexFile);
  dir.Write(kFiles.IndexFile, ind + ind.substr(0, 100));  // a torn last record
  return count;
}

std::string Expected(const std::string& name) {
  std::ifstream in(std::string(TELLARIO_SOURCE_DIR) + "/tests/interchange/export_expected/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(ExportFile, WritesTheOddDatabaseAsExpected) {
  TempProgramDir dir;
  const long count = WriteOddDatabase(dir);
  const struct {
    const char* name;
    ExportFormat format;
    ExportOptions options;
    bool marked;
    long written;
  } cases[] = {
      {"odd.tl", ExportFormat::kExchange, {}, false, count},
      {"odd.asc", ExportFormat::kAscii, {}, false, count},
      {"odd.mm", ExportFormat::kMealMaster, {}, false, count},
      {"odd-spelling.mm", ExportFormat::kMealMaster, {{}, true}, false, count},
      {"odd-to-umlauts.tl", ExportFormat::kExchange, {{true, false}}, false, count},
      {"odd-from-umlauts.asc", ExportFormat::kAscii, {{false, true}}, false, count},
      {"odd-marked.tl", ExportFormat::kExchange, {}, true, 3},
  };
  for (const auto& c : cases) {
    long uncoded = 0;
    EXPECT_EQ(WriteExportFile(kFiles, c.marked, c.format, c.options, "AUSGABE/EXPORT", &uncoded), c.written) << c.name;
    EXPECT_EQ(uncoded, std::string(c.name) == "odd-spelling.mm" ? 1 : 0) << c.name;  // Pf has no code
    EXPECT_EQ(dir.Read("AUSGABE/EXPORT"), Expected(c.name)) << c.name;
  }
}

// Many recipes are written out in many runs side by side and in many pieces:
// the file is still every recipe in index order, as a recipe value of each
// record reads it, and a write that fails leaves the old file.
TEST(ExportFile, ManyRecipesComeOutInIndexOrder) {
  TempProgramDir dir;
  RecipeGenerator generator(26);
  const long count = 12000;
  for (long i = 0; i < count; ++i) AppendRecipe(kFiles, generator.Next());
  for (long n = 1; n <= count; n += 7) EXPECT_TRUE(SetMarkFlag(kFiles.IndexFile, n, kMarked));
  const RecipeReader reader(kFiles, dir.Read(kFiles.IndexFile));
  for (const bool marked : {false, true}) {
    std::string expected;
    long written = 0;
    for (long n = 1; n <= count; ++n) {
      RecipeIndexRecord record;
      Recipe recipe;
      IngredientsEnd end{};
      ASSERT_TRUE(ReadRecord(kFiles.IndexFile, n, record));
      if (marked && !record.Marked()) continue;
      ASSERT_TRUE(reader.Read(record, recipe, end));
      AppendExportRecipe(recipe, ExportFormat::kMealMaster, {}, end, expected);
      ++written;
    }
    EXPECT_EQ(WriteExportFile(kFiles, marked, ExportFormat::kMealMaster, {}, "AUSGABE/EXPORT"), written);
    EXPECT_TRUE(dir.Read("AUSGABE/EXPORT") == expected) << marked;  // no dump of megabytes
  }
  {
    const testing::FileSizeLimit full(1 << 20);
    EXPECT_EQ(WriteExportFile(kFiles, false, ExportFormat::kMealMaster, {}, "AUSGABE/EXPORT"), -1);
  }
  EXPECT_EQ(WriteExportFile(kFiles, true, ExportFormat::kMealMaster, {}, "AUSGABE/KURZ"), (count + 6) / 7);
  EXPECT_TRUE(dir.Read("AUSGABE/EXPORT") == dir.Read("AUSGABE/KURZ")) << "the old file stays";
  EXPECT_FALSE(dir.Exists("AUSGABE/EXPORT.tmp$"));
}

}  // namespace
}  // namespace tellario
