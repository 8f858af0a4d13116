// What the parsers of foreign recipe files share: reading outside text line
// by line, and fitting what they read into a recipe's fields with a problem
// for everything cut or guessed.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/textutil.h"
#include "interchange/import_parser.h"

namespace tellario {

// The lines of decoded input text. A line ends at CR LF, LF or a lone CR;
// tabs become blanks up to the next multiple of eight; other control bytes
// become blanks (in a block they would read as the store's separators);
// trailing blanks are removed.
class ImportLines {
 public:
  // Appends the next piece of the decoded input to its argument; false at the end.
  using More = std::function<bool(std::string&)>;
  // The whole input at once.
  explicit ImportLines(std::string_view text) : text_(text) {}
  // The input piece by piece: only the pieces not yet read through are held.
  explicit ImportLines(More more) : more_(std::move(more)) {}
  // The next line; false at the end of the input.
  bool Next(std::string& line);
  // The number (from 1) of the line last read.
  long Number() const { return number_; }
  // True when the line last read held control bytes other than tabs.
  bool HadControl() const { return control_; }
  // From now on tabs stand for the columns of a layout: tabs that indent a
  // line are dropped, a later tab goes on to the next of the two columns
  // (from 0), beyond them to the next multiple of eight.
  void SetTabColumns(std::size_t first, std::size_t second) {
    tabColumns_[0] = first;
    tabColumns_[1] = second;
  }
  // The rest of the input whole, for a parser that reads a page as one.
  std::string_view Rest();

  // A place to come back to: the input from there on is held until the Seek.
  struct Position {
    std::size_t Offset;  // from the start of the input
    long Number;
  };
  Position Tell() {
    held_ = true;
    return {base_ + offset_, number_};
  }
  void Seek(Position p) {
    offset_ = p.Offset - base_;
    number_ = p.Number;
    held_ = false;
  }

 private:
  // Where the line from offset_ ends (at its CR or LF, or at the end of the
  // input), with the pieces it needs read in.
  std::size_t LineEnd();

  More more_;
  bool ended_ = false;    // more_ said the input ended
  bool held_ = false;     // a Position was told and not yet gone back to
  std::string pieces_;    // what more_ gave and is not read through
  std::size_t base_ = 0;  // where pieces_ starts in the input
  std::string_view text_;
  std::size_t offset_ = 0;
  long number_ = 0;
  bool control_ = false;
  std::size_t tabColumns_[2] = {0, 0};
};

// What every parser works with: the input read line by line, the umlaut
// options, and where the recipes and the problems go.
class ImportReader {
 protected:
  ImportReader(ImportLines& in, const ParseOptions& options, const RecipeSink& deliver,
               std::vector<ImportProblem>& problems)
      : in_(in), umlauts_(options.Umlauts), tables_(TablesOf(options)), deliver_(deliver), problems_(problems) {}

  ImportLines& in_;
  UmlautOptions umlauts_;
  const ImportTables& tables_;
  const RecipeSink& deliver_;
  std::vector<ImportProblem>& problems_;
  std::string line_;  // the line read last
};

// Where a parser's input may be cut so that parsing the part after the cut
// afresh gives what parsing the whole gives for it (the line numbers counted
// on). A cut goes before a line that Starts, whose previous non-blank line
// Ends and whose next non-blank line, when Next is given, is whole and passes
// Next; every other line between them is blank. The lines are the file's
// own: only a blank is blank, and a line that would read differently once
// decoded (a control byte, a tab) is not taken for one that passes.
struct RecipeFrame {
  bool (*Starts)(std::string_view line);
  bool (*Ends)(std::string_view line);
  bool (*Next)(std::string_view line);
};
// The last cut in bytes that is at from or after it; 0 when there is none.
std::size_t LastRecipeCut(std::string_view bytes, std::size_t from, const RecipeFrame& frame);

// width characters of the line from position from (counted from 0); fewer, or none, past its end.
std::string_view Columns(std::string_view line, std::size_t from, std::size_t width = std::string_view::npos);
// True when the text begins with prefix, a-z compared as A-Z.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
// True when the text holds the word, a-z compared as A-Z.
bool ContainsNoCase(std::string_view text, std::string_view word);

// Fills a recipe's fields from what a parser read at input line `line`,
// cutting only what the record cannot hold and reporting every cut or guess.
class RecipeFiller {
 public:
  // Foreign category names go through the tables' mapping, units by their unit table.
  RecipeFiller(ImportedRecipe& recipe, std::vector<ImportProblem>& problems, UmlautOptions umlauts,
               const ImportTables& tables)
      : recipe_(recipe.Value), from_(recipe.From), problems_(problems), umlauts_(umlauts), tables_(tables) {}

  // The title as it is: the import run cuts it to the record (FitToRecord).
  void Title(std::string_view text, long line);
  // One category name: the mapping's own name for it, else its words joined
  // by hyphens ("Side-dish"; "&" and "and" between them dropped). "None"
  // gives none, a name taken already is not taken twice; beyond five names,
  // or what the record's field cannot hold, is dropped.
  void Category(std::string_view name, long line);
  // A yield such as "8 servings", "4" or "6-8 Stück": portions and kind (cut
  // to the record by the import run).
  void Yield(std::string_view text, long line);
  // One ingredient entry in column 1 or 2. A known unit becomes the active
  // unit table's code; an amount longer than 7 or an unknown unit longer
  // than 2 goes in front of the name.
  void Ingredient(std::string_view amount, std::string_view unit, std::string_view name, int column, long line);
  // Continues the name of the last entry of the column; false when there is none.
  bool Continue(std::string_view text, int column);
  // A group heading (without its colon); an empty text gives none.
  void Heading(std::string_view text);
  // A heading line in the preparation ("Meringue:"), an empty line before it.
  void PreparationHeading(std::string_view text, long line);
  // A preparation line (the import run wraps one wider than the record's).
  // Empty lines before the first text and at the end are dropped.
  void Preparation(std::string_view text, long line);
  // Ends the recipe: a name wider than its field goes on, word by word, in
  // entries of its own below it (the way the Meal-Master program continues
  // names), so nothing of it is cut.
  void Finish();

  void Problem(long line, std::string text) { problems_.push_back({line, std::move(text)}); }

 private:
  std::string Convert(std::string_view text) const { return ConvertUmlauts(TrimmedView(text), umlauts_); }

  Recipe& recipe_;
  FieldLines& from_;
  std::vector<ImportProblem>& problems_;
  UmlautOptions umlauts_;
  const ImportTables& tables_;
  long lastEntry_[2] = {-1, -1};  // slot index of the last entry per column, for continuations
  std::vector<long> entryLines_;  // the input line of every slot
  long pendingEmpty_ = 0;
};

// Where a text cut to at most width characters may end: after the last blank
// that keeps the piece within width, else at width.
std::size_t BreakAt(std::string_view text, std::size_t width);

// The text broken at word ends (hard where a word is longer) into lines of at most width.
std::vector<std::string> WrapLine(std::string_view text, std::size_t width);

}  // namespace tellario
