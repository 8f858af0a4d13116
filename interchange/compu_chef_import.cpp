#include "interchange/compu_chef_import.h"

#include <string>

#include "interchange/import_text.h"
#include "platform/cp437.h"

namespace tellario {
namespace {

// Ingredient columns (from 0): amount 0-15, unit 16-21, name from 22.
constexpr std::size_t kUnitAt = 16;
constexpr std::size_t kNameAt = 22;

// A line of at least five asterisks and nothing else.
bool IsStartLine(std::string_view line) {
  const std::string_view text = TrimmedView(line);
  return text.size() >= 5 && text.find_first_not_of('*') == std::string_view::npos;
}

bool IsHeaderLine(std::string_view line) { return line.find("***") != std::string_view::npos; }
bool IsEndLine(std::string_view line) { return TrimmedView(line).starts_with("*** Recipe"); }

// A part's title line: the word between hyphens ("---- INGREDIENTS ----").
bool IsPartLine(std::string_view line, std::string_view word) {
  return line.find(word) != std::string_view::npos && line.find("---") != std::string_view::npos;
}

// The title of a header line: from its first blank on, up to a following
// "**", without one pair of enclosing double quotes.
std::string_view TitleOf(std::string_view line) {
  std::string_view text = TrimmedView(line);
  text = TrimmedView(text.substr(text.find(' ')));
  text = TrimmedView(text.substr(0, text.find("**")));
  if (text.starts_with('"')) text.remove_prefix(1);
  if (text.ends_with('"')) text.remove_suffix(1);
  return text;
}

class CompuChefReader : ImportReader {
 public:
  CompuChefReader(ImportLines& in, const ParseOptions& options, const RecipeSink& deliver,
                  std::vector<ImportProblem>& problems)
      : ImportReader(in, options, deliver, problems) {}

  void Run() {
    bool pending = in_.Next(line_);
    while (pending) {
      if (!IsStartLine(line_)) {
        pending = in_.Next(line_);
        continue;
      }
      ImportedRecipe imported;
      imported.Line = in_.Number();
      RecipeFiller fill(imported, problems_, umlauts_, tables_);
      pending = ReadRecipe(fill);
      fill.Finish();
      if (!deliver_(std::move(imported))) return;
    }
  }

 private:
  // Reads one recipe from its line of asterisks; returns whether line_
  // holds a line not yet handled.
  bool ReadRecipe(RecipeFiller& fill) {
    const long start = in_.Number();
    bool titled = false;
    do {  // the header: lines of asterisks and the title line
      if (!titled && TrimmedView(line_).find(' ') != std::string_view::npos) {
        fill.Title(TitleOf(line_), in_.Number());
        titled = true;
      }
      if (!in_.Next(line_)) return false;
    } while (IsHeaderLine(line_));
    if (!titled) fill.Problem(start, "Rezept ohne Titelzeile"_cp);
    bool more = ReadHead(fill);
    if (more && IsPartLine(line_, "INGREDIENTS")) more = ReadIngredients(fill);
    if (more && IsPartLine(line_, "DIRECTIONS")) more = ReadDirections(fill);
    if (more && IsEndLine(line_)) return in_.Next(line_);
    fill.Problem(in_.Number(),
                 more ? "Ende-Zeile fehlt vor dem nächsten Rezept"_cp.str() : "Ende-Zeile fehlt am Dateiende"_cp.str());
    return more;
  }

  // Categories and servings up to the ingredient or direction part (the
  // line right after the header included); false at the end of the input.
  bool ReadHead(RecipeFiller& fill) {
    do {
      const std::string_view text = TrimmedView(line_);
      if (IsStartLine(text) || IsPartLine(text, "INGREDIENTS") || IsPartLine(text, "DIRECTIONS")) return true;
      if (text.starts_with("Categories:")) {
        std::string_view rest = TrimmedView(text.substr(11));
        // Names stand apart by runs of blanks; one blank may stand inside a name.
        for (std::size_t gap; (gap = rest.find("  ")) != std::string_view::npos; rest = TrimmedView(rest.substr(gap)))
          fill.Category(rest.substr(0, gap), in_.Number());
        fill.Category(rest, in_.Number());
      }
      for (std::string_view label : {"Number of Servings:", "Marks:"}) {
        if (const std::size_t at = text.find(label); at != std::string_view::npos) {
          fill.Yield(TrimmedView(text.substr(at + label.size())), in_.Number());
          break;
        }
      }
    } while (in_.Next(line_));
    return false;
  }

  bool ReadIngredients(RecipeFiller& fill) {
    while (in_.Next(line_)) {
      if (IsPartLine(line_, "DIRECTIONS") || IsStartLine(line_)) return true;
      if (TrimmedView(line_).empty()) continue;
      const std::string_view line = line_;
      fill.Ingredient(Columns(line, 0, kUnitAt), Columns(line, kUnitAt, kNameAt - kUnitAt), Columns(line, kNameAt), 1,
                      in_.Number());
    }
    return false;
  }

  // Up to the end line or the next recipe's start.
  bool ReadDirections(RecipeFiller& fill) {
    while (in_.Next(line_)) {
      if (IsEndLine(line_) || IsStartLine(line_)) return true;
      fill.Preparation(line_, in_.Number());
    }
    return false;
  }
};

}  // namespace

bool IsCompuChefStartLine(std::string_view line) { return IsStartLine(line); }

void CompuChefImporter(ImportLines& in, const ParseOptions& options, const RecipeSink& deliver,
                       std::vector<ImportProblem>& problems) {
  CompuChefReader(in, options, deliver, problems).Run();
}

}  // namespace tellario
