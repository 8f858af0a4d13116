#include "printing/inventory.h"

#include <sys/stat.h>

#include <atomic>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "databases/reorganise_dialogs.h"
#include "platform/cp437.h"
#include "ui/clock.h"
#include "ui/help.h"
#include "ui/keyboard.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {

namespace {

constexpr long long kCategoryEntrySize = 11;

long long SizeOf(std::string_view path) {
  struct stat st {};
  return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<long long>(st.st_size) : 0;
}

long long CountLines(std::string_view path) {
  std::string bytes;
  if (!FileExists(path) || !ReadWholeFile(ResolvePath(path), bytes)) return 0;
  return static_cast<long long>(SplitTextLines(bytes).size());
}

std::string Figure(long long n) { return GroupThousands(std::to_string(n)); }

}  // namespace

long long CountMarkedRecords(std::string_view indexPath) {
  std::atomic<long long> marked = 0;
  // A file cut short counts the marks of the records it holds.
  (void)ReadRecordPieces(indexPath, static_cast<std::size_t>(RecipeCount(indexPath)),
                         [&](std::size_t, std::string_view records) {
                           long long found = 0;
                           for (std::size_t at = field::kMarkFlag.Offset; at < records.size(); at += kRecordSize)
                             found += records[at] == kMarked ? 1 : 0;
                           marked += found;
                         });
  return marked;
}

InventoryFigures CountInventory(const RecipeFiles& files, std::string_view categoryFile, std::string_view unitTable) {
  InventoryFigures figures;
  const long long indexSize = SizeOf(files.IndexFile);
  figures.Recipes = indexSize / static_cast<long long>(kRecordSize);
  figures.Bytes = indexSize + SizeOf(files.IngredientFile) + SizeOf(files.RecipeTextFile);
  figures.Marked = CountMarkedRecords(files.IndexFile);
  figures.Categories = SizeOf(categoryFile) / kCategoryEntrySize;
  figures.Units = CountLines(unitTable);
  return figures;
}

void ShowInventory() {
  if (!FileExists(Paths().IndexFile)) return ShowNoRecipeBase();
  ScreenGuard notice({.FullScreenArea = true});
  ShowMessage({.Column = 20,
               .Row = 19,
               .Title = "Bestands-Information",
               .Text = "Ermittle Bestand. Bitte warten...",
               .Wait = NoticeWait::kNone});
  PresentScreen();
  const InventoryFigures f = CountInventory(CurrentRecipeFiles(), Paths().CategoryFile, Paths().ActiveUnitTable);
  Delay(500);
  notice.Restore();
  SetHotkey(1, key::kF1, "F1", "Hilfe");
  SetHotkey(2, key::kEsc, "ESC", "Abbruch");
  DrawHotkeyBar();
  OpenWindow({.Left = 22, .Top = 5, .Right = 58, .Bottom = 20, .TopTitle = "Bestands-Information"});
  const std::string items[] = {
      " Aktuelle Datenbank: " + Paths().CurrentDatabase, "      Rezept-Anzahl: " + Figure(f.Recipes),
      "       Rezept-Bytes: " + Figure(f.Bytes),         "  Markierte Rezepte: " + Figure(f.Marked),
      "         Kategorien: " + Figure(f.Categories),    "      Maß-Einheiten: "_cp + Figure(f.Units)};
  // An empty line stands before each item.
  int row = 7;
  for (const std::string& item : items) {
    WriteAt(23, row, item);
    row += 2;
  }
  for (;;) {
    DrawClock();
    if (!KeyPressed()) continue;
    const KeyCode k = ReadKeyCode();
    if (k == key::kF1) ShowHelp("BESTANDINFO");
    if (k == key::kEsc) return;
  }
}

}  // namespace tellario
