#include "interchange/import_text.h"

#include <algorithm>
#include <utility>

#include "base/textutil.h"
#include "catalogs/unit_words.h"
#include "platform/cp437.h"
#include "store/recipe_base.h"

namespace tellario {
namespace {

// How long a category name may be.
constexpr std::size_t kCategoryNameWidth = 20;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

std::size_t BreakAt(std::string_view text, std::size_t width) {
  const std::size_t blank = text.substr(0, width + 1).find_last_of(' ');
  return blank == std::string_view::npos || blank == 0 ? width : blank;
}

std::size_t ImportLines::LineEnd() {
  std::size_t from = offset_;
  for (;;) {
    // A plain loop: find_first_of calls memchr on the set once for every byte, and a
    // search for LF alone would run to the end of a file with CR line ends every time.
    const auto at = std::find_if(text_.begin() + static_cast<std::ptrdiff_t>(from), text_.end(),
                                 [](char c) { return c == '\n' || c == '\r'; });
    const std::size_t end = static_cast<std::size_t>(at - text_.begin());
    // A CR as the last byte held may be the first half of CR LF.
    if (!more_ || ended_ || (end < text_.size() && (text_[end] == '\n' || end + 1 < text_.size()))) return end;
    const std::size_t drop = held_ ? 0 : offset_;
    pieces_.erase(0, drop);
    base_ += drop;
    offset_ -= drop;
    from = end - drop;
    ended_ = !more_(pieces_);
    text_ = pieces_;
  }
}

std::string_view ImportLines::Rest() {
  while (more_ && !ended_) {
    ended_ = !more_(pieces_);
    text_ = pieces_;
  }
  const std::string_view rest = text_.substr(std::min(offset_, text_.size()));
  offset_ = text_.size();
  return rest;
}

bool ImportLines::Next(std::string& line) {
  line.clear();
  control_ = false;
  const std::size_t end = LineEnd();
  if (offset_ >= text_.size()) return false;
  ++number_;
  const std::string_view raw = text_.substr(offset_, end - offset_);
  offset_ = end + (text_.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  const bool plain = std::none_of(raw.begin(), raw.end(), IsControlByte);
  if (plain) {
    line.assign(raw);
  } else {
    bool indent = tabColumns_[1] != 0;
    for (char c : raw) {
      if (c == '\t' && indent) continue;
      indent = false;
      if (c == '\t') {
        std::size_t to = line.size() + 8 - line.size() % 8;
        for (std::size_t column : tabColumns_)
          if (column > line.size()) {
            to = column;
            break;
          }
        line.append(to - line.size(), ' ');
      } else if (IsControlByte(c)) {
        line.push_back(' ');
        control_ = true;
      } else {
        line.push_back(c);
      }
    }
  }
  line.erase(line.find_last_not_of(' ') + 1);
  return true;
}

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The first byte of the line end that bytes[at] belongs to (CR LF counts from its CR).
std::size_t LineEndStart(std::string_view bytes, std::size_t at) {
  return bytes[at] == '\n' && at > 0 && bytes[at - 1] == '\r' ? at - 1 : at;
}

// Where the line that ends at the line end starting at end begins.
std::size_t LineStart(std::string_view bytes, std::size_t end) {
  const std::size_t before = end == 0 ? kNone : bytes.find_last_of("\r\n", end - 1);
  return before == kNone ? 0 : before + 1;
}

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(' ') == kNone; }

// True when the last non-blank line before the line at start Ends.
bool EndsBefore(std::string_view bytes, std::size_t start, const RecipeFrame& frame) {
  while (start > 0) {
    const std::size_t end = LineEndStart(bytes, start - 1);
    start = LineStart(bytes, end);
    const std::string_view line = bytes.substr(start, end - start);
    if (!IsBlankLine(line)) return frame.Ends(line);
  }
  return false;
}

}  // namespace

std::size_t LastRecipeCut(std::string_view bytes, std::size_t from, const RecipeFrame& frame) {
  // The lines are visited last first; a CR as the last byte may be the first half of CR LF.
  std::size_t size = bytes.size();
  if (size > 0 && bytes[size - 1] == '\r') --size;
  const std::size_t last = size == 0 ? kNone : bytes.find_last_of("\r\n", size - 1);
  if (last == kNone) return 0;
  std::size_t end = LineEndStart(bytes, last);
  bool nextPasses = false;  // the nearest non-blank line after the one visited passes Next
  for (;;) {
    const std::size_t start = LineStart(bytes, end);
    if (start < from) return 0;
    const std::string_view line = bytes.substr(start, end - start);
    if (!IsBlankLine(line)) {
      if (start > 0 && frame.Starts(line) && (!frame.Next || nextPasses) && EndsBefore(bytes, start, frame))
        return start;
      nextPasses = frame.Next && frame.Next(line);
    }
    if (start == 0) return 0;
    end = LineEndStart(bytes, start - 1);
  }
}

std::string_view Columns(std::string_view line, std::size_t from, std::size_t width) {
  return from >= line.size() ? std::string_view() : line.substr(from, width);
}

namespace {
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }
bool SameNoCase(char a, char b) { return LowerAscii(a) == LowerAscii(b); }
}  // namespace

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), SameNoCase);
}

