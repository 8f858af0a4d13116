#include "interchange/exchange_importer.h"

#include <algorithm>

#include "base/textutil.h"
#include "interchange/export_format.h"
#include "interchange/import_text.h"
#include "platform/cp437.h"

namespace tellario {

namespace {

// A line of the exchange format's ingredient part: the first entry ends at
// column 38 when it is alone, at column 36 when a second one follows.
constexpr std::size_t kLoneEntryEnd = 38;
constexpr std::size_t kHeadingHyphens = 15;

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// True when the text occurs in the line compared in upper case (upperText is upper case already).
bool ContainsUpper(std::string_view line, std::string_view upperText) {
  const auto& upper = UpperCaseTable();
  if (line.size() < upperText.size()) return false;
  for (std::size_t i = 0; i + upperText.size() <= line.size(); ++i) {
    std::size_t k = 0;
    while (k < upperText.size() &&
           upper[static_cast<unsigned char>(line[i + k])] == static_cast<unsigned char>(upperText[k]))
      ++k;
    if (k == upperText.size()) return true;
  }
  return false;
}

// The words of the category text: ", " separates names as the export writes them.
std::vector<std::string> CategoryNames(std::string_view line) {
  std::string text;
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] != ',' || i + 1 >= line.size() || line[i + 1] != ' ') text += line[i];
  return Words(text);
}

class Reader {
 public:
  Reader(ImportLines& in, UmlautOptions umlauts, const RecipeSink& deliver, std::vector<ImportProblem>& problems)
      : lines_(in), umlauts_(umlauts), deliver_(deliver), problems_(problems) {}

  void Run() {
    std::string line;
    while (!stopped_ && lines_.Next(line)) Take(line);
    if (state_ != State::kSeek) Finish(true);
  }

 private:
  enum class State { kSeek, kHead, kIngredients, kPreparation, kSkip };

  void Take(std::string_view line) {
    switch (state_) {
      case State::kSeek:
      case State::kSkip:
        if (IsExchangeStartLine(line)) Begin();
        break;
      case State::kHead: TakeHead(line); break;
      case State::kIngredients: TakeIngredient(line); break;
      case State::kPreparation: TakePreparation(line); break;
    }
  }

  void Begin() {
    recipe_ = ImportedRecipe{};
    recipe_.Line = lines_.Number();
    titled_ = categoriesFound_ = portionsFound_ = false;
    state_ = State::kHead;
  }

  void TakeHead(std::string_view raw) {
    const std::string_view line = TrimmedView(raw);
    if (ContainsUpper(line, "ZUTATEN ---------")) {
      if (titled_) {
        state_ = State::kIngredients;
      } else {
        problems_.push_back({recipe_.Line, "Rezept ohne Titel übersprungen"_cp, true});
        state_ = State::kSkip;
      }
    } else if (StartsWith(line, "ZZZZZ")) {
      // A new start before the ingredients: what was read so far is the whole recipe.
      if (titled_) Finish(false);
      if (!stopped_) Begin();
    } else if (!titled_ && StartsWith(line, "Titel:")) {
      recipe_.Value.Title = TitleOf(Convert(line.substr(6)));
      recipe_.From.Title = lines_.Number();
      titled_ = true;
    } else if (!categoriesFound_ && (StartsWith(line, "Kategorien:") || StartsWith(line, "Kategorieen:"))) {
      const std::size_t colon = line.find(':');
      recipe_.Value.Categories = CategoryNames(Convert(TrimmedView(line.substr(colon + 1))));
      recipe_.From.Categories = lines_.Number();
      categoriesFound_ = true;
    } else if (!portionsFound_ && StartsWith(line, "Portion:")) {
      const std::string_view text = TrimmedView(line.substr(8));
      const std::size_t space = text.find(' ');
      recipe_.Value.Portions = Convert(TrimmedView(text.substr(0, space)));
      if (space != std::string_view::npos) recipe_.Value.PortionKind = Convert(TrimmedView(text.substr(space + 1)));
      recipe_.From.Portions = lines_.Number();
      portionsFound_ = true;
    } else if (titled_ && !line.empty()) {
      // The ZUTATEN line is missing: what follows the head is the ingredient list.
      problems_.push_back({lines_.Number(), "Zeile \"ZUTATEN ----\" fehlt, Zutaten ab hier gelesen"});
      state_ = State::kIngredients;
      TakeIngredient(raw);
    }
  }

  // The title without one pair of enclosing double quotes.
  static std::string TitleOf(const std::string& text) {
    std::string title = Trim(text);
    if (title.size() >= 2 && title.front() == '"' && title.back() == '"') title = title.substr(1, title.size() - 2);
    return title;
  }

