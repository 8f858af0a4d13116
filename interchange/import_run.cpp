#include "interchange/import_run.h"

#include <algorithm>
#include <cstdio>
#include <execution>
#include <filesystem>

#include "base/fileutil.h"
#include "base/textutil.h"
#include "interchange/duplicate_check.h"
#include "interchange/import_text.h"
#include "interchange/web_page_import.h"
#include "platform/cp437.h"
#include "platform/host_names.h"
#include "platform/version.h"
#include "store/recipe_base.h"

namespace tellario {

namespace {

class Fitter {
 public:
  Fitter(const ImportedRecipe& recipe, std::vector<ImportProblem>& problems) : recipe_(recipe), problems_(problems) {}

  // The input line of a field; the recipe's first line where the parser kept none.
  long At(long line) const { return line > 0 ? line : recipe_.Line; }
  long At(const std::vector<long>& lines, std::size_t i) const { return At(i < lines.size() ? lines[i] : 0); }

  // Cuts the text to width; a cut is reported under the label.
  void Cut(std::string& text, std::size_t width, std::string_view label, long line) {
    if (text.size() <= width) return;
    Report(line, std::string(label) + " gekürzt: "_cp.str() + text);
    text.resize(width);
  }
  // Cuts the text to what fits in width (the text up to kept), trimmed; the
  // cut is reported with the whole text.
  void CutQuoted(std::string& text, std::size_t width, std::size_t kept, std::string_view label, long line) {
    if (text.size() <= width) return;
    Report(line, std::string(label) + " auf " + std::to_string(width) + " Zeichen gekürzt: \""_cp.str() + text + "\"");
    text = Trim(std::string_view(text).substr(0, kept));
  }
  void Report(long line, std::string text) { problems_.push_back({At(line), std::move(text)}); }

 private:
  const ImportedRecipe& recipe_;
  std::vector<ImportProblem>& problems_;
};

// The category words that fit the record's 85 bytes, each followed by a blank.
void FitCategories(std::vector<std::string>& categories, long line, Fitter& fit) {
  std::size_t used = 0, kept = 0;
  while (kept < categories.size() && used + categories[kept].size() + 1 <= field::kCategories.Width)
    used += categories[kept++].size() + 1;
  for (std::size_t i = kept; i < categories.size(); ++i) fit.Report(line, "Kategorie weggelassen: " + categories[i]);
  categories.resize(kept);
}

void FitPreparation(std::vector<std::string>& preparation, const std::vector<long>& lines, Fitter& fit) {
  std::vector<std::string> fitted;
  fitted.reserve(preparation.size());
  for (std::size_t i = 0; i < preparation.size(); ++i) {
    std::string& line = preparation[i];
    if (line.size() <= kPreparationWidth) {
      fitted.push_back(std::move(line));
      continue;
    }
    fit.Report(fit.At(lines, i), "Zubereitungszeile umbrochen (länger als 78 Zeichen)"_cp);
    for (std::string& part : WrapLine(line, kPreparationWidth)) fitted.push_back(std::move(part));
  }
  preparation = std::move(fitted);
}

// Every importer's text passes here: control bytes a line reader or a page's
// text left (a glyph code page 437 writes as one) become blanks.
void BlankControls(std::string& text, std::size_t from = 0) {
  std::replace_if(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), IsControlByte, ' ');
}

void BlankControls(Recipe& r) {
  BlankControls(r.Title);
  for (std::string& c : r.Categories) BlankControls(c);
  BlankControls(r.Portions);
  BlankControls(r.PortionKind);
  for (IngredientSlot& slot : r.Ingredients) {
    BlankControls(slot.Amount);
    BlankControls(slot.Unit);
    BlankControls(slot.Name, slot.IsHeading() ? 1 : 0);
  }
  for (std::string& line : r.Preparation) BlankControls(line);
}

}  // namespace

void FitToRecord(ImportedRecipe& recipe, std::vector<ImportProblem>& problems) {
  Fitter fit(recipe, problems);
  Recipe& r = recipe.Value;
  const FieldLines& from = recipe.From;
  BlankControls(r);
  r.Title = Trim(r.Title);
  if (r.Title.size() > field::kTitle.Width)  // cut at a word's end
    fit.CutQuoted(r.Title, field::kTitle.Width, WrapLine(r.Title, field::kTitle.Width).front().size(), "Titel",
                  from.Title);
  FitCategories(r.Categories, from.Categories, fit);
  fit.Cut(r.Portions, field::kPortions.Width, "Portionen", from.Portions);
  fit.CutQuoted(r.PortionKind, field::kPortionKind.Width, field::kPortionKind.Width, "Portionsart", from.Portions);
  for (std::size_t i = 0; i < r.Ingredients.size(); ++i) {
    IngredientSlot& slot = r.Ingredients[i];
    const long line = fit.At(from.Ingredients, i);
    fit.Cut(slot.Amount, kAmountWidth, "Menge", line);
    fit.Cut(slot.Unit, kUnitWidth, "Maß"_cp, line);
    fit.Cut(slot.Name, kIngredientNameWidth + (slot.IsHeading() ? 1 : 0), "Zutat", line);
  }
  FitPreparation(r.Preparation, from.Preparation, fit);
}

