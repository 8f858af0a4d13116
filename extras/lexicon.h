// The cooking lexicon: a search in the keywords ("Weiter suchen" goes on
// from the last match) and the index list of all entries.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/lexicon_file.h"

namespace tellario {

// ---- model ----

// The explanation as the entry window shows it: while more than limit
// characters remain (68 in the search, 70 in the index), the first 68 are
// cut off as a line, broken after its last blank.
std::vector<std::string> BreakExplanation(std::string_view explanation, std::size_t limit);

// One search through the lexicon: the keywords, or the first 20 characters
// of each line of TELLARIO.LIX when it is given, upper-cased and trimmed,
// are looked through for the search key, from after the last match on.
class LexiconSearch {
 public:
  LexiconSearch(const LexiconReader& lexicon, std::optional<std::vector<std::string>> indexLines,
                std::string_view searchText);
  // The number of the next matching entry; 0 when there is none further.
  long Next();

 private:
  const LexiconReader& lexicon_;
  std::optional<std::vector<std::string>> indexLines_;
  std::string key_;
  long last_ = 0;
};

// ---- dialog ----

// Main menu entry point (505, F8).
void ShowLexicon();

}  // namespace tellario
