// Builds the starter database of a new installation: imports an exchange
// file (UTF-8) with the program's own importer into DIR/REZEPTE.IND, .DAT
// and .ZUT. Fails on anything the import would have to cut or skip, so the
// shipped recipes stay exactly as written.
//
//   starterdb EXCHANGEFILE DATADIR
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/fileutil.h"
#include "interchange/exchange_importer.h"
#include "interchange/import_run.h"
#include "platform/text_encoding.h"
#include "store/recipe_base.h"

namespace tellario {
namespace {

// Nobody watches a build: every recipe is taken.
class BuildScreen : public ImportScreen {
 public:
  void ShowTitle(const std::string&) override {}
  void ShowCounters(const ImportCounters&) override {}
  DuplicateAnswer AskDuplicate() override { return DuplicateAnswer::kTake; }
  bool KeepGoing() override { return true; }
};

int Build(const std::string& source, const std::string& dataDir) {
  std::string bytes;
  if (!ReadWholeFile(source, bytes)) {
    std::fprintf(stderr, "starterdb: %s cannot be read\n", source.c_str());
    return 1;
  }
  std::filesystem::create_directories(dataDir);
  const RecipeFiles files = DatabaseFiles(dataDir + "/", "REZEPTE");
  DeleteRecipeFiles(files);
  const std::string checksums = dataDir + "/CRC.DAT";
  BuildScreen screen;
  std::vector<ImportProblem> problems;
  const ImportCounters counters =
      ImportRecipes(DecodeOutsideText(bytes).Text, ExchangeImporter, {}, files, checksums, screen, problems);
  DeleteFile(checksums);
  for (const ImportProblem& p : problems) std::fprintf(stderr, "%s:%ld: %s\n", source.c_str(), p.Line, p.Text.c_str());
  if (!problems.empty() || counters.Duplicates > 0 || counters.Imported == 0) {
    DeleteRecipeFiles(files);
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace tellario

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: starterdb EXCHANGEFILE DATADIR\n");
    return 2;
  }
  return tellario::Build(argv[1], argv[2]);
}
