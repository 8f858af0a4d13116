#include "interchange/web_export.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "base/textutil.h"
#include "catalogs/unit_table.h"
#include "platform/cp437.h"
#include "platform/text_encoding.h"
#include "platform/version.h"
#include "store/recipe_base.h"

namespace tellario {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kPageHead = R"(<!DOCTYPE html>
<html lang="de">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="generator" content="Tellario v)";  // the version follows
constexpr std::string_view kPageHeadRest = R"(">
<title>Rezepte</title>
<style>
body { font-family: sans-serif; line-height: 1.4; max-width: 48em; margin: 0 auto; padding: 1em; }
article { border-bottom: 1px solid #999; margin-bottom: 2em; padding-bottom: 1em; }
table { border-collapse: collapse; }
th, td { padding: 0.15em 0.6em; text-align: left; vertical-align: top; }
td.menge { text-align: right; white-space: nowrap; }
th.gruppe { padding-top: 0.8em; }
</style>
</head>
<body>
)";
constexpr std::string_view kPageEnd = "</body>\n</html>\n";

// Text as HTML element content or attribute value.
void AppendHtml(std::string_view text, std::string& out) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t special = std::min(text.find_first_of("&<>\"'", at), text.size());
    out.append(text, at, special - at);
    if (special == text.size()) break;
    switch (text[special]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += "&#39;";
    }
    at = special + 1;
  }
}

void AppendElement(std::string_view open, std::string_view text, std::string_view close, std::string& out) {
  out += open;
  AppendHtml(text, out);
  out += close;
}

// The JSON as the content of a script element: "<" only stands inside
// strings and is written as its escape, so no "</script>" or "<!--" in a
// recipe's text can end the element early.
void AppendScriptJson(const Json& data, std::string& out) {
  const std::string text = data.dump(-1, ' ', false, Json::error_handler_t::replace);
  out += "<script type=\"application/ld+json\">\n";
  std::size_t at = 0;
  for (std::size_t less; (less = text.find('<', at)) != std::string::npos; at = less + 1) {
    out.append(text, at, less - at);
    out += "\\u003c";
  }
  out.append(text, at);
  out += "\n</script>\n";
}

// A slot's column where the block's lines are known; a heading counts as the first.
int ColumnOf(const IngredientSlot& slot) { return slot.Column == 2 && !slot.IsHeading() ? 2 : 1; }

// The line of the block each slot stands on: a slot starts a new line unless
// it is the second entry beside a first one.
std::vector<int> LinesOf(const std::vector<IngredientSlot>& slots) {
  std::vector<int> lines(slots.size());
  int line = 0;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const bool beside = i > 0 && ColumnOf(slots[i]) == 2 && ColumnOf(slots[i - 1]) == 1 && !slots[i - 1].IsHeading();
    if (!beside) ++line;
    lines[i] = line;
  }
  return lines;
}

// True when the text begins with a capital letter (a noun of its own).
bool BeginsWithCapital(std::string_view text) {
  const char c = text.front();
  return (c >= 'A' && c <= 'Z') || std::string_view("ÄÖÜ"_cp).find(c) != std::string_view::npos;
}

// True when the name cannot end there: a comma, a hyphen, an open bracket.
bool EndsOpen(std::string_view name) {
  return std::string_view(",-/&+(").find(name.back()) != std::string_view::npos ||
         std::count(name.begin(), name.end(), '(') > std::count(name.begin(), name.end(), ')');
}

// True when next goes on with the name above it: a name alone whose first
// word would not have fitted behind that name in the field, and which reads
// on from it (it begins with no capital, or the name above ends open). A
// name alone that could be an ingredient of its own ("Puderzucker" below
// "Zucker für den Kakao") stays one.
bool Continues(std::string_view name, const IngredientSlot& next) {
  if (next.IsHeading() || !TrimmedView(next.Amount).empty() || !TrimmedView(next.Unit).empty()) return false;
  const std::string_view more = TrimmedView(next.Name);
  if (name.empty() || more.empty()) return false;
  return name.size() + 1 + std::min(more.find(' '), more.size()) > kIngredientNameWidth &&
         (!BeginsWithCapital(more) || EndsOpen(name));
}

