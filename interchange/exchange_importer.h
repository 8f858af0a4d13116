// The reader of the program's own exchange format (what the export writes
// in its first format), in the form every import parser has.
#pragma once
#include <string_view>
#include <vector>

#include "interchange/import_parser.h"
#include "interchange/import_text.h"

namespace tellario {

// The line a recipe of the format starts with.
bool IsExchangeStartLine(std::string_view line);

// Where an exchange file may be cut for a parse of its parts apart: before a
// start line, after a "ZZZZZ" line.
extern const RecipeFrame kExchangeFrame;

void ExchangeImporter(ImportLines& in, const ParseOptions& options, const RecipeSink& deliver,
                      std::vector<ImportProblem>& problems);

}  // namespace tellario
