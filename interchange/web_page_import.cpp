#include "interchange/web_page_import.h"

#include <gumbo.h>

#include <algorithm>
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "base/textutil.h"
#include "interchange/import_text.h"
#include "interchange/ingredient_line.h"
#include "platform/cp437.h"
#include "platform/text_encoding.h"
#include "store/recipe_base.h"

namespace tellario {
namespace {

using nlohmann::json;

// How deep the reader looks into JSON and into items inside items: real
// pages need a handful of levels; deeper input is not followed.
constexpr int kMaxDepth = 24;
constexpr int kMaxCategories = 5;
constexpr std::size_t kCategoryNameWidth = 20;

// ---- Text of the page ------------------------------------------------------

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Elements whose start and end break the text into lines.
bool BreaksText(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_BR:
    case GUMBO_TAG_P:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_FOOTER: return true;
    default: return false;
  }
}

bool HidesText(GumboTag tag) {
  return tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_TEMPLATE || tag == GUMBO_TAG_NOSCRIPT;
}

// The UTF-8 text tidied: blanks of every kind collapsed to one, invisible
// marks (soft hyphen, zero-width characters, byte order mark) removed, a
// blank put between a number and a fraction sign ("1½" as "1 ½"). With
// breaks, line ends are kept (one between two lines of text), else they are blanks.
std::string Tidy(std::string_view text, bool breaks) {
  std::string out;
  out.reserve(text.size());
  const auto blank = [&] {
    if (!out.empty() && out.back() != ' ' && out.back() != '\n') out.push_back(' ');
  };
  const auto lineEnd = [&] {
    if (!out.empty() && out.back() == ' ') out.pop_back();
    if (!out.empty() && out.back() != '\n') out.push_back('\n');
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const std::string_view at = text.substr(i);
    if (c == '\n' || c == '\r') {
      breaks ? lineEnd() : blank();
    } else if (c == ' ' || IsControlByte(c)) {  // tabs, NUL, escapes
      blank();
    } else if (at.starts_with("\xC2\xA0") || at.starts_with("\xE2\x80\x89") || at.starts_with("\xE2\x80\xAF") ||
               at.starts_with("\xE2\x80\x82") || at.starts_with("\xE2\x80\x83")) {
      blank();
      i += at[0] == '\xC2' ? 1 : 2;
    } else if (at.starts_with("\xC2\xAD")) {
      i += 1;
    } else if (at.starts_with("\xE2\x80\x8B") || at.starts_with("\xE2\x80\x8C") || at.starts_with("\xE2\x80\x8D") ||
               at.starts_with("\xE2\x81\xA0") || at.starts_with("\xEF\xBB\xBF")) {
      i += 2;
    } else {
      const bool fraction = (at.starts_with("\xC2") && at.size() > 1 && at[1] >= '\xBC' && at[1] <= '\xBE') ||
                            (at.starts_with("\xE2\x85") && at.size() > 2 && at[2] >= '\x90' && at[2] <= '\x9E');
      if (fraction && !out.empty() && IsDigit(out.back())) out.push_back(' ');
      out.push_back(c);
    }
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
  return out;
}

// Appends the text below the node, with line ends where block elements
// start and end. A loop, not a recursion: a page may nest deeply.
void AppendNodeText(const GumboNode* node, std::string& out) {
  std::vector<std::pair<const GumboNode*, unsigned>> stack{{node, 0}};
  while (!stack.empty()) {
    auto& [n, next] = stack.back();
    if (n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_WHITESPACE || n->type == GUMBO_NODE_CDATA) {
      out += n->v.text.text;
      stack.pop_back();
      continue;
    }
    if (n->type != GUMBO_NODE_ELEMENT && n->type != GUMBO_NODE_DOCUMENT) {
      stack.pop_back();
      continue;
    }
    const GumboVector& children = n->type == GUMBO_NODE_ELEMENT ? n->v.element.children : n->v.document.children;
    const bool element = n->type == GUMBO_NODE_ELEMENT;
    if (element && HidesText(n->v.element.tag)) {
      stack.pop_back();
      continue;
    }
    if (next == 0 && element && BreaksText(n->v.element.tag)) out.push_back('\n');
    if (next < children.length) {
      const auto* child = static_cast<const GumboNode*>(children.data[next++]);
      stack.emplace_back(child, 0);
      continue;
    }
    if (element && BreaksText(n->v.element.tag)) out.push_back('\n');
    stack.pop_back();
  }
}

struct GumboDeleter {
  void operator()(GumboOutput* out) const { gumbo_destroy_output(&kGumboDefaultOptions, out); }
};
using ParsedHtml = std::unique_ptr<GumboOutput, GumboDeleter>;

ParsedHtml ParseHtml(std::string_view html) {
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;  // the parse errors are of no use here
  return ParsedHtml(gumbo_parse_with_options(&options, html.data(), html.size()));
}

// The text of a value that may hold markup and entities ("<p>Mix &amp; stir</p>").
std::string HtmlText(std::string_view text, bool breaks) {
  if (text.find_first_of("<&") == std::string_view::npos) return Tidy(text, breaks);
  const ParsedHtml parsed = ParseHtml(text);
  std::string out;
  AppendNodeText(parsed->root, out);
  return Tidy(out, breaks);
}

const char* Attribute(const GumboNode* node, const char* name) {
  const GumboAttribute* a = gumbo_get_attribute(&node->v.element.attributes, name);
  return a == nullptr ? nullptr : a->value;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return UpCaseAscii(static_cast<unsigned char>(x)) == UpCaseAscii(static_cast<unsigned char>(y));
         });
}

