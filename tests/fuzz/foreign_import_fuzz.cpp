// The Meal-Master and Compu-Chef parsers on arbitrary text: every recipe
// they deliver, once through the import run's fitting step, fits the record
// and holds no byte the store uses as a separator.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "interchange/compu_chef_import.h"
#include "interchange/import_run.h"
#include "interchange/import_text.h"
#include "interchange/meal_master_import.h"
#include "tests/fuzz/fuzz_support.h"

using namespace tellario;

namespace {

bool Fits(ImportedRecipe& imported, long lines, std::vector<ImportProblem>& problems) {
  FitToRecord(imported, problems);
  return imported.Line >= 1 && imported.Line <= lines && fuzz::FitsRecord(imported.Value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const UmlautOptions umlauts{(data[0] & 1) != 0, (data[0] & 2) != 0};
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  long lines = 0;
  ImportLines in(text);
  for (std::string line; in.Next(line);) ++lines;
  for (ImportParser parser : {MealMasterImporter, CompuChefImporter}) {
    std::vector<ImportProblem> problems;
    ImportLines parsed(text);
    parser(
        parsed, ParseOptions{umlauts},
        [&](ImportedRecipe&& r) { return Fits(r, lines, problems) || (std::abort(), false); }, problems);
    for (const ImportProblem& p : problems)
      if (p.Line < 1 || p.Line > lines) std::abort();
  }
  return 0;
}
