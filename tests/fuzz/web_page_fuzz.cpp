// The web page reader on arbitrary bytes (HTML, JSON-LD, microdata): no
// crash, and every recipe it delivers is whole (a title, ingredients and a
// preparation) and, once through the import run's fitting step, fits the record.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "interchange/import_run.h"
#include "interchange/web_page_import.h"
#include "tests/fuzz/fuzz_support.h"

using namespace tellario;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const UmlautOptions umlauts{(data[0] & 1) != 0, (data[0] & 2) != 0};
  const ImportTables tables{(data[0] & 4) != 0 ? UnitTableKind::kMealMaster : UnitTableKind::kGerman,
                            {"Kuchen", "Suppe"},
                            CategoryMap("Desserts = Nachspeise\r\n")};
  const std::string_view page(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<ImportProblem> problems;
  ReadWebPage(
      page, tables, umlauts,
      [&](ImportedRecipe&& r) {
        const Recipe& v = r.Value;
        if (v.Title.empty() || v.Ingredients.empty() || v.Preparation.empty()) std::abort();
        FitToRecord(r, problems);
        if (!fuzz::FitsRecord(v)) std::abort();
        return true;
      },
      problems);
  return 0;
}
