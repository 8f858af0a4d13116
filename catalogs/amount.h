// Amounts as cooks write them ("1", "1/2", "1 1/2", "½", "1 ½", "1,5",
// "0.75", "2-3"): read into numbers that remember how they were written, and
// written back in that style. The one reader for every amount in the
// program (scaling, the shopping list's sums, the importers' ingredient lines).
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tellario {

enum class AmountStyle {
  kFraction,  // whole numbers and fractions: "2", "3/4", "1 1/2", "1 ½"
  kDecimal,   // "1,5", "0.75"
};

struct Amount {
  double Low = 0;
  double High = 0;  // equal to Low unless Range
  bool Range = false;
  AmountStyle Style = AmountStyle::kFraction;
  char DecimalMark = ',';       // kDecimal: the mark as written
  bool Glyphs = false;          // kFraction: "½" and "¼" rather than "1/2" and "1/4"
  bool GlyphSpace = true;       // with Glyphs: "1 ½" rather than "1½"
  std::string RangeMark = "-";  // between a range's ends as written: "-", " - "
};

// The amount the whole text is (blanks around it allowed); none for words
// ("etwas", "n. B."), an empty text or a number followed by anything else.
std::optional<Amount> ParseAmount(std::string_view text);
// The amount the text begins with, and the bytes it takes (blanks after it
// not counted); none when the text begins with no number.
std::optional<Amount> ParseLeadingAmount(std::string_view text, std::size_t& length);
// The amount in its style: fractions to the nearest half, third, quarter or
// eighth (never 0 for a positive number), decimals to at most two places
// without trailing zeros; a range whose ends come out equal as one number.
std::string FormatAmount(const Amount& amount);
// a + b (a single number counts as a range of equal ends), in a's style.
Amount AddAmounts(const Amount& a, const Amount& b);

// A positive single number (a number of portions, a factor), else none.
std::optional<double> PositiveNumber(std::string_view text);
// The factor from the stored portions to the wanted ones; 1 unless both are
// positive numbers.
double PortionFactor(std::string_view wanted, std::string_view stored);

// The amount text scaled by factor for an ingredient of the unit code, in
// the amount's own style; grams and millilitres over 100 go to the nearest
// 5, over 1000 to the nearest 10, from 10 on to whole ones. The text comes
// back as it is when it is no number, for factor 1, and for the units that
// do not scale (Prise, Messerspitze, pinch, Meal-Master's per-serving "x").
std::string ScaleAmount(std::string_view amount, std::string_view unit, double factor);

}  // namespace tellario
