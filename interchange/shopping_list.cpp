#include "interchange/shopping_list.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <utility>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "catalogs/amount.h"
#include "databases/reorganise_dialogs.h"
#include "interchange/export_format.h"
#include "interchange/web_export.h"
#include "platform/cp437.h"
#include "platform/host_names.h"
#include "platform/version.h"
#include "store/recipe_reader.h"
#include "store/store_io.h"
#include "ui/file_dialog.h"
#include "ui/input_form.h"
#include "ui/output_file.h"
#include "ui/screen.h"
#include "ui/text_viewer.h"
#include "ui/windows.h"

namespace tellario {
namespace {

constexpr std::size_t kIngredientWidth = 40;
constexpr std::size_t kTitleWidth = 30;
constexpr std::size_t kLongestTitle = 29;
constexpr std::size_t kSortFrom = 12;  // column 13
constexpr long kRecordsPerRelease = 4096;

std::string Rule() { return " " + std::string(78, '-'); }

void AppendLine(std::string& text, std::string_view line) {
  text += line;
  text += "\r\n";
}

std::string EntryLine(const IngredientSlot& slot, std::string_view titles, std::string_view numbers) {
  std::string ingredient = FormatIngredientEntry(slot, {});
  if (ingredient.size() < kIngredientWidth) ingredient.resize(kIngredientWidth, ' ');
  std::string shown = Trim(titles, TrimSides::kRight);
  if (shown.size() > kLongestTitle) shown = shown.substr(0, 26) + "...";
  return " " + ingredient + PadRight(shown, kTitleWidth) + "(" + std::string(numbers) + ")";
}

// The list's order: by the line from column 13 on, byte by byte.
bool EntryBefore(std::string_view a, std::string_view b) {
  // string_view compares its bytes as unsigned char, with memcmp.
  return a.substr(std::min(kSortFrom, a.size())) < b.substr(std::min(kSortFrom, b.size()));
}

// One ingredient of one marked recipe, and what it adds up with.
struct Need {
  IngredientSlot slot;
  std::string title;
  std::string numbers;
  std::string line;
};

// Adds needs of the same name and unit whose amounts are numbers into the
// first of them, which keeps its place.
std::vector<Need> Combined(std::vector<Need> needs) {
  std::vector<Need> out;
  std::vector<std::optional<Amount>> sums;
  std::map<std::pair<std::string, std::string>, std::size_t> first;
  for (Need& need : needs) {
    const auto amount = ParseAmount(need.slot.Amount);
    if (amount) {
      const auto key = std::make_pair(Trim(need.slot.Name), Trim(need.slot.Unit));
      const auto [at, isNew] = first.try_emplace(key, out.size());
      if (!isNew) {
        Need& into = out[at->second];
        sums[at->second] = AddAmounts(*sums[at->second], *amount);
        into.slot.Amount = FormatAmount(*sums[at->second]);
        into.title += ", " + need.title;
        into.numbers += "," + need.numbers;
        into.line = EntryLine(into.slot, into.title, into.numbers);
        continue;
      }
    }
    out.push_back(std::move(need));
    sums.push_back(amount);
  }
  return out;
}

}  // namespace

std::string ShoppingListEntry(const IngredientSlot& slot, std::string_view title, long number) {
  return EntryLine(slot, title, std::to_string(number));
}

void SortShoppingList(std::vector<std::string>& entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const std::string& a, const std::string& b) { return EntryBefore(a, b); });
}

ShoppingListContent BuildShoppingList(const RecipeFiles& files, UmlautOptions umlauts,
                                      const ShoppingListOptions& options) {
  ShoppingListContent content;
  // Mapped, and the blocks too: most records are not marked, and a marked one costs no system call.
  const MappedFile index(files.IndexFile);
  if (!index.IsOpen()) return content;
  const std::string_view records = index.Bytes();
  const RecipeReader reader(files, records);
  std::vector<Need> needs;
  const long count = static_cast<long>(records.size() / kRecordSize);
  for (long n = 1; n <= count; ++n) {
    // The blocks' pages read so far go back now and then: the list holds no more of the files than that.
    if (n % kRecordsPerRelease == 0) reader.ReleaseReadPages();
    const std::string_view bytes = records.substr(static_cast<std::size_t>(n - 1) * kRecordSize, kRecordSize);
    if (bytes[field::kMarkFlag.Offset] != kMarked) continue;
    RecipeIndexRecord record;
    record.bytes = bytes;
    ++content.Marked;
    Recipe recipe;
    IngredientsEnd ingredientsEnd;
    (void)reader.Read(record, recipe, ingredientsEnd);  // a damaged block gives what can be read
    const double factor = PortionFactor(options.Portions, record.Portions());
    // A long name goes on in name-only entries below it: the list names the ingredient whole.
    for (WebIngredient& item : WebIngredients(recipe.Ingredients)) {
      if (item.Heading) continue;
      IngredientSlot slot{std::move(item.Amount), std::move(item.Unit), std::move(item.Name), 1};
      slot.Amount = ScaleAmount(slot.Amount, slot.Unit, factor);
      slot.Unit = ConvertUmlauts(slot.Unit, umlauts);
      slot.Name = ConvertUmlauts(slot.Name, umlauts);
      std::string line = ShoppingListEntry(slot, record.Title(), n);
      needs.push_back({std::move(slot), Trim(record.Title()), std::to_string(n), std::move(line)});
    }
  }
  if (content.Marked == 0) return content;
  // Their places are sorted, then each need moved once: a need holds four strings.
  std::vector<std::size_t> order(needs.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&needs](std::size_t a, std::size_t b) { return EntryBefore(needs[a].line, needs[b].line); });
  std::vector<Need> sorted;
  sorted.reserve(needs.size());
  for (const std::size_t at : order) sorted.push_back(std::move(needs[at]));
  needs = std::move(sorted);
  if (options.Combine) needs = Combined(std::move(needs));
  std::string& text = content.Text;
  AppendLine(text, "");
  AppendLine(text, std::string("  Tellario Version ") + kVersion + "  -  Einkaufsliste");
  AppendLine(text, "");
  AppendLine(text, PadRight("  Anzahl M  Zutat", 41) + PadRight("Benötigt für..."_cp, 30) + "Nr.");
  AppendLine(text, Rule());
  for (const Need& need : needs) AppendLine(text, need.line);
  AppendLine(text, Rule());
  AppendLine(text, "  Zutaten für "_cp + std::to_string(content.Marked) + " Rezepte.");
  AppendLine(text, "");
  return content;
}

