/*
 * Checks the conversion between umlauts and their two-letter spellings with a table of texts and
 * options.
 */
#include "interchange/umlauts.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace tellario {
namespace {

TEST(ConvertUmlauts, TwoLetterSpellingsAndBack) {
  struct Case {
    std::string text;
    UmlautOptions options;
    std::string converted;
  };
  const UmlautOptions to{true, false}, from{false, true}, both{true, true}, none{};
  // Not every ue is an umlaut: quer and aue stay, while both in Queue change. ß has no two-letter
  // spelling here. With both options set, Kaese comes out as Kaese.
  const std::vector<Case> cases = {
      {"Sauerkraut", to, "Sauerkraut"},
      {"Maerz", to, "März"_cp},
      {"Aepfel Oel Ueber", to, "Äpfel Öl Über"_cp},
      {"Queue", to, "Qüü"_cp},
      {"quer", to, "quer"},
      {"aue", to, "aue"},
      {"Käse"_cp, from, "Kaese"},
      {"Straße"_cp, from, "Straße"_cp},
      {"ÄÖÜ"_cp, from, "AeOeUe"},
      {"Kaese"_cp, both, "Kaese"},
      {"Käse"_cp, none, "Käse"_cp},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertUmlauts(c.text, c.options), c.converted) << c.text;
}

}  // namespace
}  // namespace tellario
