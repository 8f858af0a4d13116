// The recipe list and the recipe page on arbitrary .IND, .DAT and .ZUT
// bytes, driven by a scripted console, and the page model on what was read.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/config.h"
#include "fuzz_support.h"
#include "recipes/recipe_list.h"
#include "recipes/recipe_page.h"
#include "store/recipe_base.h"
#include "ui/screen.h"
#include "ui/windows.h"

using namespace tellario;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view parts[3];
  fuzz::SplitParts(std::string_view(reinterpret_cast<const char*>(data), size), parts);
  static const bool ready = [] {
    std::filesystem::create_directories(fuzz::ScratchDir() + "/DATEN");
    std::filesystem::create_directories(fuzz::ScratchDir() + "/AUSGABE");
    return true;
  }();
  (void)ready;
  InitialisePaths(fuzz::ScratchDir());
  const RecipeFiles files = CurrentRecipeFiles();
  fuzz::WriteBytes(files.IndexFile, parts[0]);
  fuzz::WriteBytes(files.RecipeTextFile, parts[1]);
  fuzz::WriteBytes(files.IngredientFile, parts[2]);

  RecipeIndexRecord record;
  for (long n = 1; ReadRecord(files.IndexFile, n, record) && n <= 4; ++n) {
    const RecipeLines lines = ReadRecipeLines(files, record);
    const PageLines page = BuildPageLines(lines.Ingredients, lines.Preparation);
    for (const std::string& line : page.Lines) {
      FormatPageLine(line, kScreenRightHalf);
      FormatPageLine(line, kPrintRightHalf);
    }
    RecipePrintout(record.Title(), record.Field(field::kCategories), page);
  }

  ScriptedConsole console;
  SetConsole(&console);
  ResetScreenState();
  ClearHotkeyBar();
  for (const char* k : {"End", "Up", "Enter", "PgDn", "End", "Down", "Home", "Esc", "Home", "Enter", "Esc", "Esc"})
    console.PushKey(KeyByName(k));
  try {
    ShowRecipeList(files.IndexFile);
  } catch (const ScriptExhausted&) {
    // the dialog asked for more than the script holds (a notice on the way); no fault
  }
  SetConsole(nullptr);
  return 0;
}
