// An ingredient written as free text ("1 1/2 EL Zucker", "200g flour",
// "etwas Salz") split into the amount, unit and name of an entry.
#pragma once
#include <string>
#include <string_view>

#include "catalogs/unit_words.h"

namespace tellario {

struct IngredientParts {
  std::string Amount;  // as written: "1 1/2", "2-3", "ca. 200", "etwas"
  std::string Unit;    // a code of the unit table, or empty
  std::string Name;
  bool operator==(const IngredientParts&) const = default;
};

// The length of the amount at the start of the (code page 437) text: numbers
// as German and English pages write them ("1", "1,5", "1.5", "1 1/2", "½",
// "1 ½", "2-3", "2 - 3"); 0 when the text does not start with one.
std::size_t AmountLength(std::string_view text);

// Splits one line of code page 437 text into amount, unit (its code in the
// table) and name; what is no unit stays in the name.
IngredientParts SplitIngredientLine(std::string_view text, UnitTableKind table);

}  // namespace tellario