namespace {

constexpr std::size_t kPieceSize = 1 << 20;

// An outside file read in pieces of about kPieceSize bytes, each cut where
// PieceCut allows, so that each can be recognised and decoded on its own.
class FilePieces {
 public:
  explicit FilePieces(const std::string& path) : file_(std::fopen(ResolvePath(path).c_str(), "rb")) {}
  ~FilePieces() {
    if (file_) std::fclose(file_);
  }
  FilePieces(const FilePieces&) = delete;
  FilePieces& operator=(const FilePieces&) = delete;

  // False when the file could not be opened or a read failed.
  bool Good() const { return file_ != nullptr && !failed_; }
  std::uint64_t BytesRead() const { return bytesRead_; }
  // The next piece; false at the end of the file.
  bool Next(std::string& piece) {
    piece.swap(rest_);
    rest_.clear();
    if (!file_) return false;
    for (;;) {
      const std::size_t before = piece.size();
      piece.resize(before + kPieceSize);
      const std::size_t n = std::fread(piece.data() + before, 1, kPieceSize, file_);
      piece.resize(before + n);
      bytesRead_ += n;
      if (n == 0) {
        failed_ = failed_ || std::ferror(file_) != 0;
        return !piece.empty();
      }
      if (const std::size_t cut = PieceCut(piece); cut > 0) {
        rest_.assign(piece, cut);
        piece.resize(cut);
        return true;
      }
    }
  }

 private:
  std::FILE* file_;
  bool failed_ = false;
  std::uint64_t bytesRead_ = 0;
  std::string rest_;  // read beyond the last cut
};

}  // namespace

RecipeImport::RecipeImport(const RecipeFiles& files, std::string_view checksumFile) : appender_(files) {
  check_.Build(files.IndexFile, checksumFile);
}

ImportCounters RecipeImport::Import(ImportLines& in, ImportParser parser, UmlautOptions umlauts, ImportScreen& screen,
                                    std::vector<ImportProblem>& problems) {
  return Import(
      [&](const RecipeSink& deliver, std::vector<ImportProblem>& found) { parser(in, umlauts, deliver, found); },
      screen, problems);
}

ImportCounters RecipeImport::Import(const Source& source, ImportScreen& screen, std::vector<ImportProblem>& problems) {
  ImportCounters counters;
  const long storedBefore = appender_.RecordsWritten();
  const std::size_t problemsBefore = problems.size();
  std::size_t recipeProblems = problems.size();  // where the problems of the recipe being read begin
  const auto take = [&](ImportedRecipe&& recipe) {
    FitToRecord(recipe, problems);
    const std::string title60 = CheckedTitle(recipe.Value.Title);
    screen.ShowTitle(title60);
    bool taken = true;
    if (checkDuplicates_ && check_.IsDuplicate(title60)) {
      const DuplicateAnswer answer = dropAllDuplicates_ ? DuplicateAnswer::kDrop : screen.AskDuplicate();
      taken = answer == DuplicateAnswer::kTake || answer == DuplicateAnswer::kTakeAll;
      if (answer == DuplicateAnswer::kDropAll) dropAllDuplicates_ = true;
      if (answer == DuplicateAnswer::kTakeAll) checkDuplicates_ = false;
    }
    if (taken) {
      if (checkDuplicates_) check_.Take(title60);
      appender_.Append(recipe.Value);
      ++counters.Imported;
      if (appender_.Failure()) {
        stopped_ = true;  // the disk takes no more: the rest is not read
        return false;
      }
    } else {
      // A dropped recipe's hints are about nothing stored; skipped recipes before it stay named.
      problems.erase(std::remove_if(problems.begin() + static_cast<std::ptrdiff_t>(recipeProblems), problems.end(),
                                    [](const ImportProblem& p) { return !p.RecipeSkipped; }),
                     problems.end());
      ++counters.Duplicates;
    }
    recipeProblems = problems.size();
    screen.ShowCounters(counters);
    stopped_ = !screen.KeepGoing();
    counters.Cancelled = stopped_;
    return !stopped_;
  };
  source(take, problems);
  if ((counters.WriteFailure = appender_.TryFlush())) {
    stopped_ = true;
    counters.Imported = appender_.RecordsWritten() - storedBefore;
  } else {
    check_.Flush();
  }
  for (std::size_t i = problemsBefore; i < problems.size(); ++i)
    if (problems[i].RecipeSkipped) ++counters.Skipped;
  screen.ShowCounters(counters);
  return counters;
}