// ---- Microdata as JSON-LD --------------------------------------------------

// The value of an itemprop element that is no item of its own.
json PropertyValue(const GumboNode* node) {
  const GumboTag tag = node->v.element.tag;
  const char* value = Attribute(node, "content");
  if (value == nullptr && (tag == GUMBO_TAG_A || tag == GUMBO_TAG_LINK || tag == GUMBO_TAG_AREA))
    value = Attribute(node, "href");
  if (value == nullptr && (tag == GUMBO_TAG_IMG || tag == GUMBO_TAG_SOURCE || tag == GUMBO_TAG_IFRAME))
    value = Attribute(node, "src");
  if (value == nullptr && tag == GUMBO_TAG_TIME) value = Attribute(node, "datetime");
  if (value == nullptr && (tag == GUMBO_TAG_DATA || tag == GUMBO_TAG_METER)) value = Attribute(node, "value");
  if (value != nullptr) return value;
  std::string text;
  AppendNodeText(node, text);
  return Tidy(text, true);
}

void AddProperty(json& item, const std::string& name, json value) {
  const auto it = item.find(name);
  if (it == item.end()) {
    item[name] = std::move(value);
  } else {
    if (!it->is_array()) *it = json::array({std::move(*it)});
    it->push_back(std::move(value));
  }
}

// The item of an itemscope element as JSON-LD would write it: "@type" and
// every property below it that belongs to no inner item.
json MicrodataItem(const GumboNode* scope, int depth) {
  json item = json::object();
  if (const char* type = Attribute(scope, "itemtype")) item["@type"] = type;
  std::vector<const GumboNode*> todo;
  const auto pushChildren = [&](const GumboNode* n) {
    const GumboVector& children = n->v.element.children;
    for (unsigned i = children.length; i > 0; --i) todo.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
  };
  pushChildren(scope);
  while (!todo.empty()) {
    const GumboNode* n = todo.back();
    todo.pop_back();
    if (n->type != GUMBO_NODE_ELEMENT) continue;
    const bool inner = Attribute(n, "itemscope") != nullptr;
    if (const char* props = Attribute(n, "itemprop")) {
      json value = inner ? (depth < kMaxDepth ? MicrodataItem(n, depth + 1) : json()) : PropertyValue(n);
      for (const std::string& name : Words(props)) AddProperty(item, name, value);
    }
    if (!inner) pushChildren(n);
  }
  return item;
}

// ---- What the page holds ---------------------------------------------------

struct ScriptBlock {
  std::string Text;
  long Line;
};

struct MicrodataRecipe {
  json Item;
  long Line;
};

