/*
 * Splits one line of ingredient text into amount, unit and name. The line is first collapsed to
 * single blanks, then read from left to right: a rough word such as "ca.", the number, a unit
 * known to the given table, and the remainder as the name. What cannot be recognised stays in the
 * name, so no word but a joining "of" is dropped. The helpers pass views into the collapsed line,
 * which must therefore outlive them.
 */
#include "interchange/ingredient_line.h"

#include <algorithm>
#include <array>

#include "base/textutil.h"
#include "catalogs/amount.h"
#include "store/recipe_base.h"

namespace tellario {
namespace {

// The words that stand for an amount without a number.
constexpr std::array<std::string_view, 6> kAmountWords = {"etwas", "einige", "wenig", "some", "few", "several"};
// Words before a number that say it is not exact.
constexpr std::array<std::string_view, 6> kAboutWords = {"ca.", "ca", "circa", "etwa", "about", "approx."};

bool SameWord(std::string_view a, std::string_view b) { return UpCaseText(a) == UpCaseText(b); }

template <std::size_t n>
bool OneOf(std::string_view word, const std::array<std::string_view, n>& words) {
  return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return SameWord(word, w); });
}

// The first word of the text and the text after it (blanks removed).
std::pair<std::string_view, std::string_view> FirstWord(std::string_view text) {
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return {text, {}};
  return {text.substr(0, blank), TrimmedView(text.substr(blank))};
}

// The text with its blanks collapsed to one and trimmed.
std::string Collapsed(std::string_view text) {
  // Blanks at the start are skipped because out is still empty; a run at the end leaves one,
  // removed after the loop.
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!out.empty() && out.back() != ' ') out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string_view WithoutLeadingComma(std::string_view text) {
  while (!text.empty() && (text.front() == ',' || text.front() == ' ')) text.remove_prefix(1);
  return text;
}

std::string_view WithoutTrailingComma(std::string_view word) {
  if (!word.empty() && word.back() == ',') word.remove_suffix(1);
  return word;
}

}  // namespace

std::size_t AmountLength(std::string_view text) {
  std::size_t length = 0;
  // The length counts only when the parse succeeds, so 0 reliably means that no amount leads the
  // text.
  return ParseLeadingAmount(text, length) ? length : 0;
}

IngredientParts SplitIngredientLine(std::string_view text, UnitTableKind table) {
  const std::string line = Collapsed(text);
  IngredientParts out;
  std::string_view rest = line;
  std::string_view about;
  // A rough word is split off only before a number; otherwise it stays in the text.
  if (const auto [first, after] = FirstWord(rest); OneOf(first, kAboutWords) && AmountLength(after) > 0) {
    about = first;
    rest = after;
  }
  const std::size_t n = AmountLength(rest);
  if (n == 0) {
    // The word needs something after it: "etwas Salz" gives amount "etwas" and name "Salz", but
    // "etwas" alone is the name.
    if (const auto [first, after] = FirstWord(rest); OneOf(first, kAmountWords) && !after.empty()) {
      out.Amount = std::string(first);
      rest = after;
    }
    out.Name = std::string(WithoutLeadingComma(rest));
    return out;
  }
  std::string amount(rest.substr(0, n));
  if (amount.find('-') != std::string::npos) std::erase(amount, ' ');  // "2 - 3" as "2-3"
  rest = rest.substr(n);
  const bool attached = !rest.empty() && rest.front() != ' ';  // "200g", "1,5kg"
  const auto [word, tail] = FirstWord(TrimmedView(rest));
  // An unknown word after a blank is not consumed: "2 eggs" keeps "eggs" as the name and has no
  // unit.
  if (std::string code = UnitCode(WithoutTrailingComma(word), table); !code.empty()) {
    out.Unit = std::move(code);
    rest = tail;
    if (const auto [next, after] = FirstWord(rest); next == "of") rest = after;  // "1 cup of flour"
  } else if (attached) {                                                         // "7up", "4er-Pack": no amount
    // The whole line is taken, including any rough word already split off.
    out.Name = line;
    return out;
  }
  out.Amount = about.empty() ? amount : std::string(about) + " " + amount;
  out.Name = std::string(WithoutLeadingComma(rest));
  // With a width of 7, "ca. 250" fits, while "about 250 g flour" becomes amount "250" and name
  // "flour (about)".
  if (out.Amount.size() > kAmountWidth && !about.empty()) {  // the rough word goes behind the name
    out.Amount = amount;
    out.Name = Trim(out.Name + " (" + std::string(about) + ")");
  }
  return out;
}

}  // namespace tellario
