#include "interchange/export_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/textutil.h"
#include "catalogs/unit_words.h"
#include "platform/cp437.h"
#include "platform/version.h"

namespace tellario {

namespace {

constexpr std::string_view kCrLf = "\r\n";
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

// Where the entries of the lines go and what the spelling left uncoded.
struct EntryWriter {
  ExportOptions options;
  std::size_t secondColumn = kSecondEntryColumn;
  long uncoded = 0;
};

void AppendAmount(std::string_view amount, std::string& out) {
  if (amount.size() < kAmountWidth) out.append(kAmountWidth - amount.size(), ' ');
  out += amount;
}

void AppendUnit(std::string_view unit, std::string& out) {
  out += unit;
  if (unit.size() < 2) out.append(2 - unit.size(), ' ');
}

void AppendEntry(const SlotView& slot, EntryWriter& writer, std::string& out) {
  const UmlautOptions umlauts = writer.options.Umlauts;
  const Converted converted(slot.Amount, umlauts);
  const Converted unit(slot.Unit, umlauts);
  if (writer.options.MealMasterSpelling) {
    AppendAmount(MealMasterAmount(TrimmedView(converted)), out);
    out += ' ';
    const UnitCodes* codes = FindUnit(unit);
    if (codes && !codes->MealMaster.empty()) {
      AppendUnit(codes->MealMaster, out);
    } else {
      if (!TrimmedView(unit).empty()) ++writer.uncoded;
      AppendUnit(unit, out);
    }
  } else {
    AppendAmount(TrimmedView(converted), out);
    out += ' ';
    AppendUnit(unit, out);
  }
  out += ' ';
  out += Converted(slot.Name, umlauts);
}

// Removes every HeadingMark from out's bytes after from.
void EraseHeadingMarks(std::string& out, std::size_t from) {
  out.erase(std::remove(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), HeadingMark), out.end());
}

// A heading between hyphens with its middle near column 38 (75 characters for every
// heading of the editor's length); the trailing colon is dropped.
void AppendHyphenHeading(std::string_view heading, std::string& out) {
  std::string_view text = TrimmedView(heading);
  if (!text.empty() && text.back() == ':') text = TrimmedView(text.substr(0, text.size() - 1));
  // The lengths count the HeadingMark, which goes once the hyphens stand.
  const std::size_t start = out.size();
  const std::size_t front = kHeadingCentre + text.size() / 2;
  out.append(front > text.size() ? front - text.size() : 0, '-');
  out += text;
  if (out.size() - start < kHeadingEnd) out.append(kHeadingEnd - (out.size() - start), '-');
  EraseHeadingMarks(out, start);
}

void AppendHeading(const SlotView& slot, ExportFormat format, UmlautOptions umlauts, std::string& out) {
  AppendLine(out, "");
  const Converted name(slot.Name, umlauts);
  const std::size_t start = out.size();
  if (format == ExportFormat::kAscii) {
    out += name;
    EraseHeadingMarks(out, start);
  } else {
    AppendHyphenHeading(name, out);
  }
  out += kCrLf;
}

// One line of ingredients: the first entry from column 1, the second from
// the format's second column. A first entry too long to leave that column
// free keeps its line to itself and the second follows on a line of its own,
// still from that column, so no name is cut and a reader that splits there
// gets both whole.
void AppendEntryLine(const SlotView* first, const SlotView* second, EntryWriter& writer, std::string& out) {
  const std::size_t start = out.size();
  if (first) AppendEntry(*first, writer, out);
  if (second) {
    if (out.size() - start >= writer.secondColumn) {
      out += kCrLf;
      out.append(writer.secondColumn - 1, ' ');
    } else {
      out.append(start + writer.secondColumn - 1 - out.size(), ' ');
    }
    AppendEntry(*second, writer, out);
  }
  out += kCrLf;
}

// The ingredient lines in the order of the slots: a slot of the second column
// joins a line whose first entry stands alone; slots without a column are
// paired by order, as the editor pairs them; a heading stands on its own.
// With the Meal-Master spelling a heading without an entry below it is left
// out: Meal-Master readers refuse a recipe with an empty section.
void AppendIngredients(const RecipeView& recipe, ExportFormat format, EntryWriter& writer, IngredientsEnd end,
                       std::string& out) {
  const SlotView* open = nullptr;  // a first entry waiting for its partner
  const std::vector<SlotView>& slots = recipe.Ingredients;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const SlotView& slot = slots[i];
    if (slot.IsHeading() && writer.options.MealMasterSpelling && (i + 1 == slots.size() || slots[i + 1].IsHeading()))
      continue;
    if (slot.IsHeading()) {
      if (open) AppendEntryLine(open, nullptr, writer, out);
      open = nullptr;
      AppendHeading(slot, format, writer.options.Umlauts, out);
    } else if (slot.Column == 2 || (slot.Column == 0 && open)) {
      AppendEntryLine(open, &slot, writer, out);
      open = nullptr;
    } else {
      if (open) AppendEntryLine(open, nullptr, writer, out);
      open = &slot;
    }
  }
  if (open) AppendEntryLine(open, nullptr, writer, out);
  if (end == IngredientsEnd::kEmptyLine) AppendLine(out, "");
}