// The text of an ingredient for a reader of recipe data: its parts joined by blanks.
std::string IngredientText(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts) {
    if (part.empty()) continue;
    if (!text.empty()) text += ' ';
    text += part;
  }
  return text;
}

}  // namespace

std::vector<WebIngredient> WebIngredients(const std::vector<IngredientSlot>& given) {
  // Slots without columns (the editor's) are laid out as the block lays them out.
  const bool laidOut = std::any_of(given.begin(), given.end(), [](const IngredientSlot& s) { return s.Column != 0; });
  const std::vector<IngredientSlot> paired =
      laidOut ? std::vector<IngredientSlot>() : ParseIngredientBlock(BuildIngredientBlock(given));
  const std::vector<IngredientSlot>& slots = laidOut ? given : paired;
  const std::vector<int> lines = LinesOf(slots);
  std::vector<bool> taken(slots.size());
  std::vector<WebIngredient> items;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (taken[i]) continue;
    const IngredientSlot& slot = slots[i];
    if (slot.IsHeading()) {
      items.push_back({true, "", "", Trim(std::string_view(slot.Name).substr(1))});
      continue;
    }
    WebIngredient item{false, Trim(slot.Amount), Trim(slot.Unit), Trim(slot.Name)};
    // The continuations stand on the lines below, in the same column.
    std::size_t last = i;
    for (std::size_t j = i + 1; j < slots.size() && lines[j] <= lines[last] + 1; ++j) {
      if (lines[j] != lines[last] + 1 || ColumnOf(slots[j]) != ColumnOf(slot)) continue;
      if (!Continues(TrimmedView(slots[last].Name), slots[j])) break;
      item.Name += ' ';
      item.Name += TrimmedView(slots[j].Name);
      taken[j] = true;
      last = j;
    }
    items.push_back(std::move(item));
  }
  return items;
}

std::vector<WebStep> WebSteps(const std::vector<std::string>& preparation) {
  std::vector<WebStep> steps;
  bool open = false;  // the last step takes the next line
  for (const std::string& line : preparation) {
    const std::string_view text = TrimmedView(line);
    if (text.empty()) {
      open = false;
    } else if (open) {
      steps.back().Text += ' ';
      steps.back().Text += text;
    } else {
      // A line ending in a colon at a paragraph's start stands alone; the lines after it make the next step.
      const bool heading = text.back() == ':';
      steps.push_back({heading, std::string(text)});
      open = !heading;
    }
  }
  // Forwards, so that of two heading lines in a row the first is a step.
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (steps[i].Heading && (i + 1 == steps.size() || steps[i + 1].Heading)) steps[i].Heading = false;
  return steps;
}

WebPageWriter::WebPageWriter(std::string_view unitTable, UnitTableKind kind, UmlautOptions umlauts)
    : umlauts_(umlauts) {
  for (const UnitEntry& unit : UnitEntries(unitTable)) {
    const std::string written = WrittenUnitName(unit.Description);
    const std::string& code = unit.Abbreviation;
    if (written.empty() || (UnitCode(written, kind) != code && UnitCode(code, kind) == code)) continue;
    unitNames_.emplace(code, EncodeOutsideText(written, TextEncoding::Utf8));
  }
}

std::string WebPageWriter::Utf8(std::string_view cp437) const {
  std::string text = umlauts_.ToUmlauts || umlauts_.FromUmlauts ? ConvertUmlauts(cp437, umlauts_) : std::string(cp437);
  // Control bytes have no place in a page.
  std::replace_if(text.begin(), text.end(), IsControlByte, ' ');
  return EncodeOutsideText(text, TextEncoding::Utf8);
}

