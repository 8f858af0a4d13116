// The export's writing pass: every record in index order, in runs of records
// that the cores write out side by side, the text formats from views into
// the mapped blocks. The pieces are written in order on a thread of their
// own, and the pages read are given back after every round of runs, so the
// pass holds about a round of the files beside the index at any size.
#include <algorithm>
#include <execution>
#include <optional>
#include <thread>
#include <vector>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/piece_writer.h"
#include "base/progress.h"
#include "interchange/export_format.h"
#include "interchange/web_export.h"
#include "store/recipe_reader.h"

namespace tellario {

namespace {

// Small runs keep a round's pieces small; many of them keep every core busy.
constexpr std::size_t kRunRecords = 256;
static_assert(kProgressStep % kRunRecords == 0);

// A run of records, written out by one core.
struct Run {
  std::size_t First = 0, End = 0;  // record numbers from 0
  std::string Text;
  long Count = 0;
  long Units = 0;
};

// What every run of one export writes with.
struct RunWriter {
  const std::string& Index;
  const RecipeReader& Reader;
  bool MarkedOnly;
  ExportFormat Format;
  ExportOptions Options;
  const WebPageWriter* Page;

  void Write(Run& run) const {
    RecipeIndexRecord record;
    Recipe recipe;
    RecipeView view;
    IngredientsEnd ingredientsEnd{};
    for (std::size_t n = run.First; n < run.End; ++n) {
      const std::size_t at = n * kRecordSize;
      if (MarkedOnly && Index[at + field::kMarkFlag.Offset] != kMarked) continue;
      // A damaged block gives what could be read.
      if (Page) {
        record.bytes.assign(Index, at, kRecordSize);
        (void)Reader.Read(record, recipe, ingredientsEnd);
        Page->Append(recipe, run.Text);
      } else {
        (void)Reader.Read(std::string_view(Index).substr(at, kRecordSize), view, ingredientsEnd);
        run.Units += AppendExportRecipe(view, Format, Options, ingredientsEnd, run.Text);
      }
      ++run.Count;
    }
  }
};

}  // namespace

long WriteExportFile(const RecipeFiles& files, bool markedOnly, ExportFormat format, ExportOptions options,
                     std::string_view path, long* uncoded, const ExportProgress& progress) {
  std::string index;
  if (!ReadWholeFile(files.IndexFile, index)) return -1;
  ReplacementFile file(path);
  PieceWriter pieces(file);
  const RecipeReader reader(files, index);
  std::optional<WebPageWriter> page;
  std::string text;
  if (format == ExportFormat::kWeb) {
    std::string table;  // without a table the units stay abbreviated
    (void)ReadWholeFile(Paths().ActiveUnitTable, table);
    page.emplace(table, ActiveUnitTableKind(), options.Umlauts);
    page->Begin(text);
    if (!pieces.Write(text)) return -1;
  }
  const RunWriter writer{index, reader, markedOnly, format, options, page ? &*page : nullptr};
  const std::size_t records = index.size() / kRecordSize;
  std::vector<Run> round(2 * std::max(4U, std::thread::hardware_concurrency()));
  long count = 0;
  long units = 0;
  for (std::size_t first = 0; first < records;) {
    std::size_t runs = 0;
    for (; runs < round.size() && first < records; ++runs, first += kRunRecords)
      round[runs] = {first, std::min(records, first + kRunRecords), std::move(round[runs].Text)};
    std::for_each(std::execution::par, round.begin(), round.begin() + static_cast<std::ptrdiff_t>(runs),
                  [&writer](Run& run) { writer.Write(run); });
    for (std::size_t i = 0; i < runs; ++i) {
      Run& run = round[i];
      if (progress && run.First % kProgressStep == 0) progress(count, run.First, records);
      if (!pieces.Write(run.Text)) return -1;
      count += run.Count;
      units += run.Units;
    }
    reader.ReleaseReadPages();
  }
  if (page) page->End(text);
  if (uncoded) *uncoded = units;
  return pieces.Write(text) && pieces.Finish() && file.Commit() ? count : -1;
}

}  // namespace tellario