// A title that begins and ends with a double quote gets one more pair, which
// the importer takes off again.
void AppendExchangeTitle(std::string_view title, std::string& out) {
  const std::string_view text = TrimmedView(title, TrimSides::kRight);
  const bool quoted = text.size() >= 2 && text.front() == '"' && text.back() == '"';
  if (quoted) out += '"';
  out += text;
  if (quoted) out += '"';
}

// The category names joined by the separator, converted.
void AppendCategories(const RecipeView& recipe, std::string_view separator, UmlautOptions umlauts, std::string& out) {
  const std::size_t start = out.size();
  bool first = true;
  for (std::string_view name : recipe.Categories) {
    if (name.empty()) continue;
    if (!first) out += separator;
    out += name;
    first = false;
  }
  if (!umlauts.ToUmlauts && !umlauts.FromUmlauts) return;
  const std::string converted = ConvertUmlauts(std::string_view(out).substr(start), umlauts);
  out.replace(start, std::string::npos, converted);
}

void AppendPortions(const RecipeView& recipe, std::string& out) {
  const std::string_view portions = TrimmedView(recipe.Portions), kind = TrimmedView(recipe.PortionKind);
  out += portions;
  if (!portions.empty() && !kind.empty()) out += ' ';
  out += kind;
}

void AppendHead(const RecipeView& recipe, ExportFormat format, UmlautOptions umlauts, std::string& out) {
  const Converted title(TrimmedView(recipe.Title, TrimSides::kRight), umlauts);
  switch (format) {
    case ExportFormat::kExchange:
      out.append("ZZZZZ Rezepte von \"Tellario\" v").append(kVersion).append(kCrLf).append(kCrLf);
      out += "       Titel: ";
      AppendExchangeTitle(title, out);
      out.append(kCrLf).append("  Kategorien: ");
      AppendCategories(recipe, ", ", umlauts, out);
      out.append(kCrLf).append("     Portion: ");
      AppendPortions(recipe, out);
      out.append(kCrLf).append(kCrLf).append("ZUTATEN ").append(68, '-').append(kCrLf).append(kCrLf);
      break;
    case ExportFormat::kAscii:
      out.append(77, '-').append(kCrLf).append("     Titel: ").append(title).append(kCrLf).append(" Kategorie: ");
      AppendCategories(recipe, " ", umlauts, out);
      out.append(kCrLf).append(kCrLf);
      break;
    case ExportFormat::kMealMaster:
      out.append("---------- Von Tellario v").append(kVersion).append(" exportiert ins Meal-Master Format");
      out.append(kCrLf).append(kCrLf).append("      Title: ").append(title).append(kCrLf).append(" Categories: ");
      AppendCategories(recipe, ", ", umlauts, out);
      out.append(kCrLf).append("      Yield: ");
      AppendPortions(recipe, out);
      out.append(kCrLf).append(kCrLf);
      break;
    case ExportFormat::kWeb: break;  // not a text format
  }
}

}  // namespace

