#include "catalogs/unit_words.h"

#include <unordered_map>
#include <vector>

#include "base/config.h"
#include "base/textutil.h"
#include "platform/cp437.h"

namespace tellario {
namespace {

constexpr std::string_view kWordsText =
#include "unit_words.inc"
    ;

// The word without a trailing full stop or plural ending.
std::string_view Stem(std::string_view word) {
  word = TrimmedView(word);
  for (std::string_view ending : {".", "(n)", "/n", "(s)", "(e)", "(en)", "(N)", "/N", "(S)", "(E)", "(EN)"})
    if (word.size() > ending.size() && word.ends_with(ending)) word.remove_suffix(ending.size());
  return word;
}

struct UnitWords {
  std::vector<UnitCodes> units;
  std::unordered_map<std::string, std::size_t> exact;   // words told apart by case
  std::unordered_map<std::string, std::size_t> folded;  // upper-cased words

  UnitWords() {
    std::unordered_map<std::string, std::vector<std::pair<std::string, std::size_t>>> byKey;
    for (const std::string& line : SplitTextLines(Utf8ToCp437(kWordsText))) {
      std::vector<std::string> fields;
      AssignWords(line, fields);
      if (fields.size() < 3 || fields[0].starts_with('#')) continue;
      const auto code = [](const std::string& f) { return f == "-" ? std::string() : f; };
      units.push_back({code(fields[0]), code(fields[1])});
      for (std::size_t i = 2; i < fields.size(); ++i)
        byKey[UpCaseText(Stem(fields[i]))].emplace_back(std::string(Stem(fields[i])), units.size() - 1);
    }
    for (auto& [key, words] : byKey) {
      bool oneUnit = true;
      for (const auto& w : words) oneUnit = oneUnit && w.second == words.front().second;
      if (oneUnit) {
        folded.emplace(key, words.front().second);
      } else {
        for (const auto& w : words) exact.emplace(w.first, w.second);
      }
    }
  }
};

const UnitWords& Table() {
  static const UnitWords words;
  return words;
}

}  // namespace

UnitTableKind ActiveUnitTableKind() {
  return Config().MealMasterUnits == "X" ? UnitTableKind::kMealMaster : UnitTableKind::kGerman;
}

const UnitCodes* FindUnit(std::string_view word) {
  const UnitWords& words = Table();
  const std::string_view stem = Stem(word);
  if (stem.empty()) return nullptr;
  if (auto at = words.exact.find(std::string(stem)); at != words.exact.end()) return &words.units[at->second];
  if (auto at = words.folded.find(UpCaseText(stem)); at != words.folded.end()) return &words.units[at->second];
  return nullptr;
}

std::string UnitCode(std::string_view word, UnitTableKind table) {
  const UnitCodes* unit = FindUnit(word);
  if (!unit) return {};
  const std::string& own = table == UnitTableKind::kMealMaster ? unit->MealMaster : unit->German;
  return own.empty() ? (table == UnitTableKind::kMealMaster ? unit->German : unit->MealMaster) : own;
}

}  // namespace tellario
