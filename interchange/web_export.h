// The web page export: every recipe as a readable section of one UTF-8 HTML
// page and, in the same section, as schema.org Recipe data (JSON-LD), which
// browsers show and the web-based recipe managers read. No screen and no files.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "catalogs/unit_words.h"
#include "interchange/umlauts.h"
#include "store/recipe_base.h"

namespace tellario {

// One entry of the ingredient list as the page gives it (code page 437): a
// heading, or an ingredient whose name holds the continuations below it.
struct WebIngredient {
  bool Heading = false;
  std::string Amount, Unit, Name;
  bool operator==(const WebIngredient&) const = default;
};
// The recipe's ingredients in block order. A name-only entry continues the
// name of the entry above it in its column when its first word would not
// have fitted behind that name in the field (that is how a long name is
// spread over entries) and it reads on from that name: it begins with no
// capital, or the name above ends with a comma, a hyphen or an open bracket.
std::vector<WebIngredient> WebIngredients(const std::vector<IngredientSlot>& slots);

// A step of the preparation as the page gives it (code page 437): the lines
// of a paragraph (a run of lines between empty lines) joined by blanks, or a
// heading. A line ending in a colon at the start of a paragraph heads the
// steps after it, up to the next heading, when a step follows it; the lines
// below it in its paragraph make the first of them.
struct WebStep {
  bool Heading = false;
  std::string Text;
  bool operator==(const WebStep&) const = default;
};
std::vector<WebStep> WebSteps(const std::vector<std::string>& preparation);

class WebPageWriter {
 public:
  // unitTable: the bytes of the unit table (of that kind) whose descriptions
  // write the units out. A unit whose written name an import would take for
  // another unit, while its abbreviation reads back as itself, stays abbreviated.
  WebPageWriter(std::string_view unitTable, UnitTableKind kind, UmlautOptions umlauts);

  // The page up to its first recipe.
  void Begin(std::string& out) const;
  // One recipe's section with its JSON-LD.
  void Append(const Recipe& recipe, std::string& out) const;
  // The page's end.
  void End(std::string& out) const;

 private:
  // Code page 437 text (converted by the umlaut options) as UTF-8.
  std::string Utf8(std::string_view cp437) const;
  // The unit's written-out name (UTF-8); the abbreviation where the table has none.
  std::string UnitName(std::string_view unit) const;

  std::map<std::string, std::string, std::less<>> unitNames_;  // abbreviation -> written-out name, UTF-8
  UmlautOptions umlauts_;
};

}  // namespace tellario
