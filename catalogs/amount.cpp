/*
 * Reads amounts as cooks write them, such as "1 1/2", "1½", "2,5" or "2 - 3", calculates with them
 * and writes them back in the same style. ParseLeadingAmount drives a Reader over the text and
 * records in Amount both the values and how they were written, which FormatAmount uses later.
 * ScaleAmount joins the two, with a factor that PortionFactor can supply. Text that is no amount
 * passes through scaling unchanged.
 */
#include "catalogs/amount.h"

#include <array>
#include <cmath>
#include <limits>
#include <numeric>

#include "base/textutil.h"
#include "platform/cp437.h"

namespace tellario {
namespace {

constexpr auto kHalfText = "½"_cp;
const std::string_view kHalf = kHalfText;
constexpr auto kQuarterText = "¼"_cp;
const std::string_view kQuarter = kQuarterText;
// Longer digit runs are no amount a cook writes (and would overflow).
constexpr std::size_t kMaxDigits = 9;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A position in the text that moves forward only when something was taken. Callers try one form
// after another, and Seek takes them back when a form fails after its first part.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  std::size_t Pos() const { return pos_; }
  void Seek(std::size_t pos) { pos_ = pos; }
  bool AtDigit() const { return pos_ < text_.size() && IsDigit(text_[pos_]); }
  bool Take(char c) {
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  std::size_t SkipBlanks() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    return pos_ - start;
  }
  // A glyph's value, or 0 when none stands here.
  double TakeGlyph() {
    if (text_.substr(pos_, kHalf.size()) == kHalf) {
      pos_ += kHalf.size();
      return 0.5;
    }
    if (text_.substr(pos_, kQuarter.size()) == kQuarter) {
      pos_ += kQuarter.size();
      return 0.25;
    }
    return 0;
  }
  // A run of digits; false (and nothing taken) when none or too many.
  bool TakeDigits(double& value, std::size_t& count) {
    std::size_t end = pos_;
    while (end < text_.size() && IsDigit(text_[end])) ++end;
    count = end - pos_;
    // A longer run is refused as a whole rather than cut, so its first digits are never taken for
    // a number.
    if (count == 0 || count > kMaxDigits) return false;
    value = 0;
    for (; pos_ < end; ++pos_) value = value * 10 + (text_[pos_] - '0');
    return true;
  }
  std::string_view Between(std::size_t from, std::size_t to) const { return text_.substr(from, to - from); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// "/d" after a numerator: the fraction's value; false (nothing taken) when none.
bool TakeDenominator(Reader& r, double numerator, double& value) {
  const std::size_t start = r.Pos();
  double denominator = 0;
  std::size_t digits = 0;
  // Take may already have passed the slash when the digits fail or are zero, hence the Seek below.
  if (r.Take('/') && r.TakeDigits(denominator, digits) && denominator > 0) {
    value = numerator / denominator;
    return true;
  }
  r.Seek(start);
  return false;
}

// One number at the reader; its style goes into amount.
std::optional<double> TakeNumber(Reader& r, Amount& amount) {
  if (const double glyph = r.TakeGlyph(); glyph != 0) {
    amount.Glyphs = true;
    return glyph;
  }
  double whole = 0;
  std::size_t digits = 0;
  if (!r.TakeDigits(whole, digits)) return std::nullopt;
  const std::size_t afterWhole = r.Pos();
  // "1,50" gives whole 1, fraction 50 and 2 digits, so 1 + 50 / 100 = 1.5. In "2." no digit
  // follows the mark, so the mark is given back and the number is 2.
  for (const char mark : {',', '.'}) {
    double fraction = 0;
    if (r.Take(mark) && r.TakeDigits(fraction, digits)) {
      amount.Style = AmountStyle::kDecimal;
      amount.DecimalMark = mark;
      return whole + fraction / std::pow(10.0, static_cast<double>(digits));
    }
    r.Seek(afterWhole);
  }
  double value = 0;
  // The slash is only looked at here and given back, because TakeDenominator takes it itself.
  if (r.Take('/')) {
    r.Seek(afterWhole);
    if (TakeDenominator(r, whole, value)) return value;
    return std::nullopt;  // "1/0" is no number
  }
  // A whole number may go on with a fraction: "1 1/2", "1 ½", "1½".
  const std::size_t blanks = r.SkipBlanks();
  if (const double glyph = r.TakeGlyph(); glyph != 0) {
    amount.Glyphs = true;
    amount.GlyphSpace = blanks > 0;
    return whole + glyph;
  }
  double numerator = 0;
  if (blanks > 0 && r.TakeDigits(numerator, digits) && TakeDenominator(r, numerator, value)) return whole + value;
  // Gives back blanks and digits that turned out not to belong to a fraction: "2 500" yields 2 and
  // leaves " 500" unread.
  r.Seek(afterWhole);
  return whole;
}

// Picks the nearest fraction with denominator 1, 2, 3, 4 or 8: 0.6 becomes 5/8, whose error of
// 0.025 is less than the 0.067 of 2/3.
std::string FormatFraction(double value, bool glyphs, bool glyphSpace) {
  static constexpr std::array<long long, 5> kDenominators = {1, 2, 3, 4, 8};
  long long best = 0, denominator = 1;
  double bestError = std::numeric_limits<double>::infinity();
  for (const long long d : kDenominators) {
    const long long n = std::llround(value * static_cast<double>(d));
    const double error = std::fabs(static_cast<double>(n) / static_cast<double>(d) - value);
    // The margin lets the smaller denominator win a tie despite rounding noise, so 0.5 stays 1/2
    // and is not replaced by 2/4.
    if (error < bestError - 1e-9) {
      best = n;
      denominator = d;
      bestError = error;
    }
  }
  // A small amount must not vanish: 0.05 rounds to 0 with every denominator and is written as 1/8.
  if (best == 0 && value > 0) {
    best = 1;
    denominator = 8;
  }
  const long long whole = best / denominator;
  long long rest = best % denominator;
  const long long divisor = std::gcd(rest, denominator);
  rest /= divisor;
  denominator /= divisor;
  if (rest == 0) return std::to_string(whole);
  std::string fraction = std::to_string(rest) + "/" + std::to_string(denominator);
  bool glyph = false;
  if (glyphs && denominator == 2) fraction = kHalf, glyph = true;
  if (glyphs && denominator == 4 && rest == 1) fraction = kQuarter, glyph = true;
  if (whole == 0) return fraction;
  // Only a glyph may follow the whole number directly. Without the blank, "1 1/2" would turn into
  // "11/2".
  return std::to_string(whole) + (glyph && !glyphSpace ? "" : " ") + fraction;
}

// Works in whole hundredths and drops a trailing zero: 2.5 is 250, giving "2,5" with a comma as
// mark, and 1.05 is 105, giving "1,05".
std::string FormatDecimal(double value, char mark) {
  long long hundredths = std::llround(value * 100);
  // As with fractions, a positive value is never written as 0; 0.004 becomes 0.01.
  if (hundredths == 0 && value > 0) hundredths = 1;
  std::string text = std::to_string(hundredths / 100);
  long long rest = hundredths % 100;
  if (rest == 0) return text;
  text += mark;
  text += static_cast<char>('0' + rest / 10);
  if (rest % 10 != 0) text += static_cast<char>('0' + rest % 10);
  return text;
}

std::string FormatNumber(const Amount& amount, double value) {
  if (amount.Style == AmountStyle::kDecimal) return FormatDecimal(value, amount.DecimalMark);
  return FormatFraction(value, amount.Glyphs, amount.GlyphSpace);
}

bool IsOneOf(std::string_view unit, std::initializer_list<std::string_view> codes) {
  for (const auto code : codes)
    if (unit == code) return true;
  return false;
}

// Grams and millilitres as a cook weighs and measures them.
double MetricStep(double value) {
  // The steps widen with the amount: 1234 becomes 1230, 237 becomes 235, 12.4 becomes 12, and 7.5
  // stays. Exactly 1000 still belongs to the steps of 5.
  if (value > 1000) return std::round(value / 10) * 10;
  if (value > 100) return std::round(value / 5) * 5;
  if (value >= 10) return std::round(value);
  return value;
}

}  // namespace

std::optional<Amount> ParseLeadingAmount(std::string_view text, std::size_t& length) {
  Reader r(text);
  r.SkipBlanks();
  Amount amount;
  const auto low = TakeNumber(r, amount);
  if (!low) return std::nullopt;
  // Without a range both ends are equal, so AddAmounts and ScaleAmount can work on both without
  // asking.
  amount.Low = amount.High = *low;
  const std::size_t afterLow = r.Pos();
  r.SkipBlanks();
  if (r.Take('-')) {
    r.SkipBlanks();
    const std::size_t highStart = r.Pos();
    // The upper end is read into an Amount of its own, so a failed attempt leaves no trace in the
    // result.
    Amount second;
    if (const auto high = TakeNumber(r, second)) {
      // The mark keeps its blanks, so "2 - 3" is written back with " - " and "2-3" with "-".
      amount.RangeMark = r.Between(afterLow, highStart);
      amount.High = *high;
      amount.Range = true;
      amount.Glyphs = amount.Glyphs || second.Glyphs;
      // One decimal end makes both decimal: "1-1,5" times 1.5 is written as "1,5-2,25".
      if (second.Style == AmountStyle::kDecimal) {
        amount.Style = AmountStyle::kDecimal;
        amount.DecimalMark = second.DecimalMark;
      }
      length = r.Pos();
      return amount;
    }
  }
  // A dash without a number after it is not part of the amount: for "2 - large" the length is 1.
  length = afterLow;
  return amount;
}

std::optional<Amount> ParseAmount(std::string_view text) {
  const std::string_view trimmed = TrimmedView(text);
  std::size_t length = 0;
  auto amount = ParseLeadingAmount(trimmed, length);
  // Anything left over means the text is not purely an amount, so "2 EL" is refused here though
  // ParseLeadingAmount accepts its 2.
  if (!amount || length != trimmed.size()) return std::nullopt;
  return amount;
}

std::string FormatAmount(const Amount& amount) {
  std::string low = FormatNumber(amount, amount.Low);
  if (!amount.Range) return low;
  std::string high = FormatNumber(amount, amount.High);
  // Ends that differ only by less than the rounding shows are written as one number.
  if (high == low) return low;
  return low + amount.RangeMark + high;
}

Amount AddAmounts(const Amount& a, const Amount& b) {
  Amount sum = a;
  sum.Low = a.Low + b.Low;
  sum.High = a.High + b.High;
  sum.Range = a.Range || b.Range;
  return sum;
}

std::optional<double> PositiveNumber(std::string_view text) {
  const auto amount = ParseAmount(text);
  // Refusing zero keeps the division in PortionFactor valid.
  if (!amount || amount->Range || amount->Low <= 0) return std::nullopt;
  return amount->Low;
}

double PortionFactor(std::string_view wanted, std::string_view stored) {
  const auto to = PositiveNumber(wanted);
  const auto from = PositiveNumber(stored);
  // For 6 portions wanted and 4 stored the factor is 1.5. If either text is no single positive
  // number, the factor 1 leaves the amounts alone.
  return to && from ? *to / *from : 1;
}

std::string ScaleAmount(std::string_view amount, std::string_view unit, double factor) {
  const std::string_view code = TrimmedView(unit);
  auto parsed = ParseAmount(amount);
  // With factor 1 the stored text is returned as it stands, since formatting could change its
  // spelling or round it. The unit codes are compared with their case.
  if (!parsed || factor == 1 || IsOneOf(code, {"Pr", "Ms", "pn", "x"})) return std::string(amount);
  const bool metric = IsOneOf(code, {"g", "ml"});
  for (double* end : {&parsed->Low, &parsed->High}) {
    *end *= factor;
    // Rounding follows the scaling of each end: 125 g times 1.5 is 187.5, which becomes 190.
    if (metric) *end = MetricStep(*end);
  }
  return FormatAmount(*parsed);
}

}  // namespace tellario