struct PageParts {
  std::vector<ScriptBlock> JsonLd;
  std::vector<MicrodataRecipe> Microdata;
  std::string Canonical;  // the canonical link or og:url
  std::string Title;      // og:title or the title element
};

bool IsRecipeType(std::string_view type) {
  return type == "Recipe" || type.ends_with("/Recipe") || type.ends_with(":Recipe");
}

bool NamesRecipe(const json& type) {
  if (type.is_string()) return IsRecipeType(type.get_ref<const std::string&>());
  if (type.is_array())
    return std::any_of(type.begin(), type.end(),
                       [](const json& t) { return t.is_string() && IsRecipeType(t.get_ref<const std::string&>()); });
  return false;
}

void NoteElement(const GumboNode* n, PageParts& page) {
  const GumboElement& e = n->v.element;
  if (e.tag == GUMBO_TAG_SCRIPT) {
    const char* type = Attribute(n, "type");
    if (type == nullptr || !EqualNoCase(TrimmedView(std::string_view(type).substr(0, std::string_view(type).find(';'))),
                                        "application/ld+json"))
      return;
    std::string text;
    for (unsigned i = 0; i < e.children.length; ++i) {
      const auto* child = static_cast<const GumboNode*>(e.children.data[i]);
      if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE) text += child->v.text.text;
    }
    page.JsonLd.push_back({std::move(text), static_cast<long>(e.start_pos.line)});
  } else if (e.tag == GUMBO_TAG_LINK) {
    const char* rel = Attribute(n, "rel");
    const char* href = Attribute(n, "href");
    if (rel != nullptr && href != nullptr && EqualNoCase(rel, "canonical")) page.Canonical = href;
  } else if (e.tag == GUMBO_TAG_META) {
    const char* property = Attribute(n, "property");
    const char* content = Attribute(n, "content");
    if (property == nullptr || content == nullptr) return;
    if (std::string_view(property) == "og:url" && page.Canonical.empty()) page.Canonical = content;
    if (std::string_view(property) == "og:title") page.Title = content;
  } else if (e.tag == GUMBO_TAG_TITLE && page.Title.empty()) {
    AppendNodeText(n, page.Title);
  }
}

PageParts FindPageParts(const GumboNode* root) {
  PageParts page;
  std::vector<const GumboNode*> todo{root};
  while (!todo.empty()) {
    const GumboNode* n = todo.back();
    todo.pop_back();
    const GumboVector* children = nullptr;
    if (n->type == GUMBO_NODE_DOCUMENT) children = &n->v.document.children;
    if (n->type == GUMBO_NODE_ELEMENT) {
      NoteElement(n, page);
      if (Attribute(n, "itemscope") != nullptr) {
        const char* type = Attribute(n, "itemtype");
        if (type != nullptr)
          for (const std::string& t : Words(type))
            if (IsRecipeType(t)) {
              page.Microdata.push_back({MicrodataItem(n, 0), static_cast<long>(n->v.element.start_pos.line)});
              break;
            }
      }
      children = &n->v.element.children;
    }
    if (children == nullptr) continue;
    for (unsigned i = children->length; i > 0; --i)
      todo.push_back(static_cast<const GumboNode*>(children->data[i - 1]));
  }
  return page;
}

// JSON as pages write it: raw line ends and tabs inside strings (which JSON
// forbids) become escapes.
std::string EscapeControlsInStrings(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString && static_cast<unsigned char>(c) < 0x20) {
      out += c == '\n' ? "\\n" : " ";
      escaped = false;
      continue;
    }
    out.push_back(c);
    if (escaped) {
      escaped = false;
    } else if (c == '\\') {
      escaped = inString;
    } else if (c == '"') {
      inString = !inString;
    }
  }
  return out;
}

json ParseJson(std::string_view text) {
  json value = json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded()) value = json::parse(EscapeControlsInStrings(text), nullptr, false);
  return value;
}

