// The frame every import shares, apart from the screen: the recipes a parser
// delivers are fitted to the record, checked for duplicates and appended to
// the database; what had to be cut or skipped goes into the import report.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/duplicate_check.h"
#include "interchange/import_parser.h"
#include "interchange/import_text.h"
#include "platform/text_encoding.h"
#include "store/recipe_appender.h"

namespace tellario {

struct ImportCounters {
  long Imported = 0;
  long Duplicates = 0;
  long Skipped = 0;        // recipes the parser could not take
  bool Cancelled = false;  // the user stopped the run with Esc
  // The write that stopped the run (a full disk); Imported then counts what is stored.
  std::optional<FileFailure> WriteFailure;
};

// What a run asks of the screen while it works.
class ImportScreen {
 public:
  virtual ~ImportScreen() = default;
  // A recipe's title is known (60 characters).
  virtual void ShowTitle(const std::string& title60) = 0;
  virtual void ShowCounters(const ImportCounters& counters) = 0;
  virtual DuplicateAnswer AskDuplicate() = 0;
  // False when the user stopped the run.
  virtual bool KeepGoing() = 0;
  // How much of the input has been read: bytes of a file, or files of several.
  virtual void ShowProgress(std::uint64_t /*done*/, std::uint64_t /*total*/) {}
};

// The one step that fits a parser's recipe to the record: blanks control
// bytes, cuts what the record cannot hold (the title at a word's end;
// categories, portions, kind, amount, unit, name) and wraps preparation lines
// longer than 78 characters; every change is named in problems with the
// field's input line.
void FitToRecord(ImportedRecipe& recipe, std::vector<ImportProblem>& problems);

// One input file of a run with several, and what came of it.
struct ImportFile {
  std::string Path;  // host name
  ImportParser Parser = nullptr;
  bool Read = false;  // false when the file could not be read
  TextEncoding Encoding = TextEncoding::Cp437;
  long Unmapped = 0;
  long Invalid = 0;  // bytes of broken UTF-8 sequences in a UTF-8 file
  ImportCounters Counters;
  std::vector<ImportProblem> Problems;
};

// True for the parsers that read a file's own bytes, not its decoded text
// (a web page: its fields are converted one by one).
bool ReadsFileBytes(ImportParser parser);
// The path itself when it is no directory; else every regular file in it and
// its sub-directories, sorted by path.
std::vector<std::string> FilesBelow(const std::string& path);

// The tables of the current program directory: the active unit table,
// REZEPTE.KAT and KATZUORD.TXT.
ImportTables CurrentImportTables();

// One import into one database, over one or several texts: the duplicate
// check is built once and knows every recipe taken since, whichever text
// brought it, and the answers "always" hold for the whole run.
class RecipeImport {
 public:
  // Builds the checksum file from the index.
  RecipeImport(const RecipeFiles& files, std::string_view checksumFile);
  // Parses the input and appends every recipe taken to the files, each
  // recipe's blocks before its record; the checksum file is extended by
  // every recipe taken.
  ImportCounters Import(ImportLines& in, ImportParser parser, UmlautOptions umlauts, ImportScreen& screen,
                        std::vector<ImportProblem>& problems);
  // The same for one outside file, read, recognised and decoded in pieces:
  // what the run holds of it does not grow with its size. A Meal-Master or
  // exchange file is parsed in parts on every core and taken in its order,
  // with the results of one parse of the whole. False (nothing imported)
  // when it cannot be read.
  bool ImportOutsideFile(ImportFile& input, UmlautOptions umlauts, ImportScreen& screen);
  // The same for a source that delivers recipes and problems as a parser does.
  using Source = std::function<void(const RecipeSink& deliver, std::vector<ImportProblem>& problems)>;
  ImportCounters Import(const Source& source, ImportScreen& screen, std::vector<ImportProblem>& problems);
  // True once the screen asked to stop.
  bool Stopped() const { return stopped_; }
  // What the parsers of this run are given: its tables, read when it began.
  ParseOptions Options(UmlautOptions umlauts) const { return {umlauts, &tables_}; }

 private:
  // What one import counts while its recipes go through Take in order.
  struct Pass {
    ImportCounters Counters;
    ImportScreen& Screen;
    std::vector<ImportProblem>& Problems;
    std::size_t ProblemsBefore;
    std::size_t RecipeProblems;  // where the problems of the recipe being read begin
    long StoredBefore;
  };
  Pass Begin(ImportScreen& screen, std::vector<ImportProblem>& problems) const;
  // The duplicate check, the append, the counters and the screen for one
  // recipe, fitted, its blocks and record built; false ends the import.
  bool Take(std::string_view text, std::string_view ingredients, std::string_view record, std::uint64_t hash,
            Pass& pass);
  ImportCounters End(Pass& pass);
  // Fits, builds and takes each recipe a parser delivers (text and ingredients: room for the blocks).
  RecipeSink Sink(Pass& pass, std::string& text, std::string& ingredients);
  // A file of a format whose parts can be parsed apart: parsed on the cores,
  // taken in the file's order.
  void ImportInParts(ImportFile& input, UmlautOptions umlauts, ImportScreen& screen, const RecipeFrame& frame,
                     std::uint64_t size);

  const ImportTables tables_;
  DuplicateCheck check_;
  RecipeAppender appender_;
  std::string title_;  // the title shown last
  bool checkDuplicates_ = true, dropAllDuplicates_ = false, stopped_ = false;
};

// A whole run on one (code page 437) text.
ImportCounters ImportRecipes(std::string_view text, ImportParser parser, UmlautOptions umlauts,
                             const RecipeFiles& files, std::string_view checksumFile, ImportScreen& screen,
                             std::vector<ImportProblem>& problems);

// Reads, decodes and imports the files in order in one run; a file that
// cannot be read is left with Read false. done is told as each file ends;
// a stop asked by the screen ends the run after that file.
void ImportFiles(std::vector<ImportFile>& inputs, UmlautOptions umlauts, const RecipeFiles& files,
                 std::string_view checksumFile, ImportScreen& screen,
                 const std::function<void(const ImportFile&)>& done);

// The counters of all files added up.
ImportCounters TotalCounters(const std::vector<ImportFile>& inputs);
// The notes a file's report part holds: its problems and a note on unmapped characters.
long ReportNotes(const ImportFile& input);

// The import report: input file, encoding, counters and every problem by input line.
std::string ImportReport(std::string_view inputFile, const DecodedText& decoded, const ImportCounters& counters,
                         const std::vector<ImportProblem>& problems);
// One report for a run over several files: each file's part, then the totals.
std::string ImportReport(const std::vector<ImportFile>& inputs);

}  // namespace tellario
