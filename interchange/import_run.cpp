#include "interchange/import_run.h"

#include <tbb/task_arena.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <execution>
#include <filesystem>
#include <future>
#include <memory>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "catalogs/category_table.h"
#include "interchange/duplicate_check.h"
#include "interchange/exchange_importer.h"
#include "interchange/import_text.h"
#include "interchange/meal_master_import.h"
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
  fit.CutQuoted(r.Title, field::kTitle.Width, BreakAt(r.Title, field::kTitle.Width), "Titel", from.Title);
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

constexpr std::size_t kPieceSize = 1 << 17;
// A file in parts that has no place to cut in so many bytes is read on as a whole.
constexpr std::size_t kMostHeld = 4 << 20;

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

  // Appends up to a piece's bytes as they come, cut nowhere; false at the end of the file.
  bool Append(std::string& to) {
    if (!file_) return false;
    const std::size_t before = to.size();
    to.resize(before + kPieceSize);
    const std::size_t n = std::fread(to.data() + before, 1, kPieceSize, file_);
    to.resize(before + n);
    bytesRead_ += n;
    failed_ = failed_ || std::ferror(file_) != 0;
    return n > 0;
  }
  // False when the file could not be opened or a read failed.
  bool Good() const { return file_ != nullptr && !failed_; }
  std::uint64_t BytesRead() const { return bytesRead_; }
  // The next piece; false at the end of the file.
  bool Next(std::string& piece) {
    piece.swap(rest_);
    rest_.clear();
    while (Append(piece)) {
      if (const std::size_t cut = PieceCut(piece); cut > 0) {
        rest_.assign(piece, cut);
        piece.resize(cut);
        return true;
      }
    }
    return !piece.empty();
  }

 private:
  std::FILE* file_;
  bool failed_ = false;
  std::uint64_t bytesRead_ = 0;
  std::string rest_;  // read beyond the last cut
};

// Runs work on the cores over the items that produce gives, and hands each
// worked item to take on the calling thread, in the order produced; at most
// window items are held at once, and they are used again (produce finds a
// used one, with its memory). A false from take ends the run. The work is
// enqueued, not spawned: a spawned task may wait for the thread that spawned
// it, which here waits for its result.
template <typename Item, typename Produce, typename Work, typename Take>
void InOrderOnCores(std::size_t window, Produce produce, Work work, Take take) {
  struct Slot {
    Item item;
    std::promise<void> done;
  };
  std::vector<std::unique_ptr<Slot>> spare;
  std::deque<std::pair<std::unique_ptr<Slot>, std::future<void>>> held;
  bool more = true;
  for (;;) {
    while (more && held.size() < window) {
      std::unique_ptr<Slot> slot = spare.empty() ? std::make_unique<Slot>() : std::move(spare.back());
      if (!spare.empty()) spare.pop_back();
      if (!(more = produce(slot->item))) break;
      slot->done = std::promise<void>();
      std::future<void> ready = slot->done.get_future();
      tbb::this_task_arena::enqueue([s = slot.get(), &work] {
        try {
          work(s->item);
          s->done.set_value();
        } catch (...) {
          s->done.set_exception(std::current_exception());
        }
      });
      held.emplace_back(std::move(slot), std::move(ready));
    }
    if (held.empty()) break;
    try {
      held.front().second.get();
    } catch (...) {
      // The others still use their items: they end before the items go.
      for (std::size_t i = 1; i < held.size(); ++i) held[i].second.wait();
      throw;
    }
    const bool going = take(held.front().first->item);
    spare.push_back(std::move(held.front().first));
    held.pop_front();
    if (!going) break;
  }
  // The items still worked on are not taken, but they must end before they go.
  for (auto& [slot, ready] : held) ready.wait();
}

// As many items as the cores can work on, and a few read ahead.
std::size_t Window() { return static_cast<std::size_t>(tbb::this_task_arena::max_concurrency()) + 4; }

// Fits the recipe to the record and builds its blocks at the end of text and
// ingredients; its record comes back without the blocks' positions.
RecipeIndexRecord BuildImported(ImportedRecipe& recipe, std::vector<ImportProblem>& problems, std::string& text,
                                std::string& ingredients) {
  FitToRecord(recipe, problems);
  AppendPreparationBlock(text, recipe.Value.Preparation);
  AppendIngredientBlock(ingredients, recipe.Value.Ingredients);
  return BuildRecord(recipe.Value, {}, {});
}

