#include "store/hand_over.h"

#include "base/textutil.h"

namespace tellario {

namespace {

constexpr std::size_t kFirstHalf = 38;    // the first entry, padded
constexpr std::size_t kSecondStart = 39;  // the second entry from column 40 on
constexpr std::string_view kIngredientsEnd = "\x01";

std::string Join(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

// The ingredient lines: pairs as they stood (a first column followed by a
// second), every other entry alone.
std::vector<std::string> IngredientLines(const std::vector<IngredientSlot>& slots) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const std::string first = IngredientEntryBytes(slots[i]);
    const bool paired = i + 1 < slots.size() && slots[i].Column == 1 && slots[i + 1].Column == 2;
    if (first.size() > kFirstHalf)
      lines.push_back(std::string(kSecondStart, ' ') + first);
    else if (paired)
      lines.push_back(PadRight(first, kFirstHalf) + " " + IngredientEntryBytes(slots[++i]));
    else
      lines.push_back(first);
  }
  return lines;
}

void AddEntry(std::string_view entry, std::vector<IngredientSlot>& slots) {
  const std::string text = Trim(entry);
  if (!text.empty()) slots.push_back(ParseIngredientEntry(text));
}

}  // namespace

std::string HandOverText(long recordNumber, const Recipe& recipe) {
  std::string text;
  // A line end inside a text (only a damaged or foreign record holds one) would split its line.
  const auto line = [&text](std::string_view l) {
    for (const char c : l) text += c == '\r' || c == '\n' ? ' ' : c;
    text += "\r\n";
  };
  line(std::to_string(recordNumber));
  line(recipe.Title);
  line(recipe.Portions);
  line(recipe.PortionKind);
  line(Join(recipe.Categories));
  for (const std::string& l : IngredientLines(recipe.Ingredients)) line(l);
  line(kIngredientsEnd);
  for (const std::string& l : recipe.Preparation) line(l);
  return text;
}

HandedOverRecipe ReadHandOver(std::string_view text) {
  HandedOverRecipe h;
  const std::vector<std::string> lines = SplitTextLines(text);
  const auto at = [&lines](std::size_t i) { return i < lines.size() ? lines[i] : std::string(); };
  long long number = 0;
  if (ParseInt(at(0), number) && number > 0) h.RecordNumber = static_cast<long>(number);
  Recipe& r = h.Value;
  r.Title = at(1);
  r.Portions = at(2);
  r.PortionKind = at(3);
  r.Categories = CategoryWords(at(4));
  std::size_t i = 5;
  for (; i < lines.size() && lines[i] != kIngredientsEnd; ++i) {
    const std::string_view l = lines[i];
    AddEntry(l.substr(0, kSecondStart), r.Ingredients);
    if (l.size() > kSecondStart) AddEntry(l.substr(kSecondStart), r.Ingredients);
  }
  for (++i; i < lines.size(); ++i) r.Preparation.push_back(lines[i]);
  return h;
}

}  // namespace tellario