// Every Recipe object in the value: the value itself, in a list, in a @graph
// or in any other item (a WebPage's mainEntity).
void CollectRecipes(const json& value, int depth, std::vector<const json*>& found) {
  if (depth > kMaxDepth) return;
  if (value.is_array()) {
    for (const json& v : value) CollectRecipes(v, depth + 1, found);
  } else if (value.is_object()) {
    if (const auto type = value.find("@type"); type != value.end() && NamesRecipe(*type)) {
      found.push_back(&value);
      return;
    }
    for (const auto& [key, v] : value.items())
      if (v.is_structured()) CollectRecipes(v, depth + 1, found);
  }
}

// ---- One recipe onto the record --------------------------------------------

const json* Field(const json& item, std::string_view name) {
  const auto it = item.find(name);
  return it == item.end() || it->is_null() ? nullptr : &*it;
}

std::string NumberText(const json& v) {
  if (v.is_number_integer()) return v.dump();
  const double d = v.get<double>();
  if (d == static_cast<double>(static_cast<long long>(d)) && d > -1e15 && d < 1e15)
    return std::to_string(static_cast<long long>(d));
  return v.dump();
}

// The texts of a value: a text, a number, the "name", "text" or "@value" of
// an object, or all of these in a list.
void AppendTexts(const json& v, std::vector<std::string>& out, int depth = 0) {
  if (v.is_string()) {
    out.push_back(v.get<std::string>());
  } else if (v.is_number()) {
    out.push_back(NumberText(v));
  } else if (v.is_array() && depth < 2) {
    for (const json& e : v) AppendTexts(e, out, depth + 1);
  } else if (v.is_object()) {
    for (const char* key : {"name", "text", "@value"})
      if (const json* f = Field(v, key); f != nullptr && (f->is_string() || f->is_number())) {
        AppendTexts(*f, out, depth + 1);
        return;
      }
  }
}

std::vector<std::string> Texts(const json& item, std::string_view name) {
  std::vector<std::string> out;
  if (const json* f = Field(item, name)) AppendTexts(*f, out);
  return out;
}

std::string FirstText(const json& item, std::string_view name) {
  for (const std::string& t : Texts(item, name))
    if (std::string text = HtmlText(t, false); !text.empty()) return text;
  return {};
}

// English and German yield words and the kind the record gets.
struct KindName {
  std::string word, kind;
};
const KindName kKindNames[] = {
    {"SERVINGS", "Portionen"},  {"SERVING", "Portion"}, {"SERVES", "Portionen"}, {"PORTIONS", "Portionen"},
    {"PORTION", "Portion"},     {"PEOPLE", "Personen"}, {"PERSONS", "Personen"}, {"PERSON", "Person"},
    {"PIECES", "Stück"_cp},     {"PIECE", "Stück"_cp},  {"PCS", "Stück"_cp},     {"SLICES", "Scheiben"},
    {"COOKIES", "Kekse"},       {"LOAF", "Laib"},       {"LOAVES", "Laibe"},     {"CUPS", "Tassen"},
    {"PORTIONEN", "Portionen"},
};

std::string KindOf(std::string_view word) {
  const std::string key = UpCaseText(word);
  for (const KindName& k : kKindNames)
    if (k.word == key) return k.kind;
  return std::string(word);
}

bool IsLetterStart(char c) {
  const auto u = static_cast<unsigned char>(c);
  return ((u | 0x20) >= 'a' && (u | 0x20) <= 'z') || u >= 0x80;
}

std::string_view FirstWordRest(std::string_view text) {
  const std::size_t blank = text.find(' ');
  return blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
}