// The hash of a record's title for the duplicate check.
std::uint64_t TitleHash(std::string_view record) {
  return DuplicateCheck::Hash(record.substr(field::kTitle.Offset, field::kTitle.Width));
}

// The number of lines of a text as ImportLines counts them, when it ends with a line end.
long LineEnds(std::string_view text) {
  long lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
  return lines;
}

// Where a file in the parser's format may be cut for its parts to be parsed apart; none for the other formats.
const RecipeFrame* FrameOf(ImportParser parser) {
  if (parser == MealMasterImporter) return &kMealMasterFrame;
  if (parser == ExchangeImporter) return &kExchangeFrame;
  return nullptr;
}

// A part of an outside file that starts where a parse may start afresh, and
// what its parse on one of the cores made of it.
struct FilePart {
  std::string Bytes;
  std::uint64_t ReadTo = 0;  // the file's bytes up to the part's end
  struct Taken {
    std::size_t ProblemsEnd, TextEnd, IngredientsEnd;  // where its problems and blocks end
    std::uint64_t Hash;                                // of its title
  };
  std::vector<Taken> Recipes;
  std::vector<ImportProblem> Problems;  // line numbers counted from the part's start
  std::string Text, Ingredients;        // the blocks of its recipes, one after another
  std::string Records;                  // their records, without the blocks' positions
  long Lines = 0, Unmapped = 0, Invalid = 0;

  std::string Decoded;

  // Empty again, with the memory it had.
  void Clear() {
    Bytes.clear();
    Recipes.clear();
    Problems.clear();
    Text.clear();
    Ingredients.clear();
    Records.clear();
  }
  void Parse(ImportParser parser, TextEncoding encoding, const ParseOptions& options) {
    OutsideTextDecoder decoder(encoding);
    std::string& decoded = Decoded;
    decoded.clear();
    decoder.Decode(Bytes, decoded);
    Unmapped = decoder.Unmapped();
    Invalid = decoder.Invalid();
    Lines = LineEnds(decoded);
    ImportLines in(decoded);
    parser(
        in, options,
        [&](ImportedRecipe&& recipe) {
          const RecipeIndexRecord record = BuildImported(recipe, Problems, Text, Ingredients);
          Records += record.bytes;
          Recipes.push_back({Problems.size(), Text.size(), Ingredients.size(), TitleHash(record.bytes)});
          return true;
        },
        Problems);
  }
};

}  // namespace

ImportTables CurrentImportTables() {
  std::string categories;
  (void)ReadWholeFile(Paths().DataDir + "REZEPTE.KAT", categories);  // without the catalog no category is known
  ImportTables tables{ActiveUnitTableKind(), {}, LoadCategoryMap()};
  for (const std::string& record : CategoryRecords(categories)) tables.KnownCategories.push_back(Trim(record));
  return tables;
}

RecipeImport::RecipeImport(const RecipeFiles& files, std::string_view checksumFile)
    : tables_(CurrentImportTables()), appender_(files, true) {
  check_.Build(files.IndexFile, checksumFile);
}

ImportCounters RecipeImport::Import(ImportLines& in, ImportParser parser, UmlautOptions umlauts, ImportScreen& screen,
                                    std::vector<ImportProblem>& problems) {
  return Import([&](const RecipeSink& deliver,
                    std::vector<ImportProblem>& found) { parser(in, Options(umlauts), deliver, found); },
                screen, problems);
}

RecipeImport::Pass RecipeImport::Begin(ImportScreen& screen, std::vector<ImportProblem>& problems) const {
  return {{}, screen, problems, problems.size(), problems.size(), appender_.RecordsWritten()};
}