namespace {

// The form before the list; false on Esc. Its values stay in the configuration.
bool AskShoppingListOptions(ShoppingListOptions& options) {
  ProgramConfig& config = Config();
  const ScreenGuard guard({.FullScreenArea = true});
  SetHotkey(1, key::kF1, "F1", "Hilfe");
  SetHotkey(2, key::kEsc, "ESC", "Abbruch");
  SetHotkey(3, key::kF10, "F10", "Weiter");
  DrawHotkeyBar();
  OpenWindow({.Number = 2, .Left = 20, .Top = 9, .Right = 60, .Bottom = 15, .TopTitle = " Einkaufsliste "});
  InputForm form;
  form.Fields = {{23, 11, "Portionen je Rezept:", 4, Trim(config.ExportOptions[kShoppingPortionsSlot])},
                 {23, 13, "Gleiche Zutaten zusammenfassen [ ]", 0,
                  config.ExportOptions[kShoppingCombineSlot] == "X" ? "X" : " ", FieldKind::kCheckBox}};
  form.HelpTopic = "EKLISTEMNU";
  form.Check = [](const std::vector<FormField>& fields) {
    if (fields[0].Value.empty() || PositiveNumber(fields[0].Value)) return true;
    ShowMessage({.Column = 17,
                 .Row = 18,
                 .Title = "Hinweis",
                 .Text = "Portionen: eine Zahl über 0, oder leer für die gespeicherten."_cp,
                 .Wait = NoticeWait::kAnyKey});
    return false;
  };
  if (!RunInputForm(form)) return false;
  options.Portions = form.Fields[0].Value;
  options.Combine = IsChecked(form.Fields[1]);
  config.ExportOptions[kShoppingPortionsSlot] = options.Portions;
  config.ExportOptions[kShoppingCombineSlot] = options.Combine ? "X" : " ";
  SaveConfig();
  return true;
}

void ShowNotWritten(const std::string& target) {
  ShowError("Datei \"" + HostNameToScreen(target) + "\" kann nicht geschrieben werden.");
}

}  // namespace

void ShoppingList() {
  const RecipeFiles files = CurrentRecipeFiles();
  if (!RecipeFilesExist(files)) return ShowNoRecipeBase();
  ShoppingListOptions options;
  if (!AskShoppingListOptions(options)) return;
  SetHotkey(1, key::kEsc, "ESC", "Abbruch");
  SetHotkey(2, 0, "", "Dateiname für Einkaufsliste wählen..."_cp);
  DrawHotkeyBar();
  const std::string target = ChooseFile(Paths().OutputDir, "EINKAUF.LST");
  if (target.empty() || !CheckOutputFile(target)) return;
  // A target that takes no file is refused before the list is built.
  if (!CanCreateFile(target)) return ShowNotWritten(target);
  ShowMessage({.Column = 18,
               .Row = 4,
               .Title = "Einkaufsliste",
               .Text = "Erstelle Einkaufsliste. Bitte warten.",
               .Wait = NoticeWait::kNone});
  PresentScreen();
  const ProgramConfig& config = Config();
  const ShoppingListContent list =
      BuildShoppingList(files, {config.ExportOptions[0] == "X", config.ExportOptions[1] == "X"}, options);
  // With nothing marked an earlier list the user may have edited stays as it is.
  if (list.Marked == 0)
    return ShowMessage({.Column = 17,
                        .Row = 20,
                        .Title = "Fehler",
                        .Text = " Keine Rezepte markiert !  Drücke <ESC>"_cp,
                        .Wait = NoticeWait::kEsc});
  if (!ReplaceFile(target, list.Text)) return ShowNotWritten(target);
  ShowMessage({.Column = 20,
               .Row = 20,
               .Title = "Einkaufsliste",
               .Text = " OK. " + ZeroPad(list.Marked, 7) + " Rezepte aufgenommen.",
               .Wait = NoticeWait::kNone});
  Delay(1000);
  ShowTextFile(target, "Einkaufsliste", "EKLSTZEIG");
}

}  // namespace tellario