std::string WebPageWriter::UnitName(std::string_view unit) const {
  const auto found = unitNames_.find(unit);
  return found != unitNames_.end() ? found->second : Utf8(unit);
}

void WebPageWriter::Begin(std::string& out) const {
  out += kPageHead;
  out += kVersion;
  out += kPageHeadRest;
}

void WebPageWriter::End(std::string& out) const { out += kPageEnd; }

void WebPageWriter::Append(const Recipe& recipe, std::string& out) const {
  const std::string title = Utf8(TrimmedView(recipe.Title, TrimSides::kRight));
  Json data = {{"@context", "https://schema.org"}, {"@type", "Recipe"}, {"name", title}};
  out += "<article class=\"rezept\">\n";
  AppendElement("<h2>", title, "</h2>\n", out);

  const std::string yield = Utf8(Trim(Trim(recipe.Portions) + " " + Trim(recipe.PortionKind)));
  if (!yield.empty()) {
    data["recipeYield"] = yield;
    AppendElement("<p class=\"portionen\">Portionen: ", yield, "</p>\n", out);
  }

  std::vector<std::string> categories;
  for (const std::string& name : recipe.Categories)
    if (!TrimmedView(name).empty()) categories.push_back(Utf8(TrimmedView(name)));
  if (!categories.empty()) {
    std::string shown;
    for (const std::string& name : categories) shown += (shown.empty() ? "" : ", ") + name;
    AppendElement("<p class=\"kategorien\">Kategorien: ", shown, "</p>\n", out);
    data["recipeCategory"] = categories.size() == 1 ? Json(categories.front()) : Json(categories);
  }

  const std::vector<WebIngredient> ingredients = WebIngredients(recipe.Ingredients);
  if (!ingredients.empty()) {
    Json texts = Json::array();
    out += "<h3>Zutaten</h3>\n<table class=\"zutaten\">\n<tr><th>Menge</th><th>Einheit</th><th>Zutat</th></tr>\n";
    for (const WebIngredient& item : ingredients) {
      const std::string name = Utf8(item.Name);
      if (item.Heading && name.empty()) continue;
      if (item.Heading) {
        // A heading keeps its colon among the ingredient texts, where readers take it for one.
        texts.push_back(name.ends_with(':') ? name : name + ":");
        AppendElement("<tr><th class=\"gruppe\" colspan=\"3\">", name, "</th></tr>\n", out);
        continue;
      }
      const std::string amount = Utf8(item.Amount), unit = Utf8(item.Unit);
      const std::string written = item.Unit.empty() ? std::string() : UnitName(item.Unit);
      texts.push_back(IngredientText({amount, written, name}));
      AppendElement("<tr><td class=\"menge\">", amount, "</td><td>", out);
      if (written != unit) AppendElement("<abbr title=\"", written, "\">", out);
      AppendHtml(unit, out);
      if (written != unit) out += "</abbr>";
      AppendElement("</td><td>", name, "</td></tr>\n", out);
    }
    out += "</table>\n";
    data["recipeIngredient"] = std::move(texts);
  }

  const std::vector<WebStep> steps = WebSteps(recipe.Preparation);
  if (!steps.empty()) {
    Json instructions = Json::array();
    Json* into = &instructions;  // the open section's steps, or the top level
    out += "<h3>Zubereitung</h3>\n";
    for (const WebStep& step : steps) {
      const std::string text = Utf8(step.Text);
      if (step.Heading) {
        instructions.push_back({{"@type", "HowToSection"}, {"name", text}, {"itemListElement", Json::array()}});
        into = &instructions.back()["itemListElement"];
        AppendElement("<h4>", text, "</h4>\n", out);
      } else {
        into->push_back({{"@type", "HowToStep"}, {"text", text}});
        AppendElement("<p>", text, "</p>\n", out);
      }
    }
    data["recipeInstructions"] = std::move(instructions);
  }
  AppendScriptJson(data, out);
  out += "</article>\n";
}

}  // namespace tellario
