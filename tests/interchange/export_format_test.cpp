/*
 * Pins the text that AppendExportRecipe writes for a single recipe in the exchange, ASCII and
 * Meal-Master formats. The tests build a Recipe from Entry and Heading slots, export it, often by
 * way of Export, and compare the whole output or search it for a piece. Layout is counted in
 * bytes, which works because the _cp literals hold one CP437 byte per umlaut. Apfelkuchen and the
 * line constants are shared by several tests, so a change to that recipe must be carried into the
 * constants and the expected listings.
 */
#include "interchange/export_format.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "tests/interchange/recipe_values.h"

namespace tellario {
namespace {

using testing::AppendExportRecipe;

// Every element gets its own CRLF, so a closing "" in a list stands for an empty last line, not
// for the end of the text.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string Hyphens(std::size_t n) { return std::string(n, '-'); }

// Column 1 or 2 places the entry on the left or right of a line; 0 leaves the pairing to the order
// of the slots.
IngredientSlot Entry(std::string amount, std::string unit, std::string name, int column) {
  return {std::move(amount), std::move(unit), std::move(name), column};
}

// A heading is an ordinary slot with empty amount and unit whose name begins with HeadingMark.
IngredientSlot Heading(std::string text) { return {"", "", HeadingMark + text, 1}; }

// A small recipe as ReadRecipe gives it: a pair, a heading, a lone entry.
Recipe Apfelkuchen() {
  Recipe r;
  r.Title = "Apfelkuchen";
  r.Categories = {"Backen", "Kuchen"};
  r.Portions = "12";
  r.PortionKind = "Stück"_cp;
  // Columns 1 and 2 put Mehl and Eier on one line. The heading's colon matters too: the ASCII
  // listing keeps it, the hyphen line of the other two formats drops it.
  r.Ingredients = {Entry("500", "g", "Mehl", 1), Entry("3", "", "Eier", 2), Heading("Für den Teig:"_cp),
                   Entry("1", "Pr", "Salz", 1)};
  r.Preparation = {"Mehl und Eier verrühren."_cp, "", "Backen."};
  return r;
}

// Exported as a block the editor wrote, which ends in an empty line.
std::string Export(const Recipe& r, ExportFormat format, UmlautOptions umlauts = {}) {
  std::string out;
  // Only umlaut options are passed, so the Meal-Master spelling stays off. The returned count of
  // units without a code is dropped; a test that needs either calls AppendExportRecipe itself.
  AppendExportRecipe(r, format, umlauts, IngredientsEnd::kEmptyLine, out);
  return out;
}

// The left entry takes 15 characters, and 21 spaces fill it up to 36, so the second entry starts
// at column 37.
const std::string kPairLine = "    500 g  Mehl" + std::string(21, ' ') + "      3    Eier";
const std::string kSaltLine = "      1 Pr Salz";
// "Für den Teig" has 12 characters: 31 hyphens before (its middle near column 38), 32 after, 75 in all.
const std::string kHeadingLine = Hyphens(31) + "Für den Teig"_cp.str() + Hyphens(32);

TEST(ExportFormat, ExchangeFormatByteForByte) {
  // 31 + 12 + 32 = 75 holds only while the ü is a single byte; a UTF-8 literal would give 76.
  EXPECT_EQ(kHeadingLine.size(), 75u);
  EXPECT_EQ(Export(Apfelkuchen(), ExportFormat::kExchange), Lines({"ZZZZZ Rezepte von \"Tellario\" v1.4",
                                                                   "",
                                                                   "       Titel: Apfelkuchen",
                                                                   "  Kategorien: Backen, Kuchen",
                                                                   "     Portion: 12 Stück"_cp,
                                                                   "",
                                                                   "ZUTATEN " + Hyphens(68),
                                                                   "",
                                                                   kPairLine,
                                                                   "",
                                                                   kHeadingLine,
                                                                   kSaltLine,
                                                                   "",
                                                                   "",
                                                                   "ZUBEREITUNG " + Hyphens(64),
                                                                   "Mehl und Eier verrühren."_cp,
                                                                   "",
                                                                   "Backen.",
                                                                   "",
                                                                   "ZZZZZ",
                                                                   ""}));
}

TEST(ExportFormat, AsciiListingByteForByte) {
  // The listing has no line for the portions, separates categories by a space instead of a comma,
  // and shows the heading as plain text without hyphens.
  EXPECT_EQ(Export(Apfelkuchen(), ExportFormat::kAscii),
            Lines({Hyphens(77), "     Titel: Apfelkuchen", " Kategorie: Backen Kuchen", "", kPairLine, "",
                   "Für den Teig:"_cp, kSaltLine, "", "Mehl und Eier verrühren."_cp, "", "Backen."}));
}

TEST(ExportFormat, MealMasterByteForByte) {
  // The second entry at column 42, where the Meal-Master format has it.
  const std::string pairLine = "    500 g  Mehl" + std::string(26, ' ') + "      3    Eier";
  // The units g and Pr come out as stored, because the spelling option is off. The heading line is
  // the same 75 characters as in the exchange format, although the second entry sits five columns
  // further right.
  EXPECT_EQ(Export(Apfelkuchen(), ExportFormat::kMealMaster),
            Lines({"---------- Von Tellario v1.4 exportiert ins Meal-Master Format", "", "      Title: Apfelkuchen",
                   " Categories: Backen, Kuchen", "      Yield: 12 Stück"_cp, "", pairLine, "", kHeadingLine, kSaltLine,
                   "", "Mehl und Eier verrühren."_cp, "", "Backen.", "-----", ""}));
}

// An imported block ends with its last line: no empty line of its own before the preparation.
TEST(ExportFormat, ABlockWithoutAClosingEmptyLineGetsNone) {
  // Each expected piece runs from the last ingredient line into what follows. The exchange format
  // still shows one empty line there, its own, where a block closed by an empty line gives two.
  const struct {
    ExportFormat format;
    std::string expected;
  } cases[] = {
      {ExportFormat::kExchange, kSaltLine + "\r\n\r\nZUBEREITUNG " + Hyphens(64) + "\r\nMehl"},
      {ExportFormat::kAscii, kSaltLine + "\r\nMehl"},
      {ExportFormat::kMealMaster, kSaltLine + "\r\nMehl"},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendExportRecipe(Apfelkuchen(), c.format, {}, IngredientsEnd::kLastLine, out);
    EXPECT_NE(out.find(c.expected), std::string::npos) << out;
  }
}

TEST(ExportFormat, MealMasterSpellingWritesMealMasterCodesAndAmounts) {
  Recipe r;
  r.Title = "Codes";
  // 1,5 becomes 1 1/2, the CP437 half sign \xAB becomes 1/2 and 0,25 becomes 1/4, while 1,2 is
  // written as the decimal 1.2. In the range 1-1,5 only the upper end changes, and 1-1 1/2 exactly
  // fills the seven amount columns.
  r.Ingredients = {Entry("1,5", "EL", "Öl"_cp, 1), Entry("\xAB", "TL", "Salz", 2), Entry("2\xAB", "St", "Eier", 1),
                   Entry("0,25", "l", "Milch", 2), Entry("1,2", "Pf", "Mehl", 1),  Entry("1-1,5", "Ze", "Knoblauch", 2),
                   Entry("3", "", "Äpfel"_cp, 1)};
  long uncoded = 0;
  std::string out;
  uncoded = AppendExportRecipe(r, ExportFormat::kMealMaster, {{}, true}, IngredientsEnd::kEmptyLine, out);
  // Padding the left entry to 41 bytes starts the right one at column 42. The resize would cut a
  // longer left entry, so this suits short names only.
  const auto pair = [](std::string left, std::string_view right) {
    left.resize(41, ' ');
    return left + std::string(right);
  };
  EXPECT_NE(out.find("\r\n\r\n" + pair("  1 1/2 tb Öl"_cp, "    1/2 ts Salz") + "\r\n" +
                     pair("  2 1/2 ea Eier", "    1/4 l  Milch") + "\r\n" +
                     pair("    1.2 Pf Mehl", "1-1 1/2 Ze Knoblauch") + "\r\n      3    Äpfel\r\n"_cp.str()),
            std::string::npos)
      << out;
  // The entry with an empty unit does not count as uncoded.
  EXPECT_EQ(uncoded, 2);  // Pf and Ze have no Meal-Master code
  // Without the box, and in the other formats, the codes and amounts stay as stored.
  EXPECT_NE(Export(r, ExportFormat::kMealMaster).find("    1,5 EL Öl"_cp), std::string::npos);
  // AppendExportRecipe adds to the string it is given, so without this the search below would also
  // run over the earlier Meal-Master text.
  out.clear();
  EXPECT_EQ(AppendExportRecipe(r, ExportFormat::kExchange, {{}, true}, IngredientsEnd::kEmptyLine, out), 0);
  EXPECT_NE(out.find("    1,5 EL Öl"_cp), std::string::npos);
  // A heading with nothing below it is left out, one with entries stays.
  r.Ingredients = {Heading("Leer"), Heading("Teig"), Entry("1", "", "Ei", 1), Heading("Auch leer")};
  out.clear();
  AppendExportRecipe(r, ExportFormat::kMealMaster, {{}, true}, IngredientsEnd::kEmptyLine, out);
  EXPECT_EQ(out.find("Leer"), std::string::npos) << out;
  EXPECT_NE(out.find("Teig"), std::string::npos) << out;
}

TEST(ExportFormat, EntryLayout) {
  // Amount right-aligned in columns 1-7, unit from column 9, name from column 12.
  EXPECT_EQ(FormatIngredientEntry(Entry("500", "g", "Mehl", 0), {}), "    500 g  Mehl");
  // An amount of seven characters and a unit of two fill their columns, leaving just the single
  // spaces between the fields.
  EXPECT_EQ(FormatIngredientEntry(Entry("1234567", "EL", "Öl"_cp, 0), {}), "1234567 EL Öl"_cp);
  EXPECT_EQ(FormatIngredientEntry(Entry("", "", "Salz", 0), {}), "           Salz");
  // The first umlaut option turns Ae into Ä; the second, used in the converter test below, goes
  // the other way.
  EXPECT_EQ(FormatIngredientEntry(Entry("2", "", "Aepfel", 0), {true, false}), "      2    Äpfel"_cp);
}

// With 11 columns before it, a name of 27 characters ends at column 38, past the start of the
// second entry. Milch therefore moves to a line of its own, indented by 36 spaces, and Zimt, also
// in column 2, gets the next one.
TEST(ExportFormat, LongFirstNameKeepsItsLineAndTheSecondEntryStaysAtColumn37) {
  Recipe r;
  r.Title = "Lang";
  const std::string name27 = "Zucker extrafein gemahlen a";
  ASSERT_EQ(name27.size(), 27u);
  r.Ingredients = {Entry("1", "", name27, 1), Entry("250", "ml", "Milch", 2), Entry("", "", "Zimt", 2)};
  const std::string out = Export(r, ExportFormat::kAscii);
  EXPECT_NE(out.find("\r\n      1    " + name27 + "\r\n" + std::string(36, ' ') + "    250 ml Milch\r\n" +
                     std::string(36, ' ') + "           Zimt\r\n"),
            std::string::npos)
      << out;
}

TEST(ExportFormat, SlotsWithoutColumnsArePairedAsTheEditorPairsThem) {
  Recipe r;
  r.Title = "Paare";
  // Column 0 means no stored column. A stays alone because the heading interrupts the pairing, B
  // and C then share a line, and D is left over.
  r.Ingredients = {Entry("1", "", "A", 0), Heading("H"), Entry("2", "", "B", 0), Entry("3", "", "C", 0),
                   Entry("4", "", "D", 0)};
  const std::string out = Export(r, ExportFormat::kAscii);
  EXPECT_NE(
      out.find("\r\n      1    A\r\n\r\nH\r\n      2    B" + std::string(24, ' ') + "      3    C\r\n      4    D\r\n"),
      std::string::npos)
      << out;
}

TEST(ExportFormat, HeadsOfEmptyAndQuotedRecipes) {
  Recipe r;
  r.Title = "\"Omas\" Suppe";
  // Empty categories and portions keep their labels, including the space after the colon.
  const std::string head = Lines({"ZZZZZ Rezepte von \"Tellario\" v1.4", "", "       Titel: \"Omas\" Suppe",
                                  "  Kategorien: ", "     Portion: ", ""});
  EXPECT_EQ(Export(r, ExportFormat::kExchange).substr(0, head.size()), head);
  // A title quoted as a whole gets a second pair of quotes, while one that merely begins with a
  // quoted word, as above, is written unchanged.
  r.Title = "\"Apfelkuchen\"";
  EXPECT_NE(Export(r, ExportFormat::kExchange).find("Titel: \"\"Apfelkuchen\"\"\r\n"), std::string::npos);
  // No preparation: the end follows the heading line directly.
  EXPECT_NE(Export(r, ExportFormat::kExchange).find("\r\n\r\n\r\nZUBEREITUNG " + Hyphens(64) + "\r\n\r\nZZZZZ\r\n"),
            std::string::npos);
}

TEST(ExportFormat, ConverterReachesTitleCategoriesEntriesHeadingsAndPreparation) {
  Recipe r = Apfelkuchen();
  r.Title = "Käse-Spätzle"_cp;
  r.Categories = {"Gemüse"_cp};
  const std::string out = Export(r, ExportFormat::kExchange, {false, true});
  // One piece each from the title, the categories, the heading and the preparation.
  for (const char* part : {"Titel: Kaese-Spaetzle", "Kategorien: Gemuese", "Fuer den Teig", "verruehren"})
    EXPECT_NE(out.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace tellario
