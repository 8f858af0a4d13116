/*
 * Takes amounts as text, parses them, and checks what comes out after formatting, adding or
 * scaling. An amount carries its low and high value and also the style it was written in, which is
 * why most checks compare text and not only numbers. Adding works on parsed amounts, while scaling
 * goes from text to text and hands back what it cannot read.
 */
#include "catalogs/amount.h"

#include <gtest/gtest.h>

#include "tests/support/testkit.h"

namespace tellario {
namespace {

using testing::Cp;

// "1,5", "1 1/2" and "1½" all have the value 1.5, so writing each back as it was depends on the
// style kept beside the numbers. A single number has equal Low and High.
TEST(Amount, ReadsWhatCooksWriteAndWritesItBackAsWritten) {
  struct Case {
    const char* text;
    double low, high;
  } cases[] = {
      {"1", 1, 1},      {"1/2", 0.5, 0.5}, {"1 1/2", 1.5, 1.5}, {"½", 0.5, 0.5},      {"1 ½", 1.5, 1.5},
      {"1½", 1.5, 1.5}, {"¼", 0.25, 0.25}, {"1,5", 1.5, 1.5},   {"0.75", 0.75, 0.75}, {"2-3", 2, 3},
      {"2 - 3", 2, 3},  {"1/2-1", 0.5, 1}, {"1,5-2", 1.5, 2},   {"250", 250, 250},
  };
  for (const auto& c : cases) {
    const auto amount = ParseAmount(Cp(c.text));
    // The ASSERT leaves the test on an empty result, so the dereferences below are reached only
    // with a value.
    ASSERT_TRUE(amount) << c.text;
    EXPECT_DOUBLE_EQ(amount->Low, c.low) << c.text;
    EXPECT_DOUBLE_EQ(amount->High, c.high) << c.text;
    EXPECT_EQ(FormatAmount(*amount), Cp(c.text));
  }
  EXPECT_EQ(FormatAmount(*ParseAmount("  1/2 ")), "1/2");
}

// The whole text must be an amount: "1 Prise" fails here although it starts with a number. A zero
// denominator, a range without its upper end, a sign and a ten-digit number are refused too.
TEST(Amount, WordsAndBrokenNumbersAreNoAmount) {
  for (const char* text : {"", "   ", "etwas", "n. B.", "ca. 200", "1 Prise", "1/0", "2-", "1234567890", "-1"})
    EXPECT_FALSE(ParseAmount(Cp(text))) << text;
}

// length is the number of bytes the amount takes, without the space after it: 5 for "1 1/2 Tassen
// Mehl". In "3 12 cm lange Stangen" the 12 is no fraction, so the amount stops after the 3.
TEST(Amount, LeadingAmountOfAnIngredientLine) {
  struct Case {
    const char* line;
    std::size_t length;
    const char* amount;
  } cases[] = {
      {"1 1/2 Tassen Mehl", 5, "1 1/2"}, {"2-3 Eier", 3, "2-3"},      {"½ TL Salz", 1, "½"},
      {"200g Butter", 3, "200"},         {"1 - 2 Zehen", 5, "1 - 2"}, {"0,5 l Milch", 3, "0,5"},
      {"3 12 cm lange Stangen", 1, "3"},
  };
  for (const auto& c : cases) {
    std::size_t length = 0;
    const auto amount = ParseLeadingAmount(Cp(c.line), length);
    ASSERT_TRUE(amount) << c.line;
    EXPECT_EQ(length, c.length) << c.line;
    EXPECT_EQ(FormatAmount(*amount), Cp(c.amount));
  }
  std::size_t length = 0;
  EXPECT_FALSE(ParseLeadingAmount("Salz und Pfeffer", length));
}

TEST(Amount, SumsKeepTheFirstStyle) {
  // A single amount is added to both ends of a range: 2-3 and 1 give 3-4. The first amount decides
  // between comma and fraction, but ½ and ¼ come out as 3/4 with a slash.
  struct Case {
    const char *a, *b, *sum;
  } cases[] = {
      {"200", "300", "500"}, {"1/2", "1 1/2", "2"}, {"1/4", "1/2", "3/4"}, {"0,5", "0,25", "0,75"},
      {"2-3", "1", "3-4"},   {"½", "¼", "3/4"},     {"1 ½", "1", "2 ½"},   {"1/3", "1/3", "2/3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatAmount(AddAmounts(*ParseAmount(Cp(c.a)), *ParseAmount(Cp(c.b)))), Cp(c.sum)) << c.a << " + " << c.b;
}

TEST(Amount, PositiveNumberForPortionsAndFactors) {
  EXPECT_DOUBLE_EQ(*PositiveNumber("4"), 4);
  EXPECT_DOUBLE_EQ(*PositiveNumber(" 1,5"), 1.5);
  EXPECT_DOUBLE_EQ(*PositiveNumber("1 1/2"), 1.5);
  // "4-6" is refused although ParseAmount takes ranges, because a portion count or factor has to
  // be one number; zero is refused as well.
  for (const char* text : {"", "0", "4-6", "ca. 4", "viele"}) EXPECT_FALSE(PositiveNumber(text)) << text;
}

// Amounts from real recipes, scaled by 0,5, 1,5, 2 and 3 as a cook writes them.
TEST(Amount, ScalesAsACookWrites) {
  // Results are rounded to what can be measured. 125 g times 1,5 is 187.5 and becomes 190, while
  // half of it, 62.5, becomes 63. 7 g halved stays 3 1/2. 1/8 l times 1,5 is 0.1875 and goes up to
  // 1/4, and 0,75 l halved is 0.375 and keeps two decimals as 0,38.
  struct Case {
    const char* amount;
    // The unit can switch scaling off: with Pr, Ms, pn and x the amount stays the same at every
    // factor in the table.
    const char* unit;
    const char* half;
    const char* oneAndHalf;
    const char* twice;
    const char* thrice;
  } cases[] = {
      // German recipes
      {"250", "g", "125", "375", "500", "750"},
      {"125", "g", "63", "190", "250", "375"},
      {"400", "g", "200", "600", "800", "1200"},
      {"750", "ml", "375", "1130", "1500", "2250"},
      {"30", "g", "15", "45", "60", "90"},
      {"7", "g", "3 1/2", "11", "14", "21"},
      {"1/2", "l", "1/4", "3/4", "1", "1 1/2"},
      {"1 1/2", "kg", "3/4", "2 1/4", "3", "4 1/2"},
      {"2/3", "Ta", "1/3", "1", "1 1/3", "2"},
      {"1/8", "l", "1/8", "1/4", "1/4", "3/8"},
      {"1,5", "EL", "0,75", "2,25", "3", "4,5"},
      {"0,75", "l", "0,38", "1,13", "1,5", "2,25"},
      {"2-3", "EL", "1-1 1/2", "3-4 1/2", "4-6", "6-9"},
      {"3", "", "1 1/2", "4 1/2", "6", "9"},
      {"1", "Bd", "1/2", "1 1/2", "2", "3"},
      {"½", "TL", "¼", "3/4", "1", "1 ½"},
      {"1 ½", "Ta", "3/4", "2 ¼", "3", "4 ½"},
      {"1", "Pr", "1", "1", "1", "1"},
      {"1", "Ms", "1", "1", "1", "1"},
      {"etwas", "", "etwas", "etwas", "etwas", "etwas"},
      {"n. B.", "", "n. B.", "n. B.", "n. B.", "n. B."},
      {"", "", "", "", "", ""},
      // Meal-Master recipes
      {"1", "c", "1/2", "1 1/2", "2", "3"},
      {"1/4", "ts", "1/8", "3/8", "1/2", "3/4"},
      {"1 1/2", "lb", "3/4", "2 1/4", "3", "4 1/2"},
      {"0.5", "c", "0.25", "0.75", "1", "1.5"},
      {"2.5", "oz", "1.25", "3.75", "5", "7.5"},
      {"1", "pn", "1", "1", "1", "1"},
      {"2", "x", "2", "2", "2", "2"},
  };
  for (const auto& c : cases) {
    const std::string amount = Cp(c.amount);
    // Each call starts from the original text, so the rounding of one factor does not carry into
    // the next.
    EXPECT_EQ(ScaleAmount(amount, c.unit, 0.5), Cp(c.half)) << c.amount << " " << c.unit;
    EXPECT_EQ(ScaleAmount(amount, c.unit, 1.5), Cp(c.oneAndHalf)) << c.amount << " " << c.unit;
    EXPECT_EQ(ScaleAmount(amount, c.unit, 2), Cp(c.twice)) << c.amount << " " << c.unit;
    EXPECT_EQ(ScaleAmount(amount, c.unit, 3), Cp(c.thrice)) << c.amount << " " << c.unit;
  }
}

TEST(Amount, FactorOneKeepsTheTextAsTyped) {
  // Even the leading spaces survive, which parsing and formatting would drop.
  EXPECT_EQ(ScaleAmount("  0,750", "l ", 1), "  0,750");
  EXPECT_EQ(ScaleAmount("2", "g", 1.0 / 3), "2/3");  // small amounts keep their fractions
  // The product is 1/32, so the smallest fraction, 1/8, is kept instead.
  EXPECT_EQ(ScaleAmount("1/8", "TL", 0.25), "1/8");  // never scaled down to nothing
}

}  // namespace
}  // namespace tellario