// The number of a yield text with the word after it ("4 Portionen", "Serves
// 4", "12 Stück", "2-3", "Für 4 Personen"); a range is kept as written.
struct YieldParts {
  std::string Number, Kind;
};
YieldParts ReadYield(std::string_view text) {
  YieldParts out;
  const std::size_t digit = std::find_if(text.begin(), text.end(), IsDigit) - text.begin();
  const std::string_view before = TrimmedView(text.substr(0, digit));
  if (digit == text.size()) {
    out.Kind = std::string(TrimmedView(text));
    return out;
  }
  std::size_t end = digit;
  while (end < text.size() && (IsDigit(text[end]) || text[end] == '-' ||
                               (text[end] == ' ' && end + 1 < text.size() &&
                                (text[end + 1] == '-' || (text[end - 1] == '-' && IsDigit(text[end + 1]))))))
    ++end;
  out.Number = std::string(text.substr(digit, end - digit));
  std::erase(out.Number, ' ');
  while (!out.Number.empty() && out.Number.back() == '-') out.Number.pop_back();
  std::string_view after = TrimmedView(text.substr(end));
  while (!after.empty() && (after.front() == '(' || after.front() == ',')) after = TrimmedView(after.substr(1));
  while (!after.empty() && !IsLetterStart(after.front())) after = TrimmedView(FirstWordRest(after));
  std::string_view word = after.substr(0, after.find_first_of(" ,;()"));
  if (!word.empty()) {
    out.Kind = KindOf(word);
  } else if (const std::size_t blank = before.rfind(' '); !before.empty()) {
    const std::string kind = KindOf(blank == std::string_view::npos ? before : before.substr(blank + 1));
    if (kind == "Portionen") out.Kind = kind;  // "Serves 4"
  }
  return out;
}

// ISO 8601 durations ("PT1H30M", "P0DT0H40M", "PT90M") written as "1 Std. 30 Min.";
// another text stands as it is; empty for none or zero.
std::string DurationText(std::string_view text) {
  long minutes = 0, number = 0;
  bool time = false, digits = false, iso = text.size() > 1 && (text[0] == 'P' || text[0] == 'p');
  for (std::size_t i = 1; iso && i < text.size(); ++i) {
    const char c = static_cast<char>(UpCaseAscii(static_cast<unsigned char>(text[i])));
    if (IsDigit(c)) {
      if (number < 100000000) number = number * 10 + (c - '0');
      digits = true;
      continue;
    }
    if (c == 'T' && !digits) {
      time = true;
      continue;
    }
    if (!digits) {
      iso = false;
      break;
    }
    if (c == 'D' && !time)
      minutes += number * 24 * 60;
    else if (c == 'W' && !time)
      minutes += number * 7 * 24 * 60;
    else if (c == 'H' && time)
      minutes += number * 60;
    else if (c == 'M' && time)
      minutes += number;
    else if (c == 'S' && time)
      minutes += number >= 30 ? 1 : 0;
    else if (c == '.') {  // "PT0.5H" and the like: not read
      iso = false;
      break;
    } else {
      iso = false;
      break;
    }
    number = 0;
    digits = false;
    if (minutes > 1000000) break;
  }
  if (!iso || digits) return std::string(TrimmedView(text));
  if (minutes == 0) return {};
  const long hours = minutes / 60, rest = minutes % 60;
  std::string out;
  if (hours > 0) out = std::to_string(hours) + " Std.";
  if (rest > 0) out += (out.empty() ? "" : " ") + std::to_string(rest) + " Min.";
  return out;
}

std::string AuthorName(const json& v, const json* graph, int depth = 0) {
  if (depth > 3) return {};
  if (v.is_string()) return HtmlText(v.get_ref<const std::string&>(), false);
  if (v.is_array()) {
    std::string names;
    for (const json& e : v)
      if (std::string name = AuthorName(e, graph, depth + 1); !name.empty())
        names += (names.empty() ? "" : ", ") + name;
    return names;
  }
  if (!v.is_object()) return {};
  if (const json* name = Field(v, "name"); name != nullptr && name->is_string())
    return HtmlText(name->get_ref<const std::string&>(), false);
  const json* id = Field(v, "@id");
  if (id == nullptr || !id->is_string() || graph == nullptr || !graph->is_array()) return {};
  for (const json& e : *graph)
    if (e.is_object() && e.contains("@id") && e["@id"] == *id && e.contains("name"))
      return AuthorName(e["name"], nullptr, depth + 1);
  return {};
}

struct Paragraph {
  std::string Text;
  bool Heading = false;
};

