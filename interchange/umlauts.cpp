#include "interchange/umlauts.h"

#include "platform/cp437.h"

namespace tellario {
namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
}

struct Spelling {
  std::string twoLetters;
  std::string umlaut;
};
const Spelling kSpellings[] = {{"ae", "ä"_cp}, {"Ae", "Ä"_cp}, {"oe", "ö"_cp},
                               {"Oe", "Ö"_cp}, {"ue", "ü"_cp}, {"Ue", "Ü"_cp}};
// Words where "ue" follows a vowel or q and is no umlaut (Sauerkraut, Steuer, Quelle).
const Spelling kRepairs[] = {{"aue", "aü"_cp}, {"äue"_cp, "äü"_cp}, {"que", "qü"_cp}};

}  // namespace

std::string ConvertUmlauts(std::string_view text, UmlautOptions options) {
  std::string out(text);
  if (options.ToUmlauts) {
    for (const Spelling& s : kSpellings) ReplaceAll(out, s.twoLetters, s.umlaut);
    for (const Spelling& r : kRepairs) ReplaceAll(out, r.umlaut, r.twoLetters);
  }
  if (options.FromUmlauts) {
    for (const Spelling& s : kSpellings) ReplaceAll(out, s.umlaut, s.twoLetters);
  }
  return out;
}

}  // namespace tellario
