#include "interchange/meal_master_import.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "base/textutil.h"
#include "catalogs/unit_words.h"
#include "interchange/import_text.h"
#include "platform/cp437.h"

namespace tellario {
namespace {

// Where the fields of an ingredient line stand (from 0): the amount in
// columns 0-6, a blank, the unit, a blank, the name. Meal-Master units have
// two columns, the REZKONV converter's nine.
enum class Layout { kMealMaster, kRezKonv };
constexpr std::size_t kAmountColumns = 7;
constexpr std::size_t kUnitAt = 8;
std::size_t UnitColumns(Layout layout) { return layout == Layout::kMealMaster ? 2 : 9; }

// A second ingredient on a line starts here: column 42 in the Meal-Master
// program's files, column 37 in this program's export.
constexpr std::array<std::size_t, 2> kSecondEntryAt = {41, 36};

constexpr std::array<std::string_view, 2> kTitleLabels = {"Title:", "Titel:"};
constexpr std::array<std::string_view, 4> kCategoryLabels = {"Categories:", "Category:", "Kategorien:", "Kategorie:"};
constexpr std::array<std::string_view, 6> kYieldLabels = {
    "Yield:", "Servings:", "Menge:", "Portionen:", "Serves:", "Makes:"};
constexpr std::array<std::string_view, 3> kMarkers = {"MMMMM", "-----", "====="};

// The text after the label when the trimmed line begins with one of the labels.
template <std::size_t N>
bool Labelled(std::string_view line, const std::array<std::string_view, N>& labels, std::string_view& rest) {
  const std::string_view text = TrimmedView(line);
  for (std::string_view label : labels) {
    if (StartsWithNoCase(text, label)) {
      rest = TrimmedView(text.substr(label.size()));
      return true;
    }
  }
  return false;
}

// A line of the recipe frame: begins with five M, hyphens or equals signs.
bool IsMarkerLine(std::string_view line) {
  const std::string_view text = TrimmedView(line);
  for (std::string_view m : kMarkers)
    if (text.starts_with(m)) return true;
  return false;
}

bool IsEndLine(std::string_view line) {
  const std::string_view text = TrimmedView(line);
  for (std::string_view m : kMarkers)
    if (text == m) return true;
  return false;
}

// The header line names the program that wrote the recipe.
bool NamesProgram(std::string_view line) {
  return ContainsNoCase(line, "MEAL-MASTER") || ContainsNoCase(line, "MEALMASTER") || ContainsNoCase(line, "REZKONV");
}

Layout LayoutOf(std::string_view header) {
  return TrimmedView(header).starts_with("=====") || ContainsNoCase(header, "REZKONV") ? Layout::kRezKonv
                                                                                       : Layout::kMealMaster;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits, fractions and what joins them (1 1/2, 2.5, 0,5, 1-2, ½).
bool IsAmountText(std::string_view text) {
  for (char c : text) {
    if (!IsDigit(c) && c != ' ' && c != '/' && c != '.' && c != ',' && c != '-' && c != '\xAB' && c != '\xAC')
      return false;
  }
  return true;
}

bool IsUnitText(std::string_view text) {
  for (char c : TrimmedView(text))
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// An ingredient line: its amount columns hold an amount or are blank.
bool IsIngredientLine(std::string_view line) {
  const std::string_view amount = Columns(line, 0, kAmountColumns);
  if (!IsAmountText(amount)) return false;
  return IsBlank(amount) || line.size() <= kAmountColumns || line[kAmountColumns] == ' ';
}

// True when a second ingredient, laid out like the first, starts at column p.
bool SecondEntryAt(std::string_view line, std::size_t p) {
  const std::size_t nameAt = p + kUnitAt + 3;
  if (line.size() <= nameAt || line[nameAt] == ' ') return false;
  if (line[p + kAmountColumns] != ' ' || line[nameAt - 1] != ' ') return false;
  const std::string_view amount = line.substr(p, kAmountColumns);
  const std::string_view unit = line.substr(p + kUnitAt, 2);
  if (!IsAmountText(amount) || !IsUnitText(unit)) return false;
  // Amounts stand right-aligned. This program's export lets a first name of
  // full width touch column 37; otherwise a blank parts the entries, and
  // without amount and unit the name must stand well apart from the first entry.
  if (!IsBlank(amount)) return amount.back() != ' ' && (line[p - 1] == ' ' || p == kSecondEntryAt[1]);
  return line[p - 1] == ' ' && (!IsBlank(unit) || line[p - 2] == ' ');
}

std::size_t SecondEntryColumn(std::string_view line) {
  for (std::size_t p : kSecondEntryAt)
    if (SecondEntryAt(line, p)) return p;
  return 0;
}

struct Entry {
  std::string_view amount, unit, name;
};

// The fields of one entry. A known unit word that runs past its columns
// ("tsp.", "c.", "cups") is the unit all the same; any other text there is
// taken as part of the name.
Entry SplitEntry(std::string_view text, Layout layout) {
  const std::size_t unitColumns = UnitColumns(layout);
  const std::size_t nameAt = kUnitAt + unitColumns + 1;
  Entry entry{TrimmedView(Columns(text, 0, kAmountColumns)), {}, {}};
  const std::string_view unit = Columns(text, kUnitAt, unitColumns);
  const bool amountApart = text.size() <= kAmountColumns || text[kAmountColumns] == ' ';
  const bool inColumns = amountApart && (text.size() < nameAt || text[nameAt - 1] == ' ');
  if (inColumns && (layout == Layout::kRezKonv || IsUnitText(unit))) {
    entry.unit = TrimmedView(unit);
    entry.name = TrimmedView(Columns(text, nameAt));
    return entry;
  }
  entry.name = TrimmedView(Columns(text, kAmountColumns));
  if (amountApart && text.size() > kUnitAt && text[kUnitAt] != ' ') {
    const std::string_view word = Columns(text, kUnitAt, text.find(' ', kUnitAt) - kUnitAt);
    if (FindUnit(word)) {
      entry.unit = word;
      entry.name = TrimmedView(Columns(text, kUnitAt + word.size()));
    }
  }
  return entry;
}

// The words of a group heading line: the frame's M, hyphens and equals signs around it removed.
std::string_view HeadingText(std::string_view line) {
  std::string_view text = TrimmedView(line);
  if (text.starts_with("MMMMM")) text.remove_prefix(5);
  if (text.ends_with("MMMMM")) text.remove_suffix(5);
  const std::size_t first = text.find_first_not_of("-=");
  if (first == std::string_view::npos) return {};
  return TrimmedView(text.substr(first, text.find_last_not_of("-=") - first + 1));
}

// The labels of the blocks that close a REZKONV ingredient part and go into
// the preparation: the source, the author, the capture note.
constexpr std::array<std::string_view, 5> kBlockLabels = {"QUELLE", "SOURCE", "AUTHOR", "AUTOR", "ERFASST"};

// The label a text begins with (upper case), or empty.
std::string_view BlockLabel(std::string_view text) {
  text = TrimmedView(text);
  while (text.starts_with('-')) text = TrimmedView(text.substr(1));
  for (std::string_view label : kBlockLabels) {
    if (!StartsWithNoCase(text, label)) continue;
    const std::string_view rest = text.substr(label.size());
    // The label alone or with a colon, except the capture note, which goes on with its date.
    if (rest.empty() || rest == ":" || label == "ERFASST") return label;
  }
  return {};
}

// The preparation line that stands for a heading: "Quelle:" for a block label, else the words and a colon.
std::string HeadingLine(std::string_view heading) {
  const std::string_view label = BlockLabel(heading);
  std::string text(label.empty() || label == "ERFASST" ? heading : label);
  if (!label.empty() && label != "ERFASST")
    for (std::size_t i = 1; i < text.size(); ++i) text[i] = static_cast<char>(text[i] - 'A' + 'a');
  if (!text.ends_with(':')) text += ':';
  return text;
}

// "-John Doe-": an author's name between hyphens.
bool IsAuthorLine(std::string_view line) {
  const std::string_view text = TrimmedView(line);
  if (text.size() < 3 || !text.starts_with('-') || !text.ends_with('-')) return false;
  return std::any_of(text.begin(), text.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// Continuation markers at the start of a line: "-", "--", ":" and ";".
constexpr std::string_view kContinuationMarks = "-:;";

// The line moved left by shift columns when those are blank.
std::string_view Shifted(std::string_view line, std::size_t shift) {
  return shift && line.size() > shift && line.find_first_not_of(' ') >= shift ? line.substr(shift) : line;
}

// True when the line's fields stand where the layout has them, moved right by shift.
bool FitsColumns(std::string_view line, std::size_t shift, Layout layout) {
  if (shift && line.find_first_not_of(' ') < shift) return false;
  const std::string_view text = Shifted(line, shift);
  const std::size_t nameAt = kUnitAt + UnitColumns(layout) + 1;
  if (text.size() <= nameAt || text[nameAt] == ' ' || text[nameAt - 1] != ' ' || text[kAmountColumns] != ' ')
    return false;
  const std::string_view amount = text.substr(0, kAmountColumns);
  if (!IsAmountText(amount) || (!IsBlank(amount) && amount.back() == ' ')) return false;
  return layout == Layout::kRezKonv || IsUnitText(text.substr(kUnitAt, 2));
}

class MealMasterReader : ImportReader {
 public:
  MealMasterReader(ImportLines& in, const ParseOptions& options, const RecipeSink& deliver,
                   std::vector<ImportProblem>& problems)
      : ImportReader(in, options, deliver, problems) {}

  void Run() {
    bool pending = in_.Next(line_);
    while (pending) {
      std::string_view rest;
      if ((IsMarkerLine(line_) || NamesProgram(line_)) && TitleFollows()) {
        const long start = in_.Number();
        const Layout layout = LayoutOf(line_);
        in_.SetTabColumns(kUnitAt, kUnitAt + UnitColumns(layout) + 1);
        while (Read() && IsBlank(line_)) {
        }
        if (!ReadRecipe(start, layout, pending)) return;
      } else if (Labelled(line_, kTitleLabels, rest)) {
        problems_.push_back({in_.Number(), "Rezept ohne Kopfzeile, ab der Titelzeile übernommen"_cp});
        if (!ReadRecipe(in_.Number(), Layout::kMealMaster, pending)) return;
      } else {
        if (NamesProgram(line_))
          problems_.push_back({in_.Number(), "Rezeptkopf ohne Titelzeile, Rezept übersprungen"_cp});
        pending = in_.Next(line_);
      }
    }
  }

 private:
  // Reads the next line of a recipe; false at the end of the input.
  bool Read() {
    if (!in_.Next(line_)) return false;
    if (in_.HadControl() && !IsBlank(line_))
      problems_.push_back({in_.Number(), "Steuerzeichen durch Leerzeichen ersetzt"_cp});
    return true;
  }

  // True when the next non-empty line is a title line (the input stays where it is).
  bool TitleFollows() {
    const ImportLines::Position here = in_.Tell();
    std::string next;
    bool found = false;
    while (in_.Next(next)) {
      if (IsBlank(next)) continue;
      std::string_view rest;
      found = Labelled(next, kTitleLabels, rest);
      break;
    }
    in_.Seek(here);
    return found;
  }

  // Reads the recipe whose title line is line_ up to its end and delivers it.
  // pending tells whether line_ holds a line not yet handled (the next
  // recipe's header); false when the sink asked to stop.
  bool ReadRecipe(long start, Layout layout, bool& pending) {
    ImportedRecipe imported;
    imported.Line = start;
    RecipeFiller fill(imported, problems_, umlauts_, tables_);
    std::string_view rest;
    Labelled(line_, kTitleLabels, rest);
    fill.Title(rest, in_.Number());
    pending = ReadHead(fill);
    bool preparation = false;
    bool ended = false;
    shift_.reset();
    while (pending) {
      if (IsEndLine(line_)) {
        ended = true;
        pending = in_.Next(line_);
        break;
      }
      if ((IsMarkerLine(line_) || NamesProgram(line_)) && TitleFollows()) {
        fill.Problem(in_.Number(), "Ende-Zeile fehlt vor dem nächsten Rezept"_cp);
        ended = true;
        break;
      }
      if (preparation && IsMarkerLine(line_) && !HeadingText(line_).empty()) {
        fill.PreparationHeading(HeadingLine(HeadingText(line_)), in_.Number());
      } else if (preparation) {
        fill.Preparation(line_, in_.Number());
      } else {
        preparation = ReadIngredientPart(fill, layout);
      }
      pending = Read();
    }
    if (!ended) fill.Problem(in_.Number(), "Ende-Zeile fehlt am Dateiende"_cp);
    fill.Finish();
    return deliver_(std::move(imported));
  }

  // Reads the categories and yield lines after the title, in either order,
  // each optional. Returns false at the end of the input; otherwise line_ is
  // the first line of the body.
  bool ReadHead(RecipeFiller& fill) {
    bool categories = false, yield = false;
    while (Read()) {
      if (IsBlank(line_)) continue;
      std::string_view rest;
      if (!categories && Labelled(line_, kCategoryLabels, rest)) {
        categories = true;
        for (std::size_t comma; (comma = rest.find(',')) != std::string_view::npos; rest.remove_prefix(comma + 1))
          fill.Category(rest.substr(0, comma), in_.Number());
        fill.Category(rest, in_.Number());
      } else if (!yield && Labelled(line_, kYieldLabels, rest)) {
        yield = true;
        fill.Yield(rest, in_.Number());
      } else {
        return true;
      }
    }
    return false;
  }

  // How far right of the format's columns this recipe's ingredient lines
  // stand (files that went from MasterCook through Meal-Master have their
  // amounts two or three columns right): none when line_ fits the columns,
  // else the move that most lines of the ingredient part fit. The input stays where it is.
  std::size_t ShiftOfIngredients(Layout layout) {
    constexpr std::size_t kMostShift = 3;
    if (FitsColumns(line_, 0, layout)) return 0;
    std::array<int, kMostShift + 1> fits{};
    const ImportLines::Position here = in_.Tell();
    std::string line = line_;
    for (int read = 0; read < 100; ++read) {
      if (IsEndLine(line) || IsMarkerLine(line)) break;
      bool any = false;
      for (std::size_t s = 0; s <= kMostShift; ++s)
        if (FitsColumns(line, s, layout)) {
          ++fits[s];
          any = true;
        }
      if (!any && !IsBlank(line) && !TrimmedView(line).starts_with(':')) break;
      if (!in_.Next(line)) break;
    }
    in_.Seek(here);
    std::size_t best = 0;
    for (std::size_t s = 1; s <= kMostShift; ++s)
      if (fits[s] > fits[best]) best = s;
    return best;
  }

  // Handles line_ while the ingredients are read; true when it starts the preparation.
  bool ReadIngredientPart(RecipeFiller& fill, Layout layout) {
    if (IsBlank(line_)) return false;
    if (IsMarkerLine(line_)) {
      const std::string_view heading = HeadingText(line_);
      if (BlockLabel(heading).empty()) {
        fill.Heading(heading);
        return false;
      }
      fill.Preparation(HeadingLine(heading), in_.Number());  // a labelled block closes the ingredient part
      return true;
    }
    if (!BlockLabel(line_).empty() || IsAuthorLine(line_)) {
      fill.Preparation(
          BlockLabel(line_).empty() || BlockLabel(line_) == "ERFASST" ? std::string(line_) : HeadingLine(line_),
          in_.Number());
      return true;
    }
    if (!shift_) shift_ = ShiftOfIngredients(layout);
    const std::string_view line = Shifted(line_, *shift_);
    const std::size_t lead = line.find_first_not_of(' ');
    if (lead < kAmountColumns && kContinuationMarks.find(line[lead]) != std::string_view::npos) {
      AddEntry(fill, {{}, {}, TrimmedView(line)}, 1);
      return false;
    }
    if (!IsIngredientLine(line)) {
      fill.Preparation(line_, in_.Number());
      return true;
    }
    const std::size_t second = layout == Layout::kMealMaster ? SecondEntryColumn(line) : 0;
    AddEntry(fill, SplitEntry(second ? line.substr(0, second) : line, layout), 1);
    if (second) AddEntry(fill, SplitEntry(line.substr(second), layout), 2);
    return false;
  }

  void AddEntry(RecipeFiller& fill, const Entry& entry, int column) {
    if (entry.amount.empty() && entry.unit.empty() && !entry.name.empty() &&
        kContinuationMarks.find(entry.name.front()) != std::string_view::npos) {
      const std::size_t text = entry.name.find_first_not_of(" -:;");
      const std::string_view more =
          text == std::string_view::npos ? std::string_view() : TrimmedView(entry.name.substr(text));
      if (fill.Continue(more, column)) return;
      fill.Problem(in_.Number(), "Fortsetzungszeile ohne Zutat davor, als eigene Zutat übernommen"_cp);
      fill.Ingredient({}, {}, more, column, in_.Number());
      return;
    }
    // A name alone that ends with a colon ("FOR THE SAUCE:") heads a group.
    if (column == 1 && entry.amount.empty() && entry.unit.empty() && entry.name.ends_with(':'))
      return fill.Heading(entry.name);
    fill.Ingredient(entry.amount, entry.unit, entry.name, column, in_.Number());
  }

  std::optional<std::size_t> shift_;  // of the recipe's ingredient lines, once found
};

}  // namespace

// A frame line at the line's first column (a recipe's header is then read as
// one whatever the tab columns of the recipe before), an end line, and a
// title line as the parser reads them.
const RecipeFrame kMealMasterFrame = {
    [](std::string_view line) { return !line.starts_with(' ') && IsMarkerLine(line); }, IsEndLine,
    [](std::string_view line) {
      std::string_view rest;
      return Labelled(line, kTitleLabels, rest);
    }};

bool IsMealMasterHeader(std::string_view line) { return IsMarkerLine(line) && NamesProgram(line); }

void MealMasterImporter(ImportLines& in, const ParseOptions& options, const RecipeSink& deliver,
                        std::vector<ImportProblem>& problems) {
  MealMasterReader(in, options, deliver, problems).Run();
}

}  // namespace tellario