// The steps of recipeInstructions in every form: a text (a paragraph per
// line), a list, HowToStep, HowToSection (its name a heading), ItemList.
void AppendSteps(const json& v, int depth, std::vector<Paragraph>& out) {
  if (depth > kMaxDepth) return;
  if (v.is_string()) {
    const std::string text = HtmlText(v.get_ref<const std::string&>(), true);
    std::size_t from = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
      // Steps run together where the page dropped their breaks: "paper.Snap".
      const bool glued = i > 0 && i + 1 < text.size() && text[i] == '.' &&
                         ((text[i - 1] >= 'a' && text[i - 1] <= 'z') || text[i - 1] == ')') && text[i + 1] >= 'A' &&
                         text[i + 1] <= 'Z';
      if (i < text.size() && text[i] != '\n' && !glued) continue;
      const std::size_t end = glued ? i + 1 : i;
      if (end > from) out.push_back({text.substr(from, end - from)});
      from = end + (glued ? 0 : 1);
    }
  } else if (v.is_array()) {
    for (const json& e : v) AppendSteps(e, depth + 1, out);
  } else if (v.is_object()) {
    const json* type = Field(v, "@type");
    const bool section =
        type != nullptr && type->is_string() && type->get_ref<const std::string&>().ends_with("HowToSection");
    const json* items = Field(v, "itemListElement");
    if (section || (items != nullptr && Field(v, "text") == nullptr)) {
      if (section)
        if (const std::string name = FirstText(v, "name"); !name.empty()) out.push_back({name, true});
      if (items != nullptr) AppendSteps(*items, depth + 1, out);
      return;
    }
    for (const char* key : {"text", "name", "description"})
      if (const json* f = Field(v, key); f != nullptr && f->is_string()) {
        AppendSteps(*f, depth + 1, out);
        return;
      }
  }
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

class RecipeMapper {
 public:
  RecipeMapper(const json& item, const json* graph, const PageParts& page, const ImportTables& tables,
               UmlautOptions umlauts, long line, std::vector<ImportProblem>& problems)
      : item_(item),
        graph_(graph),
        page_(page),
        tables_(tables),
        line_(line),
        problems_(problems),
        fill_(recipe_, problems, umlauts, tables) {
    recipe_.Line = line;
  }

  // The recipe, or false when it lacks what a recipe needs (reported).
  bool Map() {
    std::string name = FirstText(item_, "name");
    if (name.empty()) name = FirstText(item_, "headline");
    if (name.empty()) name = Tidy(page_.Title, false);
    const std::string title = Cp(name);
    if (title.empty()) return Skip("Rezept ohne Titel übergangen"_cp.str());
    std::vector<std::string> ingredients = Texts(item_, "recipeIngredient");
    if (ingredients.empty()) ingredients = Texts(item_, "ingredients");
    std::vector<Paragraph> steps;
    if (const json* f = Field(item_, "recipeInstructions")) AppendSteps(*f, 0, steps);
    const bool anyIngredient = std::any_of(ingredients.begin(), ingredients.end(),
                                           [](const std::string& t) { return !HtmlText(t, false).empty(); });
    if (!anyIngredient) return Skip("Rezept ohne Zutaten übergangen: "_cp + Quoted(title));
    if (steps.empty()) return Skip("Rezept ohne Zubereitung übergangen: "_cp + Quoted(title));
    fill_.Title(title, line_);
    Yield();
    Categories();
    for (const std::string& text : ingredients) Ingredient(text);
    Preparation(steps);
    fill_.Finish();
    if (unmapped_ > 0)
      fill_.Problem(line_, std::to_string(unmapped_) + " Zeichen ohne Entsprechung in Codepage 437 ersetzt");
    return true;
  }

  ImportedRecipe& Recipe() { return recipe_; }

 private:
  // UTF-8 into code page 437; what it lacks is counted.
  std::string Cp(std::string_view utf8) {
    DecodedText decoded = DecodeOutsideText(utf8, TextEncoding::Utf8);
    unmapped_ += decoded.Unmapped + decoded.Invalid;
    return std::move(decoded.Text);
  }

  bool Skip(std::string text) {
    problems_.push_back({line_, std::move(text), true});
    return false;
  }

