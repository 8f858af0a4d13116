/*
 * Checks which format GuessImportFormat names from the beginning of a text, and how many lines it
 * looks at before giving up.
 */
#include "interchange/import_format.h"

#include <gtest/gtest.h>

#include <string>

namespace tellario {
namespace {

// Lines that name nothing are passed over, as with "Aus der Sammlung". Upper and lower case,
// leading spaces before a tag and a UTF-8 byte order mark make no difference, and a REZKONV header
// counts as Meal-Master.
TEST(GuessImportFormat, FirstLineThatNamesAFormat) {
  const struct {
    std::string head;
    GuessedFormat format;
  } cases[] = {
      {"ZZZZZ Rezepte von \"Tellario\" v1.4\r\n\r\n       Titel: Suppe\r\n", GuessedFormat::kExchange},
      {"Rezepte von \"tellario\"\n", GuessedFormat::kExchange},
      {"MMMMM----- Recipe via Meal-Master (tm) v8.02\n\n      Title: Brot\n", GuessedFormat::kMealMaster},
      {"Aus der Sammlung\n\n---------- Recipe via Meal-Master (tm) v8.05\n", GuessedFormat::kMealMaster},
      {"=====  REZKONV-Rezept - RezkonvSuite v1.4\n\n   Titel: Kuchen\n", GuessedFormat::kMealMaster},
      {"\xEF\xBB\xBFMMMMM----- Recipe via Meal-Master\n", GuessedFormat::kMealMaster},
      {"*****************************\n*** \"Apple Pie\" ***\n", GuessedFormat::kCompuChef},
      {"<!DOCTYPE html>\n<html lang=\"de\">\n", GuessedFormat::kWebPage},
      {"  <HTML>\n<head>\n", GuessedFormat::kWebPage},
      // A frame line alone names no program; plain text names nothing.
      {"-----\nTitle: Brot\n", GuessedFormat::kUnknown},
      {"Einkaufsliste\nMehl\n", GuessedFormat::kUnknown},
      {"", GuessedFormat::kUnknown},
  };
  for (const auto& c : cases) EXPECT_EQ(GuessImportFormat(c.head), c.format) << c.head;
}

TEST(GuessImportFormat, LooksOnlyAtTheFirstLines) {
  std::string text;
  // With kGuessLines lines in front, the header is one line too late to be seen.
  for (int n = 0; n < kGuessLines; ++n) text += "Vorwort\r\n";
  EXPECT_EQ(GuessImportFormat(text + "MMMMM----- Recipe via Meal-Master\r\n"), GuessedFormat::kUnknown);
  // "Vorwort" and its CRLF are 9 bytes, so this removes exactly one line and the header becomes
  // the last line still looked at.
  text.resize(text.size() - 9);
  EXPECT_EQ(GuessImportFormat(text + "MMMMM----- Recipe via Meal-Master\r\n"), GuessedFormat::kMealMaster);
}

}  // namespace
}  // namespace tellario
