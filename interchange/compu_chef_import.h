// The parser of Compu-Chef export files: recipes framed by lines of
// asterisks, with "Categories:", "Number of Servings:", an INGREDIENTS and a
// DIRECTIONS part and a closing "*** Recipe" line.
#pragma once
#include <string_view>
#include <vector>

#include "interchange/import_parser.h"

namespace tellario {

// The line of asterisks a recipe starts with.
bool IsCompuChefStartLine(std::string_view line);

void CompuChefImporter(ImportLines& in, const ParseOptions& options, const RecipeSink& deliver,
                       std::vector<ImportProblem>& problems);

}  // namespace tellario