std::string MealMasterAmount(std::string_view amount) {
  // The fractions a decimal part may stand for, as the Meal-Master format writes them.
  struct Fraction {
    double value;
    std::string_view text;
  };
  static constexpr std::array<Fraction, 9> kFractions = {{{0.125, "1/8"},
                                                          {0.25, "1/4"},
                                                          {1.0 / 3, "1/3"},
                                                          {0.375, "3/8"},
                                                          {0.5, "1/2"},
                                                          {0.625, "5/8"},
                                                          {2.0 / 3, "2/3"},
                                                          {0.75, "3/4"},
                                                          {0.875, "7/8"}}};
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::string out;
  for (std::size_t i = 0; i < amount.size();) {
    const char c = amount[i];
    if (c == '\xAB' || c == '\xAC') {  // ½ and ¼
      if (!out.empty() && digit(out.back())) out += ' ';
      out += c == '\xAB' ? "1/2" : "1/4";
      ++i;
      continue;
    }
    if (!digit(c)) {
      out += c;
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < amount.size() && digit(amount[end])) ++end;
    const std::string_view whole = amount.substr(i, end - i);
    if (end + 1 < amount.size() && (amount[end] == ',' || amount[end] == '.') && digit(amount[end + 1])) {
      std::size_t last = end + 1;
      while (last < amount.size() && digit(amount[last])) ++last;
      const std::string_view decimals = amount.substr(end + 1, last - end - 1);
      double part = 0, scale = 1;
      for (char d : decimals.substr(0, 6)) part += (d - '0') * (scale /= 10);
      const Fraction* near = nullptr;
      for (const Fraction& f : kFractions)
        if (std::fabs(f.value - part) < 0.01) near = &f;
      if (!near) {
        out += std::string(whole) + "." + std::string(decimals);
      } else {
        if (whole.find_first_not_of('0') != std::string_view::npos) out += std::string(whole) + " ";
        out += near->text;
      }
      i = last;
    } else {
      out += whole;
      i = end;
    }
  }
  return out;
}

std::string FormatIngredientEntry(const IngredientSlot& slot, UmlautOptions umlauts) {
  std::string entry;
  EntryWriter writer{umlauts};
  AppendEntry({slot.Amount, slot.Unit, slot.Name, slot.Column}, writer, entry);
  return entry;
}

long AppendExportRecipe(const RecipeView& recipe, ExportFormat format, ExportOptions options,
                        IngredientsEnd ingredientsEnd, std::string& out) {
  const UmlautOptions umlauts = options.Umlauts;
  EntryWriter writer{options};
  if (format == ExportFormat::kMealMaster) {
    writer.secondColumn = kMealMasterSecondEntryColumn;
  } else {
    writer.options.MealMasterSpelling = false;
  }
  AppendHead(recipe, format, umlauts, out);
  AppendIngredients(recipe, format, writer, ingredientsEnd, out);
  if (format == ExportFormat::kExchange) {
    AppendLine(out, "");
    out.append("ZUBEREITUNG ").append(64, '-').append(kCrLf);
  }
  for (std::string_view line : recipe.Preparation) AppendLine(out, Converted(line, umlauts));
  if (format == ExportFormat::kExchange) {
    out.append(kCrLf).append("ZZZZZ").append(kCrLf).append(kCrLf);
  } else if (format == ExportFormat::kMealMaster) {
    out.append("-----").append(kCrLf).append(kCrLf);
  }
  return writer.uncoded;
}

}  // namespace tellario
