// Arbitrary bytes cut at every place the Meal-Master or the exchange frame
// allows, each part decoded and parsed on its own as the import does on its
// cores: the recipes, their lines and the problems are those of one parse of
// the whole decoded text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "interchange/exchange_importer.h"
#include "interchange/export_format.h"
#include "interchange/import_text.h"
#include "interchange/meal_master_import.h"
#include "platform/text_encoding.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/interchange/recipe_values.h"

using namespace tellario;

namespace {

using tellario::testing::AppendExportRecipe;

// What a parse gave: each recipe's first line and its fields as the exchange export writes them, and the problems.
std::string Parse(ImportParser parser, std::string_view text, long linesBefore) {
  std::string out;
  std::vector<ImportProblem> problems;
  ImportLines in(text);
  parser(
      in, {},
      [&](ImportedRecipe&& r) {
        for (ImportProblem& p : problems) out += std::to_string(p.Line + linesBefore) + " " + p.Text + "\n";
        problems.clear();
        out += std::to_string(r.Line + linesBefore) + "\n";
        AppendExportRecipe(r.Value, ExportFormat::kExchange, {}, IngredientsEnd::kEmptyLine, out);
        return true;
      },
      problems);
  for (ImportProblem& p : problems) out += std::to_string(p.Line + linesBefore) + " " + p.Text + "\n";
  return out;
}

long LineEnds(std::string_view text) {
  long lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  fuzz::InstallConsole();
  const bool mealMaster = (data[0] & 1) != 0;
  const ImportParser parser = mealMaster ? MealMasterImporter : ExchangeImporter;
  const RecipeFrame& frame = mealMaster ? kMealMasterFrame : kExchangeFrame;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const TextEncoding encoding = RecogniseEncoding(bytes);
  const std::string whole = Parse(parser, DecodeOutsideText(bytes, encoding).Text, 0);

  std::vector<std::size_t> cuts = {bytes.size()};
  while (const std::size_t cut = LastRecipeCut(bytes.substr(0, cuts.back()), 0, frame)) {
    if (cut >= cuts.back()) std::abort();
    cuts.push_back(cut);
  }
  cuts.push_back(0);
  std::string parts;
  long lines = 0;
  for (std::size_t i = cuts.size() - 1; i > 0; --i) {
    OutsideTextDecoder decoder(encoding);
    std::string text;
    decoder.Decode(bytes.substr(cuts[i], cuts[i - 1] - cuts[i]), text);
    parts += Parse(parser, text, lines);
    lines += LineEnds(text);
  }
  if (parts != whole) std::abort();
  return 0;
}
