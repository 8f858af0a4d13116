/*
 * Checks how stored block lines become a recipe page and a printout, using no console and no
 * database. Entry and Pair build lines in the stored form, BuildPageLines frames them with the two
 * rules, and FormatPageLine turns one stored line into the text shown. RecipePrintout works on the
 * same PageLines and adds the head. Expected texts are spelled out column by column, so they fail
 * as soon as a field width changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/textutil.h"
#include "recipes/recipe_page.h"
#include "store/recipe_base.h"
#include "tests/support/testkit.h"
#include "ui/page_scroll.h"

namespace tellario {
namespace {

using testing::Cp;

// An ingredient entry as the block stores it: amount padded to 7, 0x1E, unit
// padded to 2, 0x1F, name.
std::string Entry(const std::string& amount, const std::string& unit, const std::string& name) {
  // The amount may have at most 7 characters and the unit at most 2: a longer one makes the
  // unsigned subtraction wrap, and std::string throws. The head before the name takes 7 + 1 + 2 +
  // 1 = 11 bytes.
  return amount + std::string(7 - amount.size(), ' ') + AmountSeparator + unit + std::string(2 - unit.size(), ' ') +
         UnitSeparator + name;
}

// Two entries in the two-half form ReadRecipeLines gives.
std::string Pair(const std::string& first, const std::string& second) {
  // A half is 38 bytes, 11 for the head and 27 for the longest name that fits; a longer entry
  // would wrap the subtraction. With the blank between them the second half starts at byte 39,
  // counted from 0.
  auto pad = [](std::string s) { return s + std::string(38 - s.size(), ' '); };
  return pad(first) + " " + pad(second);
}

const std::string kRule =
    Cp("───────────────────────────────────") + " Zutaten " + Cp("────────────────────────────────");
const std::string kPreparationRule =
    Cp("─────────────────────────────────") + " Zubereitung " + Cp("──────────────────────────────");

TEST(RecipePageLines, FrameTheBlocksWithTheTwoRules) {
  const PageLines page =
      BuildPageLines({Pair(Entry("250", "g", "Mehl"), Entry("2", "", "Eier")), ""}, {"Alles verruehren."});
  ASSERT_EQ(page.Lines.size(), 5u);
  EXPECT_EQ(page.Lines[0], kRule);
  EXPECT_EQ(kRule.size(), 76u);
  EXPECT_EQ(page.Lines[3], kPreparationRule);
  EXPECT_EQ(kPreparationRule.size(), 76u);
  // The block's extra LineEnd gives the empty line before the second rule.
  EXPECT_EQ(page.Lines[2], "");
  // 3 counts the rule, the pair and the empty line; taken as an index it is already the second
  // rule.
  EXPECT_EQ(page.LastIngredientLine, 3u);
  EXPECT_EQ(page.Lines[4], "Alles verruehren.");
}

TEST(RecipePageLines, HoldTheLargestRecipe) {
  std::vector<std::string> ingredients, preparation;
  for (int i = 0; i < 25; ++i)
    ingredients.push_back(Pair(Entry(std::to_string(i), "g", "Zutat" + std::to_string(2 * i)),
                               Entry("1", "EL", "Zutat" + std::to_string(2 * i + 1))));
  ingredients.push_back("");
  for (int i = 0; i < 150; ++i) preparation.push_back("Zeile " + std::to_string(i + 1));
  const PageLines page = BuildPageLines(ingredients, preparation);
  ASSERT_EQ(page.Lines.size(), 1u + 26u + 1u + 150u);
  EXPECT_EQ(page.Lines.back(), "Zeile 150");
  EXPECT_NE(FormatPageLine(page.Lines[25], kScreenRightHalf).find("Zutat49"), std::string::npos);
  EXPECT_EQ(ScrolledTop(key::kEnd, 0, static_cast<long long>(page.Lines.size()), kPageRows), 178 - 18);
  EXPECT_EQ(ScrolledTop(key::kEnd, 0, 18, kPageRows), 0);
}

TEST(RecipePageFormat, LaysOutAmountUnitAndName) {
  const std::string line =
      FormatPageLine(Pair(Entry("250", "g", "Mehl"), Entry("1/2", "TL", "Salz")), kScreenRightHalf);
  // 7 + 1 + 2 + 1 + 4 + 23 = 38. The blank between the stored halves is dropped here, giving 76 in
  // all, while an empty right half keeps it and gives 77.
  const std::string left = "    250 g  Mehl" + std::string(23, ' ');
  const std::string right = "    1/2 TL Salz" + std::string(23, ' ');
  EXPECT_EQ(line, left + right);
  // A lone entry: the empty right half stays as it was.
  EXPECT_EQ(FormatPageLine(Pair(Entry("3", "", "Eier"), ""), kScreenRightHalf),
            "      3    Eier" + std::string(23, ' ') + std::string(39, ' '));
}

TEST(RecipePageFormat, AFullFirstNameAndASevenCharacterSecondAmountKeepAGap) {
  const std::string name27 = "Mehl Type 405, gut gesiebt";
  const std::string line =
      FormatPageLine(Pair(Entry("500", "g", name27 + "t"), Entry("1 1/2-2", "EL", "Zucker")), kScreenRightHalf);
  // With the t the name has 27 characters and fills the left half, and 1 1/2-2 fills the 7 amount
  // columns, so neither side brings a blank of its own.
  EXPECT_NE(line.find(name27 + "t 1 1/2-2 EL Zucker"), std::string::npos) << line;
}

TEST(RecipePageFormat, ScaledAmountsLongerThanTheFieldShowInFull) {
  const std::string line = Pair(Entry("1/2-3/4", "EL", "Zucker"), Entry("250", "g", "Mehl"));
  // Three times 1/2-3/4 is 1 1/2-2 1/4, 11 characters for 7 columns. The left half then takes 39
  // columns instead of 38; the right one still fits and keeps its layout.
  EXPECT_EQ(FormatPageLine(line, kScreenRightHalf, 3),
            PadRight("1 1/2-2 1/4 EL Zucker", 39) + "    750 g  Mehl" + std::string(23, ' '));
  EXPECT_EQ(FormatPageLine(line, kScreenRightHalf, 1), FormatPageLine(line, kScreenRightHalf));
}

TEST(RecipePageFormat, HeadingsShowAsPlainText) {
  EXPECT_EQ(FormatPageLine(std::string(1, HeadingMark) + "Teig", kScreenRightHalf), "Teig");
  EXPECT_EQ(FormatPageLine("Ofen auf 200 Grad", kPrintRightHalf), "Ofen auf 200 Grad");
}

TEST(RecipePagePrintout, HeaderRulesEntriesAndPreparationByteForByte) {
  const std::string name27 = "Weizenmehl Type 405 gesiebt";
  ASSERT_EQ(name27.size(), 27u);
  const PageLines page = BuildPageLines(
      {std::string(1, HeadingMark) + "Teig", Pair(Entry("250", "g", name27), Entry("125", "ml", "Milch")), ""},
      {"Mehl und Milch verr" + Cp("ü") + "hren."});
  const std::string crlf = "\r\n";
  const std::string expected = "Rezept erstellt mit Tellario Version 1.4" + crlf + std::string(76, '-') + crlf + crlf +
                               "    Titel: Pfannkuchen" + crlf + "Kategorie: Eierspeisen Schnell" + crlf + crlf +
                               kRule + crlf + "Teig" + crlf + "    250 g  " + name27 + "    125 ml Milch" +
                               std::string(22, ' ') + crlf + crlf + kPreparationRule + crlf + "Mehl und Milch verr" +
                               Cp("ü") + "hren." + crlf;
  EXPECT_EQ(RecipePrintout("Pfannkuchen", "Eierspeisen Schnell", page), expected);
}

TEST(RecipePagePrintout, CutsTheRightHalfOneShorterThanTheScreen) {
  const std::string name27 = "Weizenmehl Type 405 gesiebt";
  const std::string line = Pair(Entry("1", "kg", "Zucker"), Entry("250", "g", name27));
  EXPECT_EQ(FormatPageLine(line, kScreenRightHalf),
            "      1 kg Zucker" + std::string(21, ' ') + "    250 g  " + name27);
  EXPECT_EQ(FormatPageLine(line, kPrintRightHalf), "      1 kg Zucker" + std::string(21, ' ') + "    250 g  " + name27);
  // A name running past the half is cut at 38 in print, 39 on screen.
  const std::string longer = std::string(38, ' ') + " " + Entry("1", "g", name27 + "XY");
  // The entry has 11 + 29 = 40 characters, more than either limit.
  EXPECT_EQ(FormatPageLine(longer, kScreenRightHalf).size(), 38u + 39u);
  EXPECT_EQ(FormatPageLine(longer, kPrintRightHalf).size(), 38u + 38u);
}

}  // namespace
}  // namespace tellario
