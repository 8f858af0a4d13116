// The three text export formats as plain functions: a recipe in, the text of
// the file out (code page 437, lines ended by CR LF). No screen and no files
// here. The web page has its own writer (web_export.h).
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "interchange/umlauts.h"
#include "store/recipe_base.h"

namespace tellario {

// The numbers are the entries of the format list.
enum class ExportFormat { kExchange = 1, kAscii = 2, kMealMaster = 3, kWeb = 4 };

// Where the second ingredient of a line starts (and how wide the first may be
// to share it): column 37 in the exchange and ASCII formats, column 42 in the
// Meal-Master format, as the Meal-Master program writes it.
inline constexpr std::size_t kSecondEntryColumn = 37;
inline constexpr std::size_t kMealMasterSecondEntryColumn = 42;

// How the export writes what the recipe holds.
struct ExportOptions {
  ExportOptions() = default;
  ExportOptions(UmlautOptions umlauts, bool mealMasterSpelling = false)  // NOLINT: the umlauts alone say enough
      : Umlauts(umlauts), MealMasterSpelling(mealMasterSpelling) {}
  UmlautOptions Umlauts;
  // The Meal-Master format with the Meal-Master unit codes (EL -> tb) and
  // amounts (1 1/2 for 1,5 and ½).
  bool MealMasterSpelling = false;
};

// The amount as the Meal-Master format writes it: a decimal comma and the
// signs ½ and ¼ as fractions ("1,5" -> "1 1/2"), other decimals with a point.
std::string MealMasterAmount(std::string_view amount);

// One ingredient as every listing lays it out: the amount right-aligned in
// seven columns (a longer one is not cut), a space, the unit padded to two, a
// space, the name. Amount, unit and name pass through ConvertUmlauts first.
std::string FormatIngredientEntry(const IngredientSlot& slot, UmlautOptions umlauts);

// Appends one recipe in one of the text formats to out. The ingredient lines are written
// as the block holds them: the empty line that closes an editor's block is
// written, an import's block has none. Returns the number of units written
// as they stand for want of a Meal-Master code (Meal-Master spelling).
long AppendExportRecipe(const RecipeView& recipe, ExportFormat format, ExportOptions options,
                        IngredientsEnd ingredientsEnd, std::string& out);

// Writes every (or every marked) recipe of the files in the format into the
// file at path, under a work name that is renamed when all is written; the
// web page writes its units out by the active unit table. The
// number of recipes written, or -1 when the file could not be written (it is
// then left as it was). uncoded, when given, counts the units without a
// Meal-Master code. progress, when given, is told the number written and
// the records passed of all every kProgressStep records.
using ExportProgress = std::function<void(long written, std::size_t passed, std::size_t records)>;
long WriteExportFile(const RecipeFiles& files, bool markedOnly, ExportFormat format, ExportOptions options,
                     std::string_view path, long* uncoded = nullptr, const ExportProgress& progress = {});

}  // namespace tellario
