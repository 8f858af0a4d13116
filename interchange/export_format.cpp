#include "interchange/export_format.h"

#include "platform/cp437.h"
#include "ui/textutil.h"

namespace tellario {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::size_t kAmountWidth = 7;
constexpr std::size_t kHeadingCentre = 38;
constexpr std::size_t kHeadingEnd = 76;

// The text as the export options want it; untouched (and not copied) when both are off.
class Converted {
 public:
  Converted(std::string_view text, UmlautOptions umlauts) : view_(text) {
    if (umlauts.ToUmlauts || umlauts.FromUmlauts) {
      converted_ = ConvertUmlauts(text, umlauts);
      view_ = converted_;
    }
  }
  Converted(const Converted&) = delete;
  Converted& operator=(const Converted&) = delete;
  operator std::string_view() const { return view_; }

 private:
  std::string converted_;
  std::string_view view_;
};

void AppendLine(std::string& out, std::string_view line) {
  out += line;
  out += kCrLf;
}

void AppendEntry(const IngredientSlot& slot, UmlautOptions umlauts, std::string& out) {
  const Converted converted(slot.Amount, umlauts);
  const std::string_view amount = TrimmedView(converted);
  if (amount.size() < kAmountWidth) out.append(kAmountWidth - amount.size(), ' ');
  out += amount;
  out += ' ';
  const Converted unit(slot.Unit, umlauts);
  const std::size_t unitSize = std::string_view(unit).size();
  out += unit;
  if (unitSize < 2) out.append(2 - unitSize, ' ');
  out += ' ';
  out += Converted(slot.Name, umlauts);
}

// A heading between hyphens with its middle near column 38 (75 characters for every
// heading of the editor's length); the trailing colon is dropped.
std::string HyphenHeading(std::string_view heading) {
  std::string text = Trim(heading);
  if (!text.empty() && text.back() == ':') text = Trim(std::string_view(text).substr(0, text.size() - 1));
  // The lengths count the HeadingMark, which goes once the hyphens stand.
  const std::size_t front = kHeadingCentre + text.size() / 2;
  std::string line(front > text.size() ? front - text.size() : 0, '-');
  line += text;
  if (line.size() < kHeadingEnd) line.append(kHeadingEnd - line.size(), '-');
  std::erase(line, HeadingMark);
  return line;
}

void AppendHeading(const IngredientSlot& slot, ExportFormat format, UmlautOptions umlauts, std::string& out) {
  AppendLine(out, "");
  const Converted name(slot.Name, umlauts);
  if (format == ExportFormat::kAscii) {
    std::string text{std::string_view(name)};
    std::erase(text, HeadingMark);
    AppendLine(out, text);
  } else {
    AppendLine(out, HyphenHeading(name));
  }
}

// One line of ingredients: the first entry from column 1, the second from
// column 37. A first entry too long to leave column 37 free keeps its line to
// itself and the second follows on a line of its own, still from column 37, so
// no name is cut and a reader that splits at column 37 gets both whole.
void AppendEntryLine(const IngredientSlot* first, const IngredientSlot* second, UmlautOptions umlauts,
                     std::string& out) {
  const std::size_t start = out.size();
  if (first) AppendEntry(*first, umlauts, out);
  if (second) {
    if (out.size() - start >= kSecondEntryColumn) {
      out += kCrLf;
      out.append(kSecondEntryColumn - 1, ' ');
    } else {
      out.append(start + kSecondEntryColumn - 1 - out.size(), ' ');
    }
    AppendEntry(*second, umlauts, out);
  }
  out += kCrLf;
}

// The ingredient lines in the order of the slots: a slot of the second column
// joins a line whose first entry stands alone; slots without a column are
// paired by order, as the editor pairs them; a heading stands on its own.
void AppendIngredients(const Recipe& recipe, ExportFormat format, UmlautOptions umlauts, IngredientsEnd end,
                       std::string& out) {
  const IngredientSlot* open = nullptr;  // a first entry waiting for its partner
  for (const IngredientSlot& slot : recipe.Ingredients) {
    if (slot.IsHeading()) {
      if (open) AppendEntryLine(open, nullptr, umlauts, out);
      open = nullptr;
      AppendHeading(slot, format, umlauts, out);
    } else if (slot.Column == 2 || (slot.Column == 0 && open)) {
      AppendEntryLine(open, &slot, umlauts, out);
      open = nullptr;
    } else {
      if (open) AppendEntryLine(open, nullptr, umlauts, out);
      open = &slot;
    }
  }
  if (open) AppendEntryLine(open, nullptr, umlauts, out);
  if (end == IngredientsEnd::kEmptyLine) AppendLine(out, "");
}

// A title that begins and ends with a double quote gets one more pair, which
// the importer takes off again.
std::string ExchangeTitle(std::string_view title) {
  std::string text = Trim(title, TrimSides::kRight);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = "\"" + text + "\"";
  return text;
}

std::string JoinedCategories(const Recipe& recipe, std::string_view separator) {
  std::string text;
  for (const std::string& name : recipe.Categories) {
    if (name.empty()) continue;
    if (!text.empty()) text += separator;
    text += name;
  }
  return text;
}

std::string PortionText(const Recipe& recipe) {
  return Trim(Trim(recipe.Portions) + " " + Trim(recipe.PortionKind));
}

void AppendHead(const Recipe& recipe, ExportFormat format, UmlautOptions umlauts, std::string& out) {
  const std::string title(Converted(Trim(recipe.Title, TrimSides::kRight), umlauts));
  switch (format) {
    case ExportFormat::kExchange:
      AppendLine(out, "ZZZZZ Rezepte von \"Tellario\" v1.4");
      AppendLine(out, "");
      AppendLine(out, "       Titel: " + ExchangeTitle(title));
      AppendLine(out, "  Kategorien: " + std::string(Converted(JoinedCategories(recipe, ", "), umlauts)));
      AppendLine(out, "     Portion: " + PortionText(recipe));
      AppendLine(out, "");
      AppendLine(out, "ZUTATEN " + std::string(68, '-'));
      AppendLine(out, "");
      break;
    case ExportFormat::kAscii:
      AppendLine(out, std::string(77, '-'));
      AppendLine(out, "     Titel: " + title);
      AppendLine(out, " Kategorie: " + std::string(Converted(JoinedCategories(recipe, " "), umlauts)));
      AppendLine(out, "");
      break;
    case ExportFormat::kMealMaster:
      AppendLine(out, "---------- Von Tellario v1.4 exportiert ins Meal-Master Format");
      AppendLine(out, "");
      AppendLine(out, "      Title: " + title);
      AppendLine(out, " Categories: " + std::string(Converted(JoinedCategories(recipe, ", "), umlauts)));
      AppendLine(out, "      Yield: " + PortionText(recipe));
      AppendLine(out, "");
      break;
    case ExportFormat::kWeb: break;  // not a text format
  }
}

}  // namespace

std::string FormatIngredientEntry(const IngredientSlot& slot, UmlautOptions umlauts) {
  std::string entry;
  AppendEntry(slot, umlauts, entry);
  return entry;
}

void AppendExportRecipe(const Recipe& recipe, ExportFormat format, UmlautOptions umlauts, IngredientsEnd ingredientsEnd,
                        std::string& out) {
  AppendHead(recipe, format, umlauts, out);
  AppendIngredients(recipe, format, umlauts, ingredientsEnd, out);
  if (format == ExportFormat::kExchange) {
    AppendLine(out, "");
    AppendLine(out, "ZUBEREITUNG " + std::string(64, '-'));
  }
  for (const std::string& line : recipe.Preparation) AppendLine(out, Converted(line, umlauts));
  if (format == ExportFormat::kExchange) {
    AppendLine(out, "");
    AppendLine(out, "ZZZZZ");
    AppendLine(out, "");
  } else if (format == ExportFormat::kMealMaster) {
    AppendLine(out, "-----");
    AppendLine(out, "");
  }
}

}  // namespace tellario