bool RecipeImport::ImportOutsideFile(ImportFile& input, UmlautOptions umlauts, ImportScreen& screen) {
  // The encoding is recognised from the whole file first, as if it were read whole.
  EncodingRecogniser recogniser;
  std::string piece;
  std::uint64_t size = 0;
  {
    FilePieces pieces(input.Path);
    while (pieces.Next(piece)) recogniser.Add(piece);
    input.Read = pieces.Good();
    size = pieces.BytesRead();
  }
  if (!input.Read) return false;
  input.Encoding = recogniser.Result();
  // A page is converted field by field; the characters it lacks are counted per recipe.
  const bool fileBytes = ReadsFileBytes(input.Parser);
  if (fileBytes) input.Encoding = input.Encoding == TextEncoding::Latin1 ? TextEncoding::Latin1 : TextEncoding::Utf8;
  OutsideTextDecoder decoder(fileBytes ? TextEncoding::Cp437 : input.Encoding);
  FilePieces pieces(input.Path);
  ImportLines in([&](std::string& out) {
    if (!pieces.Next(piece)) return false;
    screen.ShowProgress(pieces.BytesRead(), size);
    decoder.Decode(piece, out);
    return true;
  });
  input.Counters = Import(in, input.Parser, umlauts, screen, input.Problems);
  input.Unmapped = decoder.Unmapped();
  input.Invalid = decoder.Invalid();
  return true;
}

ImportCounters ImportRecipes(std::string_view text, ImportParser parser, UmlautOptions umlauts,
                             const RecipeFiles& files, std::string_view checksumFile, ImportScreen& screen,
                             std::vector<ImportProblem>& problems) {
  RecipeImport run(files, checksumFile);
  ImportLines in(text);
  return run.Import(in, parser, umlauts, screen, problems);
}

bool ReadsFileBytes(ImportParser parser) { return parser == WebPageImporter; }

std::vector<std::string> FilesBelow(const std::string& path) {
  std::vector<std::string> found;
  std::error_code ec;
  if (!std::filesystem::is_directory(path, ec)) return {path};
  for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) found.push_back(it->path().string());
  std::sort(found.begin(), found.end());
  return found;
}

namespace {

// A file read ahead by a parser of file bytes: its problems and recipes in
// the order the parser gave them, each recipe after the problems met before it.
struct ReadAhead {
  struct Step {
    std::vector<ImportProblem> problems;
    ImportedRecipe recipe;
    bool hasRecipe = false;
  };
  std::vector<Step> steps;
  TextEncoding encoding = TextEncoding::Utf8;
};

ReadAhead ReadFileAhead(ImportFile& input, UmlautOptions umlauts) {
  ReadAhead ahead;
  std::string bytes;
  input.Read = ReadWholeFile(input.Path, bytes);
  if (!input.Read) return ahead;
  // A page is converted field by field; the characters it lacks are counted per recipe.
  if (RecogniseEncoding(bytes) == TextEncoding::Latin1) ahead.encoding = TextEncoding::Latin1;
  std::vector<ImportProblem> problems;
  ImportLines in(bytes);
  input.Parser(
      in, umlauts,
      [&](ImportedRecipe&& recipe) {
        ahead.steps.push_back({std::move(problems), std::move(recipe), true});
        problems.clear();
        return true;
      },
      problems);
  ahead.steps.push_back({std::move(problems), {}, false});
  return ahead;
}

// Files read ahead on every core at once: so many at a time.
constexpr std::size_t kFilesAhead = 64;

}  // namespace