bool RecipeImport::Take(std::string_view text, std::string_view ingredients, std::string_view record,
                        std::uint64_t hash, Pass& pass) {
  const std::string_view title60 = record.substr(field::kTitle.Offset, field::kTitle.Width);
  title_.assign(title60);
  pass.Screen.ShowTitle(title_);
  bool taken = true;
  if (checkDuplicates_ && check_.IsDuplicate(title60, hash, [this](long n) { return appender_.StoredTitle(n); })) {
    const DuplicateAnswer answer = dropAllDuplicates_ ? DuplicateAnswer::kDrop : pass.Screen.AskDuplicate();
    taken = answer == DuplicateAnswer::kTake || answer == DuplicateAnswer::kTakeAll;
    if (answer == DuplicateAnswer::kDropAll) dropAllDuplicates_ = true;
    if (answer == DuplicateAnswer::kTakeAll) checkDuplicates_ = false;
  }
  std::vector<ImportProblem>& problems = pass.Problems;
  if (taken) {
    if (checkDuplicates_) check_.Take(title60, hash, appender_.Records());
    appender_.Append(text, ingredients, record);
    ++pass.Counters.Imported;
    if (appender_.Failure()) {
      stopped_ = true;  // the disk takes no more: the rest is not read
      return false;
    }
  } else {
    // A dropped recipe's hints are about nothing stored; skipped recipes before it stay named.
    problems.erase(std::remove_if(problems.begin() + static_cast<std::ptrdiff_t>(pass.RecipeProblems), problems.end(),
                                  [](const ImportProblem& p) { return !p.RecipeSkipped; }),
                   problems.end());
    ++pass.Counters.Duplicates;
  }
  pass.RecipeProblems = problems.size();
  pass.Screen.ShowCounters(pass.Counters);
  stopped_ = !pass.Screen.KeepGoing();
  pass.Counters.Cancelled = stopped_;
  return !stopped_;
}

ImportCounters RecipeImport::End(Pass& pass) {
  ImportCounters& counters = pass.Counters;
  if ((counters.WriteFailure = appender_.TryFlush())) {
    stopped_ = true;
    counters.Imported = appender_.RecordsWritten() - pass.StoredBefore;
  } else {
    check_.Flush();
  }
  for (std::size_t i = pass.ProblemsBefore; i < pass.Problems.size(); ++i)
    if (pass.Problems[i].RecipeSkipped) ++counters.Skipped;
  pass.Screen.ShowCounters(counters);
  return counters;
}

RecipeSink RecipeImport::Sink(Pass& pass, std::string& text, std::string& ingredients) {
  return [this, &pass, &text, &ingredients](ImportedRecipe&& recipe) {
    text.clear();
    ingredients.clear();
    const RecipeIndexRecord record = BuildImported(recipe, pass.Problems, text, ingredients);
    return Take(text, ingredients, record.bytes, TitleHash(record.bytes), pass);
  };
}

ImportCounters RecipeImport::Import(const Source& source, ImportScreen& screen, std::vector<ImportProblem>& problems) {
  Pass pass = Begin(screen, problems);
  std::string text, ingredients;
  source(Sink(pass, text, ingredients), problems);
  return End(pass);
}

