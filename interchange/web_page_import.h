// The reader of saved recipe web pages: the schema.org Recipe data a page
// carries as JSON-LD (a plain object, a list, inside a @graph or another
// item) or as microdata, onto the recipe record.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "interchange/import_parser.h"

namespace tellario {

// Pages larger than this are not read (real pages are a few megabytes).
inline constexpr std::size_t kWebPageMaxBytes = 32u << 20;

// Reads one page (or a file of JSON-LD) as it lies on disk, in UTF-8 or a
// single-byte encoding, and delivers each recipe it holds. A broken JSON-LD
// block, a recipe without ingredients or preparation and a page without any
// recipe are named in the problems; the recipe's line is that of its block.
void ReadWebPage(std::string_view bytes, const ImportTables& tables, UmlautOptions umlauts, const RecipeSink& deliver,
                 std::vector<ImportProblem>& problems);

// The parser of the import format list: ReadWebPage on the undecoded file
// bytes with the options' tables.
void WebPageImporter(ImportLines& in, const ParseOptions& options, const RecipeSink& deliver,
                     std::vector<ImportProblem>& problems);

}  // namespace tellario
