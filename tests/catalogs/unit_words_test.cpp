/*
 * Checks how a unit word as written in a recipe is mapped onto the code of the MealMaster table or
 * of the German one. Words are converted to code page 437 before the lookup, and an unknown word
 * yields a null pointer from FindUnit.
 */
#include "catalogs/unit_words.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace tellario {
namespace {

TEST(UnitWords, WordsMapOntoEitherTablesCode) {
  struct Case {
    const char* word;  // UTF-8
    const char* mealMaster;
    const char* german;
  };
  // Case matters where it separates units: T is tb but t is ts, and Ds and ds differ as well.
  // Elsewhere it is ignored, as for GRAMM. A unit that one table lacks keeps the same code in both
  // columns, such as Pf or lb.
  const Case cases[] = {
      {"tbsp.", "tb", "EL"},   {"Tbsp", "tb", "EL"},     {"TB", "tb", "EL"},       {"T", "tb", "EL"},
      {"t", "ts", "TL"},       {"ts", "ts", "TL"},       {"tsp.", "ts", "TL"},     {"c.", "c", "Ta"},
      {"cups", "c", "Ta"},     {"Eßlöffel", "tb", "EL"}, {"Essl.", "tb", "EL"},    {"EL", "tb", "EL"},
      {"Prise/n", "pn", "Pr"}, {"Zehe(n)", "Ze", "Ze"},  {"Päckchen", "pk", "Pk"}, {"Stück", "ea", "St"},
      {"lb.", "lb", "lb"},     {"oz", "oz", "oz"},       {"Pfund", "Pf", "Pf"},    {"Ds", "cn", "Ds"},
      {"ds", "ds", "Sp"},      {"fl", "fl", "fl"},       {"Fl", "Fl", "Fl"},       {"GRAMM", "g", "g"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const std::string word = Utf8ToCp437(c.word);
    EXPECT_EQ(UnitCode(word, UnitTableKind::kMealMaster), c.mealMaster);
    EXPECT_EQ(UnitCode(word, UnitTableKind::kGerman), c.german);
  }
}

TEST(UnitWords, UnknownWordsAndCaseCollisionsFindNothing) {
  // DS could be either Ds or ds, so it finds nothing, and a word that merely begins with a known
  // one does not match.
  for (const char* word : {"", ".", "Kugel", "granulated", "DS", "tablespoonful"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(FindUnit(word), nullptr);
  }
}

}  // namespace
}  // namespace tellario
