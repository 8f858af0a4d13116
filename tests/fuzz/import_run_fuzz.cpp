// A whole import run on arbitrary input in each of the three formats: the
// text decoded as the import dialog does, every recipe fitted, checked for a
// duplicate and appended to an empty database; then every record reads back
// whole, fits its fields and holds no control byte.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "interchange/compu_chef_import.h"
#include "interchange/exchange_importer.h"
#include "interchange/import_run.h"
#include "interchange/meal_master_import.h"
#include "store/recipe_base.h"

using namespace tellario;

namespace {

class QuietScreen : public ImportScreen {
 public:
  explicit QuietScreen(DuplicateAnswer answer) : answer_(answer) {}
  void ShowTitle(const std::string& title60) override {
    if (title60.size() != 60) std::abort();
  }
  void ShowCounters(const ImportCounters&) override {}
  DuplicateAnswer AskDuplicate() override { return answer_; }
  bool KeepGoing() override { return true; }

 private:
  DuplicateAnswer answer_;
};

// No control byte: none of the store's structure bytes, nothing for the printer.
bool Clean(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

bool Fits(const Recipe& r) {
  // (A category of two words reads back as two: the record separates them by blanks.)
  if (r.Title.size() > 60 || !Clean(r.Title)) return false;
  for (const std::string& c : r.Categories)
    if (c.empty() || !Clean(c)) return false;
  if (!Clean(r.Portions) || !Clean(r.PortionKind) || r.Portions.size() > 4 || r.PortionKind.size() > 11) return false;
  for (const IngredientSlot& s : r.Ingredients) {
    if (s.Amount.size() > 7 || s.Unit.size() > 2 || s.Name.size() > 27u + (s.IsHeading() ? 1 : 0)) return false;
    if (!Clean(s.Amount) || !Clean(s.Unit)) return false;
    if (!Clean(s.IsHeading() ? std::string_view(s.Name).substr(1) : std::string_view(s.Name))) return false;
  }
  for (const std::string& line : r.Preparation)
    if (line.size() > kPreparationWidth || !Clean(line)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  fuzz::InstallConsole();
  constexpr ImportParser kParsers[] = {ExchangeImporter, MealMasterImporter, CompuChefImporter};
  constexpr DuplicateAnswer kAnswers[] = {DuplicateAnswer::kDrop, DuplicateAnswer::kDropAll, DuplicateAnswer::kTake,
                                          DuplicateAnswer::kTakeAll};
  const ImportParser parser = kParsers[(data[0] & 3) % 3];
  const UmlautOptions umlauts{(data[0] & 4) != 0, (data[0] & 8) != 0};
  const DuplicateAnswer answer = kAnswers[(data[0] >> 4) & 3];
  const DecodedText decoded = DecodeOutsideText(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

  const RecipeFiles files = DatabaseFiles(fuzz::ScratchDir() + "/", "FUZZ");
  for (const std::string& f : {files.IndexFile, files.RecipeTextFile, files.IngredientFile}) fuzz::WriteBytes(f, "");
  const std::string checksums = fuzz::ScratchDir() + "/CRC.DAT";
  QuietScreen screen(answer);
  std::vector<ImportProblem> problems;
  // Twice over: the second run meets every title as a duplicate.
  long imported = 0;
  for (int run = 0; run < 2; ++run) {
    const ImportCounters counters = ImportRecipes(decoded.Text, parser, umlauts, files, checksums, screen, problems);
    if (counters.Imported < 0 || counters.Duplicates < 0 || counters.Skipped < 0) std::abort();
    imported += counters.Imported;
  }
  ImportReport("FUZZ.TXT", decoded, {}, problems);

  if (RecipeCount(files.IndexFile) != imported) std::abort();
  RecipeIndexRecord record;
  for (long n = 1; n <= imported; ++n) {
    if (!ReadRecord(files.IndexFile, n, record)) std::abort();
    Recipe recipe;
    if (!ReadRecipe(files, record, recipe) || !Fits(recipe)) std::abort();
  }
  return 0;
}