  void Yield() {
    std::vector<std::string> texts = Texts(item_, "recipeYield");
    if (texts.empty()) texts = Texts(item_, "yield");
    YieldParts yield;
    for (const std::string& t : texts) {
      const YieldParts parts = ReadYield(Cp(HtmlText(t, false)));
      if (yield.Number.empty()) yield.Number = parts.Number;
      if (yield.Kind.empty() && !parts.Number.empty()) yield.Kind = parts.Kind;
    }
    if (yield.Number.empty() && !texts.empty()) yield.Kind = ReadYield(Cp(HtmlText(texts.front(), false))).Kind;
    if (!yield.Number.empty() || !yield.Kind.empty()) fill_.Yield(Trim(yield.Number + " " + yield.Kind), line_);
  }

  // recipeCategory, then recipeCuisine, then keywords; the category table's
  // names first, at most five; keywords only fill up what is left.
  void Categories() {
    struct Candidate {
      std::string name;
      bool keyword;
      bool known;
    };
    std::vector<Candidate> candidates;
    for (const char* field : {"recipeCategory", "recipeCuisine", "keywords"}) {
      const bool keyword = std::string_view(field) == "keywords";
      for (const std::string& text : Texts(item_, field)) {
        const std::string all = Cp(HtmlText(text, false));
        std::size_t from = 0;
        while (from <= all.size()) {
          const std::size_t end = std::min(all.find_first_of(",;", from), all.size());
          std::string name = Trim(std::string_view(all).substr(from, end - from));
          from = end + 1;
          if (name.empty() || (keyword && name.size() > kCategoryNameWidth)) continue;
          const std::string key = UpCaseText(name);
          if (std::any_of(candidates.begin(), candidates.end(),
                          [&](const Candidate& c) { return UpCaseText(c.name) == key; }))
            continue;
          const bool known = !tables_.ForeignCategories.Find(name).empty() ||
                             std::any_of(tables_.KnownCategories.begin(), tables_.KnownCategories.end(),
                                         [&](const std::string& k) { return UpCaseText(k) == key; });
          candidates.push_back({std::move(name), keyword, known});
        }
      }
    }
    std::stable_partition(candidates.begin(), candidates.end(), [](const Candidate& c) { return c.known; });
    int taken = 0;
    for (const Candidate& c : candidates) {
      if (taken >= kMaxCategories && c.keyword) continue;
      fill_.Category(c.name, line_);
      ++taken;
    }
  }

  void Ingredient(const std::string& text) {
    const std::string line = Cp(HtmlText(text, false));
    if (line.empty()) return;
    const IngredientParts parts = SplitIngredientLine(line, tables_.Units);
    // A group heading among the ingredients ("Für den Teig:"), as pages and this program's export write it.
    if (parts.Amount.empty() && parts.Unit.empty() && parts.Name.size() > 1 && parts.Name.back() == ':')
      return fill_.Heading(std::string_view(parts.Name).substr(0, parts.Name.size() - 1));
    fill_.Ingredient(parts.Amount, parts.Unit, parts.Name, 1, line_);
  }

  void Wrapped(std::string_view text) {
    for (const std::string& part : WrapLine(text, kPreparationWidth)) fill_.Preparation(part, line_);
  }

  void Preparation(const std::vector<Paragraph>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (i > 0 && !steps[i - 1].Heading) fill_.Preparation("", line_);
      Wrapped(Cp(steps[i].Text));
    }
    std::string times;
    for (const auto& [field, label] :
         {std::pair{"prepTime", "Zubereitung "}, {"cookTime", "Garzeit "}, {"totalTime", "gesamt "}}) {
      const std::string text = DurationText(Cp(FirstText(item_, field)));
      if (!text.empty()) times += (times.empty() ? "" : ", ") + std::string(label) + text;
    }
    std::string url = FirstText(item_, "url");
    if (url.empty()) url = page_.Canonical;
    std::string author;
    if (const json* f = Field(item_, "author")) author = AuthorName(*f, graph_);
    if (!times.empty() || !url.empty() || !author.empty()) fill_.Preparation("", line_);
    if (!times.empty()) Wrapped(times);
    if (!url.empty() || !author.empty())
      Wrapped("Quelle: " + Cp(url) + (url.empty() || author.empty() ? "" : ", ") + Cp(author));
  }

  const json& item_;
  const json* graph_;
  const PageParts& page_;
  const ImportTables& tables_;
  long line_;
  std::vector<ImportProblem>& problems_;
  ImportedRecipe recipe_;
  RecipeFiller fill_;
  long unmapped_ = 0;
};