void RecipeImport::ImportInParts(ImportFile& input, UmlautOptions umlauts, ImportScreen& screen,
                                 const RecipeFrame& frame, std::uint64_t size) {
  Pass pass = Begin(screen, input.Problems);
  FilePieces pieces(input.Path);
  std::string held;          // read and not yet in a part
  std::size_t searched = 0;  // no cut lies in held before this
  bool ended = false, unframed = false;
  long lines = 0;  // before the part taken next
  InOrderOnCores<FilePart>(
      Window(),
      [&](FilePart& part) {
        for (;;) {
          ended = ended || !pieces.Append(held);
          const std::size_t cut = ended ? held.size() : LastRecipeCut(held, searched, frame);
          if (cut == 0) {
            if (ended) return false;
            if ((unframed = held.size() > kMostHeld)) return false;
            // A cut needs the lines around it: the last lines are searched again with the next piece.
            searched = held.size() > kPieceSize / 4 ? held.size() - kPieceSize / 4 : 0;
            continue;
          }
          part.Clear();
          part.Bytes.swap(held);  // only the bytes after the cut are copied
          held.assign(part.Bytes, cut);
          part.Bytes.resize(cut);
          searched = 0;
          part.ReadTo = pieces.BytesRead() - held.size();
          return true;
        }
      },
      [&](FilePart& part) { part.Parse(input.Parser, input.Encoding, Options(umlauts)); },
      [&](FilePart& part) {
        std::size_t problemsFrom = 0, textFrom = 0, ingredientsFrom = 0;
        const auto addProblems = [&](std::size_t to) {
          for (; problemsFrom < to; ++problemsFrom) {
            ImportProblem& p = part.Problems[problemsFrom];
            p.Line += lines;
            input.Problems.push_back(std::move(p));
          }
        };
        std::size_t record = 0;
        for (const FilePart::Taken& taken : part.Recipes) {
          addProblems(taken.ProblemsEnd);
          const std::string_view text = std::string_view(part.Text).substr(textFrom, taken.TextEnd - textFrom);
          const std::string_view ingredients =
              std::string_view(part.Ingredients).substr(ingredientsFrom, taken.IngredientsEnd - ingredientsFrom);
          textFrom = taken.TextEnd;
          ingredientsFrom = taken.IngredientsEnd;
          const std::string_view bytes = std::string_view(part.Records).substr(record++ * kRecordSize, kRecordSize);
          if (!Take(text, ingredients, bytes, taken.Hash, pass)) return false;
        }
        addProblems(part.Problems.size());
        lines += part.Lines;
        input.Unmapped += part.Unmapped;
        input.Invalid += part.Invalid;
        screen.ShowProgress(part.ReadTo, size);
        return true;
      });
  if (unframed && !stopped_) {
    // Long without a place to cut (no frame lines): the rest is parsed here, as it is read.
    OutsideTextDecoder decoder(input.Encoding);
    ImportLines in([&](std::string& out) {
      const bool more = pieces.Append(held);
      const std::size_t cut = more ? PieceCut(held) : held.size();
      if (cut == 0 && !more) return false;
      decoder.Decode(std::string_view(held).substr(0, cut), out);
      held.erase(0, cut);
      screen.ShowProgress(pieces.BytesRead(), size);
      return true;
    });
    const std::size_t from = input.Problems.size();
    std::string text, ingredients;
    input.Parser(in, Options(umlauts), Sink(pass, text, ingredients), input.Problems);
    for (std::size_t i = from; i < input.Problems.size(); ++i) input.Problems[i].Line += lines;
    input.Unmapped += decoder.Unmapped();
    input.Invalid += decoder.Invalid();
  }
  input.Counters = End(pass);
}

bool RecipeImport::ImportOutsideFile(ImportFile& input, UmlautOptions umlauts, ImportScreen& screen) {
  // The encoding is recognised from the whole file first, as if it were read whole: its pieces on the cores.
  EncodingRecogniser recogniser;
  std::uint64_t size = 0;
  {
    FilePieces pieces(input.Path);
    InOrderOnCores<std::pair<std::string, EncodingRecogniser>>(
        Window(),
        [&](auto& piece) {
          piece.second = {};
          return pieces.Next(piece.first);
        },
        [](auto& piece) { piece.second.Add(piece.first); },
        [&](auto& piece) {
          recogniser.Add(piece.second);
          return true;
        });
    input.Read = pieces.Good();
    size = pieces.BytesRead();
  }
  if (!input.Read) return false;
  input.Encoding = recogniser.Result();
  // A page is converted field by field; the characters it lacks are counted per recipe.
  const bool fileBytes = ReadsFileBytes(input.Parser);
  if (fileBytes) input.Encoding = input.Encoding == TextEncoding::Latin1 ? TextEncoding::Latin1 : TextEncoding::Utf8;
  if (const RecipeFrame* frame = FrameOf(input.Parser)) {
    ImportInParts(input, umlauts, screen, *frame, size);
    return true;
  }
  OutsideTextDecoder decoder(fileBytes ? TextEncoding::Cp437 : input.Encoding);
  FilePieces pieces(input.Path);
  std::string piece;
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

ReadAhead ReadFileAhead(ImportFile& input, const ParseOptions& options) {
  ReadAhead ahead;
  std::string bytes;
  input.Read = ReadWholeFile(input.Path, bytes);
  if (!input.Read) return ahead;
  // A page is converted field by field; the characters it lacks are counted per recipe.
  if (RecogniseEncoding(bytes) == TextEncoding::Latin1) ahead.encoding = TextEncoding::Latin1;
  std::vector<ImportProblem> problems;
  ImportLines in(bytes);
  input.Parser(
      in, options,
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
                      [&](std::size_t k) { ahead[k] = ReadFileAhead(inputs[aheadFrom + k], run.Options(umlauts)); });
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
