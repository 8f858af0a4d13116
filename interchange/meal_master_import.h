// The parser of Meal-Master files: the "MMMMM" and "-----" styles of the
// Meal-Master program and of the programs and converters that write in its
// manner (the German REZKONV variant with its "=====" lines and wider unit
// column included), and this program's own Meal-Master export.
#pragma once
#include <string_view>
#include <vector>

#include "interchange/import_parser.h"
#include "interchange/import_text.h"

namespace tellario {

// A recipe's header line: a frame line naming the program that wrote it.
bool IsMealMasterHeader(std::string_view line);

// Where a Meal-Master file may be cut for a parse of its parts apart: before
// a frame line that a title line follows, after an end line.
extern const RecipeFrame kMealMasterFrame;

void MealMasterImporter(ImportLines& in, const ParseOptions& options, const RecipeSink& deliver,
                        std::vector<ImportProblem>& problems);

}  // namespace tellario