// The page's bytes as UTF-8: a page in a single-byte encoding is turned into it.
std::string PageUtf8(std::string_view bytes) {
  const bool ascii =
      std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii || RecogniseEncoding(bytes) == TextEncoding::Utf8) return std::string(bytes);
  return EncodeOutsideText(DecodeOutsideText(bytes).Text, TextEncoding::Utf8);
}

class PageReader {
 public:
  PageReader(const ImportTables& tables, UmlautOptions umlauts, const RecipeSink& deliver,
             std::vector<ImportProblem>& problems)
      : tables_(tables), umlauts_(umlauts), deliver_(deliver), problems_(problems) {}

  void Read(std::string_view bytes) {
    if (bytes.size() > kWebPageMaxBytes) {
      problems_.push_back({1, "Datei zu groß (mehr als 32 MB), nicht gelesen"_cp.str()});
      return;
    }
    const std::string utf8 = PageUtf8(bytes);
    const std::string_view start = TrimmedView(
        utf8.substr(0, 16).starts_with("\xEF\xBB\xBF") ? std::string_view(utf8).substr(3) : std::string_view(utf8));
    PageParts page;
    if (start.starts_with('{') || start.starts_with('[')) {
      page.JsonLd.push_back({std::string(start), 1});  // a file of JSON-LD
    } else {
      const ParsedHtml parsed = ParseHtml(utf8);
      page = FindPageParts(parsed->root);
    }
    for (const ScriptBlock& block : page.JsonLd) {
      const json value = ParseJson(block.Text);
      if (value.is_discarded()) {
        problems_.push_back({block.Line, "JSON-LD-Block übergangen (kein gültiges JSON)"_cp.str()});
        continue;
      }
      const json* graph = value.is_object() ? Field(value, "@graph") : nullptr;
      std::vector<const json*> recipes;
      CollectRecipes(value, 0, recipes);
      for (const json* r : recipes)
        if (!Take(*r, graph, page, block.Line)) return;
    }
    for (const MicrodataRecipe& m : page.Microdata)
      if (!Take(m.Item, nullptr, page, m.Line)) return;
    if (found_ == 0) problems_.push_back({1, "kein Rezept gefunden"});
  }

 private:
  // Maps and delivers one recipe; false when the run is to stop. The same
  // recipe given twice (JSON-LD and microdata) is taken once.
  bool Take(const json& item, const json* graph, const PageParts& page, long line) {
    ++found_;
    std::vector<ImportProblem> problems;
    RecipeMapper mapper(item, graph, page, tables_, umlauts_, line, problems);
    const bool mapped = mapper.Map();
    if (mapped) {
      const Recipe& r = mapper.Recipe().Value;
      if (std::find(taken_.begin(), taken_.end(), r) != taken_.end()) return true;
      taken_.push_back(r);
    }
    problems_.insert(problems_.end(), problems.begin(), problems.end());
    return !mapped || deliver_(std::move(mapper.Recipe()));
  }

  const ImportTables& tables_;
  UmlautOptions umlauts_;
  const RecipeSink& deliver_;
  std::vector<ImportProblem>& problems_;
  std::vector<Recipe> taken_;
  long found_ = 0;
};

}  // namespace

void ReadWebPage(std::string_view bytes, const ImportTables& tables, UmlautOptions umlauts, const RecipeSink& deliver,
                 std::vector<ImportProblem>& problems) {
  PageReader(tables, umlauts, deliver, problems).Read(bytes);
}

void WebPageImporter(ImportLines& in, const ParseOptions& options, const RecipeSink& deliver,
                     std::vector<ImportProblem>& problems) {
  ReadWebPage(in.Rest(), TablesOf(options), options.Umlauts, deliver, problems);
}

}  // namespace tellario