bool ContainsNoCase(std::string_view text, std::string_view word) {
  if (word.empty()) return true;
  if (text.size() < word.size()) return false;
  // Every line of a file is asked for a few words: the first letter is
  // looked for in each case with memchr, only there is the rest compared.
  const std::size_t last = text.size() - word.size();
  const char lower = LowerAscii(word[0]);
  const char upper = lower >= 'a' && lower <= 'z' ? static_cast<char>(lower - ('a' - 'A')) : lower;
  for (const char first : {lower, upper})
    for (std::size_t at = text.find(first); at != std::string_view::npos && at <= last; at = text.find(first, at + 1))
      if (StartsWithNoCase(text.substr(at), word)) return true;
  return false;
}

void RecipeFiller::Title(std::string_view text, long line) {
  recipe_.Title = Convert(text);
  from_.Title = line;
}

namespace {
// The words of a category name joined by hyphens, joints of "&" and "and" left out.
std::string HyphenatedName(std::string_view name) {
  const std::vector<std::string> words = Words(name);
  std::string joined;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const bool joint = i > 0 && i + 1 < words.size() && (words[i] == "&" || UpCaseText(words[i]) == "AND");
    if (joint) continue;
    if (!joined.empty()) joined += '-';
    joined += words[i];
  }
  return joined;
}
}  // namespace

void RecipeFiller::Category(std::string_view name, long line) {
  const std::string foreign = Convert(name);
  if (foreign.empty() || UpCaseText(foreign) == "NONE") return;
  const std::string_view own = tables_.ForeignCategories.Find(foreign);
  std::string category = own.empty() ? HyphenatedName(foreign) : HyphenatedName(own);
  if (category.size() > kCategoryNameWidth) {
    Problem(line, "Kategorie auf 20 Zeichen gekürzt: "_cp + Quoted(category));
    category = std::string(TrimmedView(category.substr(0, kCategoryNameWidth)));
  }
  const std::string key = UpCaseText(category);
  for (const std::string& c : recipe_.Categories)
    if (UpCaseText(c) == key) return;
  std::size_t used = 0;
  for (const std::string& c : recipe_.Categories) used += c.size() + 1;
  if (recipe_.Categories.size() >= static_cast<std::size_t>(kCategoryCount) ||
      used + category.size() + 1 > field::kCategories.Width) {
    Problem(line, "Kategorie weggelassen (mehr als fünf oder zu lang): "_cp + Quoted(category));
    return;
  }
  recipe_.Categories.push_back(std::move(category));
}

void RecipeFiller::Yield(std::string_view text, long line) {
  const std::string yield = Convert(text);
  const std::size_t blank = yield.find(' ');
  std::string number = yield.substr(0, blank);
  std::string kind = blank == std::string::npos ? std::string() : std::string(TrimmedView(yield.substr(blank)));
  std::size_t digits = 0;
  while (digits < number.size() && IsDigit(number[digits])) ++digits;
  // A range ("2-3", "6-8") stays whole where the field holds it.
  const std::size_t dash = digits;
  std::size_t high = dash + 1;
  while (high < number.size() && IsDigit(number[high])) ++high;
  if (digits > 0 && dash < number.size() && number[dash] == '-' && high == number.size() && high > dash + 1 &&
      number.size() <= field::kPortions.Width)
    digits = number.size();
  if (digits == 0) {  // "several", "Laib": no portions, the text tells the kind
    number.clear();
    kind = yield;
  } else if (digits < number.size() || digits > field::kPortions.Width) {
    Problem(line, "Portionen geschätzt: "_cp + Quoted(yield));
    number.resize(std::min(digits, field::kPortions.Width));
  }
  recipe_.Portions = std::move(number);
  recipe_.PortionKind = std::move(kind);
  from_.Portions = line;
}

