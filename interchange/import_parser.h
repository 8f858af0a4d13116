// What every import parser hands to the import run: whole recipes, each with
// the input line it starts on, and the problems met on the way.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogs/category_map.h"
#include "catalogs/unit_words.h"
#include "interchange/umlauts.h"
#include "store/recipe_base.h"

namespace tellario {

// Something skipped, cut or guessed, for the import report.
struct ImportProblem {
  long Line = 0;               // input line, from 1
  std::string Text;            // code page 437
  bool RecipeSkipped = false;  // the whole recipe was left out (counted as skipped)
};

// The input lines the fields came from, where a parser keeps them (0 or a
// missing entry: the recipe's first line), so a report names the right line.
struct FieldLines {
  long Title = 0, Categories = 0, Portions = 0;
  std::vector<long> Ingredients;  // one per slot
  std::vector<long> Preparation;  // one per line
};

struct ImportedRecipe {
  Recipe Value;
  long Line = 0;  // the recipe's first input line
  FieldLines From;
};

// Takes one recipe; false asks the parser to stop (Esc).
using RecipeSink = std::function<bool(ImportedRecipe&&)>;

class ImportLines;  // the decoded (code page 437) input, line by line

// What the parsers need of the program's tables, read once per run on the
// run's own thread, so parsers on other threads touch no file.
struct ImportTables {
  UnitTableKind Units = UnitTableKind::kGerman;  // the active unit table
  std::vector<std::string> KnownCategories;      // the category table's names (code page 437)
  CategoryMap ForeignCategories;                 // DATEN/KATZUORD.TXT
};

struct ParseOptions {
  UmlautOptions Umlauts;
  const ImportTables* Tables = nullptr;  // none: no table is known
};

// The options' tables, or empty ones.
inline const ImportTables& TablesOf(const ParseOptions& options) {
  static const ImportTables kNone;
  return options.Tables ? *options.Tables : kNone;
}

// Reads the input to its end and delivers its recipes in order.
using ImportParser = void (*)(ImportLines& in, const ParseOptions& options, const RecipeSink& deliver,
                              std::vector<ImportProblem>& problems);

}  // namespace tellario
