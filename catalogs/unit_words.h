// The unit words that imports recognise ("tbsp", "Eßlöffel", "T", "EL") and
// the code each stands for in the two shipped unit tables. The words are
// data (data/src/catalogs/unit_words.txt, built into the program).
#pragma once
#include <string>
#include <string_view>

namespace tellario {

enum class UnitTableKind { kGerman, kMealMaster };

// The unit table the configuration makes active (MM.MAS or TL.MAS).
UnitTableKind ActiveUnitTableKind();

// The codes of one unit; empty where a table has no code for it.
struct UnitCodes {
  std::string MealMaster;
  std::string German;
};

// The unit a word names, or nullptr. Case, a trailing full stop and a plural
// ending ("(n)", "/n", "(s)", "(e)", "(en)") are ignored, except that words
// differing only by case (T and t) are told apart.
const UnitCodes* FindUnit(std::string_view word);

// The code of the word's unit in the table; the other table's code when this
// one has none; empty when the word names no known unit.
std::string UnitCode(std::string_view word, UnitTableKind table);

}  // namespace tellario
