// Generated recipes for the benchmarks and the tests that need many: random
// titles, categories, ingredients with headings and preparation lines, the
// same for the same seed.
#pragma once
#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "store/recipe_base.h"

namespace tellario {

namespace generated {
inline const std::vector<std::string> kWords = {
    "Apfel",    "Birnen", "Kartoffel", "Zwiebel",   "Kraut",   "Linsen",   "Bohnen",  "Erbsen", "Nudel",  "Reis",
    "Hähnchen", "Rind",   "Schwein",   "Lamm",      "Fisch",   "Lachs",    "Käse",    "Quark",  "Sahne",  "Pilz",
    "Kuchen",   "Torte",  "Suppe",     "Eintopf",   "Auflauf", "Salat",    "Braten",  "Gratin", "Pfanne", "Soße",
    "Strudel",  "Knödel", "Spätzle",   "Plätzchen", "Brot",    "Brötchen", "Gulasch", "Ragout", "Creme",  "Mus"};
inline const std::vector<std::string> kCategories = {"Backen",   "Suppen",  "Fleisch", "Fisch",
                                                     "Gemüse",   "Dessert", "Salate",  "Vegetarisch",
                                                     "Getränke", "Festtag", "Schnell", ""};
inline const std::vector<std::string> kUnits = {"g", "kg", "l", "ml", "EL", "TL", "St", "Pr", ""};

// The words are UTF-8 here; the files hold code page 437.
inline std::string Cp(const std::string& utf8) { return Utf8ToCp437(utf8); }
}  // namespace generated

class RecipeGenerator {
 public:
  explicit RecipeGenerator(unsigned seed) : random_(seed) {}
  Recipe Next() {
    using namespace generated;
    Recipe r;
    r.Title = Cp(Pick(kWords) + "-" + Pick(kWords) + " nach Art " + std::to_string(Number(1, 999)));
    for (int c = 0; c < 1 + Number(0, 3); ++c) r.Categories.push_back(Cp(Pick(kCategories)));
    r.Portions = std::to_string(Number(1, 12));
    r.PortionKind = Number(0, 3) == 0 ? "Stück" : "Personen";
    r.PortionKind = Cp(r.PortionKind);
    const int slots = Number(3, 24);
    for (int i = 0; i < slots; ++i) {
      if (Number(0, 9) == 0) {
        r.Ingredients.push_back({"", "", std::string(1, HeadingMark) + Cp("Für den " + Pick(kWords))});
      } else {
        r.Ingredients.push_back({std::to_string(Number(1, 500)), Pick(kUnits), Cp(Pick(kWords))});
      }
    }
    const int lines = Number(2, 20);
    for (int i = 0; i < lines; ++i)
      r.Preparation.push_back(Cp("Den " + Pick(kWords) + " mit dem " + Pick(kWords) + " " +
                                 std::to_string(Number(2, 60)) + " Minuten garen und abschmecken."));
    return r;
  }

 private:
  int Number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  const std::string& Pick(const std::vector<std::string>& from) {
    return from[static_cast<std::size_t>(Number(0, static_cast<int>(from.size()) - 1))];
  }
  std::mt19937 random_;
};

}  // namespace tellario