void ImportFiles(std::vector<ImportFile>& inputs, UmlautOptions umlauts, const RecipeFiles& files,
                 std::string_view checksumFile, ImportScreen& screen,
                 const std::function<void(const ImportFile&)>& done) {
  RecipeImport run(files, checksumFile);
  std::vector<ReadAhead> ahead;
  std::size_t aheadFrom = 0;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    ImportFile& input = inputs[i];
    screen.ShowProgress(i, inputs.size());
    if (ReadsFileBytes(input.Parser)) {
      // Pages are parsed apart from the database: the next ones are read on all cores, then taken in order.
      if (i >= aheadFrom + ahead.size()) {
        std::size_t end = i;
        while (end < inputs.size() && end < i + kFilesAhead && ReadsFileBytes(inputs[end].Parser)) ++end;
        ahead.assign(end - i, {});
        aheadFrom = i;
        std::vector<std::size_t> order(end - i);
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::for_each(std::execution::par, order.begin(), order.end(),
                      [&](std::size_t k) { ahead[k] = ReadFileAhead(inputs[aheadFrom + k], umlauts); });
      }
      ReadAhead& read = ahead[i - aheadFrom];
      input.Encoding = read.encoding;
      if (input.Read)
        input.Counters = run.Import(
            [&](const RecipeSink& deliver, std::vector<ImportProblem>& problems) {
              for (ReadAhead::Step& step : read.steps) {
                problems.insert(problems.end(), step.problems.begin(), step.problems.end());
                if (step.hasRecipe && !deliver(std::move(step.recipe))) return;
              }
            },
            screen, input.Problems);
      read = {};
    } else {
      run.ImportOutsideFile(input, umlauts, screen);
    }
    done(input);
    if (run.Stopped()) break;
  }
}

ImportCounters TotalCounters(const std::vector<ImportFile>& inputs) {
  ImportCounters total;
  for (const ImportFile& input : inputs) {
    total.Imported += input.Counters.Imported;
    total.Duplicates += input.Counters.Duplicates;
    total.Skipped += input.Counters.Skipped;
    total.Cancelled = total.Cancelled || input.Counters.Cancelled;
    if (input.Counters.WriteFailure) total.WriteFailure = input.Counters.WriteFailure;
  }
  return total;
}

long ReportNotes(const ImportFile& input) {
  return static_cast<long>(input.Problems.size()) + (input.Unmapped > 0 ? 1 : 0) + (input.Invalid > 0 ? 1 : 0);
}

namespace {

void AddLine(std::string& out, std::string_view text) {
  out += text;
  out += "\r\n";
}

void AddCounters(std::string& out, const ImportCounters& counters) {
  AddLine(out, "Importiert   : " + std::to_string(counters.Imported));
  AddLine(out, "Duplikate    : " + std::to_string(counters.Duplicates));
  AddLine(out, "Übersprungen : "_cp.str() + std::to_string(counters.Skipped));
  if (counters.Cancelled) AddLine(out, "Abgebrochen  : mit Esc, der Rest wurde nicht gelesen");
}

// A file's part of the report: its name, encoding, counters and problems.
void AddFilePart(std::string& out, const ImportFile& input) {
  AddLine(out, "Import-Datei : " + HostNameToScreen(input.Path));
  if (!input.Read) {
    AddLine(out, "               nicht lesbar, nichts importiert");
    return;
  }
  const char* encoding = input.Encoding == TextEncoding::Utf8     ? "UTF-8"
                         : input.Encoding == TextEncoding::Latin1 ? "Latin-1/Windows-1252"
                                                                  : "Codepage 437";
  AddLine(out, "Zeichensatz  : " + std::string(encoding));
  if (input.Unmapped > 0)
    AddLine(out, "               " + std::to_string(input.Unmapped) + " Zeichen ohne Entsprechung, ersetzt"_cp.str());
  if (input.Invalid > 0)
    AddLine(out, "               " + std::to_string(input.Invalid) + " ungültige Bytes, durch ? ersetzt"_cp.str());
  AddCounters(out, input.Counters);
  AddLine(out, "");
  if (input.Problems.empty()) AddLine(out, "Keine Hinweise.");
  for (const ImportProblem& p : input.Problems) AddLine(out, "Zeile " + std::to_string(p.Line) + ": " + p.Text);
}

}  // namespace

std::string ImportReport(std::string_view inputFile, const DecodedText& decoded, const ImportCounters& counters,
                         const std::vector<ImportProblem>& problems) {
  ImportFile input{std::string(inputFile), nullptr,         true,     decoded.Encoding,
                   decoded.Unmapped,       decoded.Invalid, counters, problems};
  return ImportReport(std::vector<ImportFile>{std::move(input)});
}

std::string ImportReport(const std::vector<ImportFile>& inputs) {
  std::string out;
  AddLine(out, std::string("Importbericht von \"Tellario\" v") + kVersion);
  bool stopped = false;
  for (const ImportFile& input : inputs) {
    AddLine(out, "");
    if (stopped) {
      // Files after a stop were never opened: not unreadable.
      AddLine(out, "Import-Datei : " + input.Path);
      AddLine(out, "               nicht gelesen, der Import wurde vorher abgebrochen");
      continue;
    }
    AddFilePart(out, input);
    stopped = input.Counters.Cancelled;
  }
  if (inputs.size() > 1) {
    AddLine(out, "");
    AddLine(out, "Gesamt (" + std::to_string(inputs.size()) + " Dateien)");
    AddCounters(out, TotalCounters(inputs));
  }
  return out;
}

}  // namespace tellario