void RecipeFiller::Ingredient(std::string_view amount, std::string_view unit, std::string_view name, int column,
                              long line) {
  IngredientSlot slot{std::string(TrimmedView(amount)), Convert(unit), Convert(name), column};
  if (slot.Amount.empty() && slot.Unit.empty() && slot.Name.empty()) return;
  if (std::string code = UnitCode(slot.Unit, tables_.Units); !code.empty() && slot.Amount.size() <= kAmountWidth)
    slot.Unit = std::move(code);
  if (slot.Amount.size() > kAmountWidth || slot.Unit.size() > kUnitWidth) {
    std::string front = slot.Amount.size() > kAmountWidth ? slot.Amount + " " + slot.Unit : slot.Unit;
    Problem(line, "Menge/Einheit in den Namen übernommen: "_cp + Quoted(front));
    if (slot.Amount.size() > kAmountWidth) slot.Amount.clear();
    slot.Unit.clear();
    slot.Name = std::string(TrimmedView(front + " " + slot.Name));
  }
  // A name must not hold a heading's mark at its start.
  if (!slot.Name.empty() && slot.Name.front() == HeadingMark) slot.Name.front() = ' ';
  recipe_.Ingredients.push_back(std::move(slot));
  entryLines_.push_back(line);
  lastEntry_[column - 1] = static_cast<long>(recipe_.Ingredients.size()) - 1;
}

bool RecipeFiller::Continue(std::string_view text, int column) {
  const long last = lastEntry_[column - 1];
  if (last < 0) return false;
  std::string& name = recipe_.Ingredients[static_cast<std::size_t>(last)].Name;
  const std::string more = Convert(text);
  if (!more.empty()) name += name.empty() ? more : " " + more;
  return true;
}

void RecipeFiller::Heading(std::string_view text) {
  std::string heading = Convert(text);
  if (heading.empty()) return;
  if (heading.back() != ':') heading += ':';
  recipe_.Ingredients.push_back({"", "", HeadingMark + heading, 1});
  entryLines_.push_back(0);
  lastEntry_[0] = lastEntry_[1] = -1;
}

void RecipeFiller::Preparation(std::string_view text, long line) {
  std::string_view rest = TrimmedView(text);
  if (rest.empty()) {
    if (!recipe_.Preparation.empty()) ++pendingEmpty_;
    return;
  }
  recipe_.Preparation.insert(recipe_.Preparation.end(), static_cast<std::size_t>(pendingEmpty_), std::string());
  pendingEmpty_ = 0;
  from_.Preparation.resize(recipe_.Preparation.size());  // the empty lines: the recipe's line
  recipe_.Preparation.push_back(ConvertUmlauts(rest, umlauts_));
  from_.Preparation.push_back(line);
}

void RecipeFiller::PreparationHeading(std::string_view text, long line) {
  if (!recipe_.Preparation.empty() && pendingEmpty_ == 0) pendingEmpty_ = 1;
  Preparation(text, line);
}

std::vector<std::string> WrapLine(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  while (text.size() > width) {
    const std::size_t end = BreakAt(text, width);
    lines.emplace_back(TrimmedView(text.substr(0, end)));
    text = TrimmedView(text.substr(end));
  }
  lines.emplace_back(text);
  return lines;
}

void RecipeFiller::Finish() {
  std::vector<IngredientSlot> slots;
  slots.reserve(recipe_.Ingredients.size());
  std::vector<IngredientSlot>& from = recipe_.Ingredients;
  for (std::size_t i = 0; i < from.size();) {
    // One line of the block: a first entry and the second beside it, or a heading.
    const std::size_t width =
        !from[i].IsHeading() && i + 1 < from.size() && from[i].Column == 1 && from[i + 1].Column == 2 ? 2 : 1;
    std::vector<std::string> rest[2];
    for (std::size_t k = 0; k < width; ++k) {
      IngredientSlot& slot = from[i + k];
      if (!slot.IsHeading() && slot.Name.size() > kIngredientNameWidth) {
        Problem(entryLines_[i + k], "Zutat auf mehrere Zeilen verteilt: "_cp + Quoted(slot.Name));
        rest[k] = WrapLine(slot.Name, kIngredientNameWidth);
        slot.Name = std::move(rest[k].front());
        rest[k].erase(rest[k].begin());
      }
      slots.push_back(std::move(slot));
    }
    i += width;
    // The words beyond the field in entries of their own, on the lines below.
    for (std::size_t row = 0; row < std::max(rest[0].size(), rest[1].size()); ++row) {
      for (int k = 0; k < 2; ++k)
        if (row < rest[k].size()) slots.push_back({"", "", std::move(rest[k][row]), k + 1});
    }
  }
  recipe_.Ingredients = std::move(slots);
}

}  // namespace tellario