  void TakeIngredient(std::string_view raw) {
    const std::string_view line = TrimmedView(raw, TrimSides::kRight);
    if (line.find_first_not_of(' ') == std::string_view::npos) return;
    if (ContainsUpper(line, "ZUBEREITUNG -----------")) {
      state_ = State::kPreparation;
    } else if (StartsWith(TrimmedView(line), "ZZZZZ")) {
      EndAt(line);
    } else if (line.size() >= kHeadingHyphens && line.find_first_not_of('-') >= kHeadingHyphens) {
      const std::size_t start = line.find_first_not_of('-');
      std::string text(start == std::string_view::npos
                           ? std::string_view()
                           : TrimmedView(line.substr(start, line.find_last_not_of('-') - start + 1)));
      if (text.empty() || text.back() != ':') text += ':';
      IngredientSlot heading;
      heading.Name = HeadingMark + text;
      heading.Column = 1;
      recipe_.Value.Ingredients.push_back(std::move(heading));
      recipe_.From.Ingredients.push_back(lines_.Number());
    } else if (line.size() > kLoneEntryEnd) {
      AddEntry(line.substr(0, kSecondEntryColumn - 1), 1);
      AddEntry(line.substr(kSecondEntryColumn - 1), 2);
    } else {
      AddEntry(line, 1);
    }
  }

  // Amount in the entry's columns 1-7, unit in 8-11, name from 12.
  void AddEntry(std::string_view entry, int column) {
    IngredientSlot slot;
    slot.Amount = Convert(TrimmedView(Columns(entry, 0, 7)));
    slot.Unit = Convert(TrimmedView(Columns(entry, 7, 4)));
    slot.Name = Convert(TrimmedView(Columns(entry, 11, std::string_view::npos)));
    slot.Column = column;
    if (slot.Amount.empty() && slot.Unit.empty() && slot.Name.empty()) return;
    recipe_.Value.Ingredients.push_back(std::move(slot));
    recipe_.From.Ingredients.push_back(lines_.Number());
  }

  void TakePreparation(std::string_view line) {
    if (StartsWith(TrimmedView(line), "ZZZZZ")) return EndAt(line);
    recipe_.Value.Preparation.push_back(Convert(line));
    recipe_.From.Preparation.push_back(lines_.Number());
  }

  // A "ZZZZZ" line ends the recipe; one that is also the next recipe's start begins it.
  void EndAt(std::string_view line) {
    Finish(false);
    if (!stopped_ && TrimmedView(line) != "ZZZZZ" && IsExchangeStartLine(line)) Begin();
  }

  // Delivers the recipe read so far (when it has a title). The export puts one
  // empty line after the preparation; at the end of the input every trailing
  // empty line is left out.
  void Finish(bool atEnd) {
    const State was = state_;
    state_ = State::kSeek;
    if (!titled_) return;
    std::vector<std::string>& preparation = recipe_.Value.Preparation;
    while (!preparation.empty() && TrimmedView(preparation.back()).empty()) {
      preparation.pop_back();
      recipe_.From.Preparation.pop_back();
      if (!atEnd) break;
    }
    if (atEnd && was != State::kPreparation)
      problems_.push_back({recipe_.Line, "Rezept unvollständig: die Datei endet vorher"_cp});
    stopped_ = !deliver_(std::move(recipe_));
  }

  std::string Convert(std::string_view text) const { return ConvertUmlauts(text, umlauts_); }

  ImportLines& lines_;
  UmlautOptions umlauts_;
  const RecipeSink& deliver_;
  std::vector<ImportProblem>& problems_;
  State state_ = State::kSeek;
  ImportedRecipe recipe_;
  bool titled_ = false, categoriesFound_ = false, portionsFound_ = false;
  bool stopped_ = false;
};

}  // namespace

// A start line that reads as one in any state (plain ASCII: decoded as it
// is), after a "ZZZZZ" line, which ends a recipe or starts an empty one.
const RecipeFrame kExchangeFrame = {[](std::string_view line) {
                                      return StartsWith(line, "ZZZZZ") && !ContainsUpper(line, "ZUTATEN ---------") &&
                                             std::all_of(line.begin(), line.end(),
                                                         [](char c) { return c >= ' ' && c <= '~'; });
                                    },
                                    [](std::string_view line) { return TrimmedView(line) == "ZZZZZ"; }, nullptr};

bool IsExchangeStartLine(std::string_view line) {
  return StartsWith(line, "ZZZZZ") || ContainsUpper(line, "\"TELLARIO\"");
}

void ExchangeImporter(ImportLines& in, const ParseOptions& options, const RecipeSink& deliver,
                      std::vector<ImportProblem>& problems) {
  Reader(in, options.Umlauts, deliver, problems).Run();
}

}  // namespace tellario
