// Every help topic id the program shows, in one table. Code names its topic
// with a literal that must stand in this table (a HelpId that is not there
// does not compile), and a test checks that every id of the table is a topic
// of the shipped help file. A new topic: its id here, its text in data/src/help.
// The N... ids are the screens without a help text of their own.
#pragma once
#include <cstddef>
#include <string_view>

namespace tellario {

inline constexpr std::string_view kHelpIds[] = {
    "ALLELOEMNU", "BACKIT",      "BACKUP",     "BESTAND",        "BESTANDINFO", "DASHANDBUCH", "DATEIAUSWAHL",
    "DATEIFUNK",  "DBMOVE",      "DBWECHSELN", "DBWECHSELNAUSW", "DEMARKIEREN", "DOS",         "DUPE",
    "EDREZEPT",   "EDREZEPTMNU", "EKLISTEMNU", "EKLSTED",        "EKLSTZEIG",   "ENDE",        "EXPMNU",
    "EXPOPT",     "HANDBUCH",    "HAUPT",      "IMPBERICHT",     "IMPMNU",      "IMPOPT",      "INDEX",
    "INDEXMNU",   "KATAENDERN",  "KATBEAR",    "KATBEARB",       "KATBEARBMNU", "LEXERG",      "LEXHPT",
    "LEXIKON",    "LEXIND",      "LEXSUCH",    "MARKEXPMNU",     "MARKLOE",     "MASBEARB",    "MASBEARBMNU",
    "NNNN",       "NNNNN",       "NNNNNN",     "NNNNNNN",        "NNNNNNNN",    "NNNNNNNNNN",  "NNNNNNNNNNNN",
    "PASTETE",    "PROGBED",     "RESTAURAT",  "RESTIT",         "REZANZ",      "REZANZMARK",  "REZEPT",
    "REZEPTZOOM", "REZLIST",     "REZSORT",    "REZSU",          "SUCHEN",      "SYSCFG",      "SYSCFGMNU",
    "SYSINFO",    "TEXTEDIT",    "TIPS",       "TITELAEND",      "UEBER",       "WASKOCHEN",   "ZEIGASCII",
};

constexpr bool IsHelpId(std::string_view id) {
  for (const std::string_view known : kHelpIds)
    if (known == id) return true;
  return false;
}

// A help topic id.
class HelpId {
 public:
  constexpr HelpId() = default;  // no topic: F1 shows that there is no help
  // A literal id; one that is missing in kHelpIds stops the compiler here.
  template <std::size_t N>
  consteval HelpId(const char (&id)[N]) : id_(id, N - 1) {
    if (!IsHelpId(id_)) throw "help id missing in kHelpIds (ui/help_ids.h)";
  }
  // An id known only at run time: a menu item's, or a test's own help file's.
  static constexpr HelpId FromText(std::string_view id) { return HelpId(id, 0); }
  constexpr std::string_view Text() const { return id_; }

 private:
  constexpr HelpId(std::string_view id, int) : id_(id) {}
  std::string_view id_;
};

}  // namespace tellario
