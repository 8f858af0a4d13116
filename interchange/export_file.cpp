// The export's writing pass: every record in index order, the text formats
// written from views into the mapped blocks, the file written in large
// pieces; the pages read are given back after each piece, so the pass holds
// about a piece of the files beside the index at any size.
#include <optional>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/piece_writer.h"
#include "base/progress.h"
#include "interchange/export_format.h"
#include "interchange/web_export.h"
#include "store/recipe_reader.h"

namespace tellario {

namespace {
constexpr std::size_t kWriteChunk = 8 << 20;
}

long WriteExportFile(const RecipeFiles& files, bool markedOnly, ExportFormat format, ExportOptions options,
                     std::string_view path, long* uncoded, const ExportProgress& progress) {
  std::string index;
  if (!ReadWholeFile(files.IndexFile, index)) return -1;
  ReplacementFile file(path);
  PieceWriter writer(file);
  const RecipeReader reader(files, index);
  std::string out;
  out.reserve(kWriteChunk + 65536);
  std::optional<WebPageWriter> page;
  if (format == ExportFormat::kWeb) {
    std::string table;  // without a table the units stay abbreviated
    (void)ReadWholeFile(Paths().ActiveUnitTable, table);
    page.emplace(table, ActiveUnitTableKind(), options.Umlauts);
    page->Begin(out);
  }
  RecipeIndexRecord record;
  Recipe recipe;
  RecipeView view;
  IngredientsEnd ingredientsEnd{};
  long count = 0;
  long units = 0;
  const std::size_t records = index.size() / kRecordSize;
  for (std::size_t at = 0; at + kRecordSize <= index.size(); at += kRecordSize) {
    if (progress && at / kRecordSize % kProgressStep == 0) progress(count, at / kRecordSize, records);
    if (markedOnly && index[at + field::kMarkFlag.Offset] != kMarked) continue;
    // A damaged block gives what could be read.
    if (page) {
      record.bytes.assign(index, at, kRecordSize);
      (void)reader.Read(record, recipe, ingredientsEnd);
      page->Append(recipe, out);
    } else {
      (void)reader.Read(std::string_view(index).substr(at, kRecordSize), view, ingredientsEnd);
      units += AppendExportRecipe(view, format, options, ingredientsEnd, out);
    }
    ++count;
    if (out.size() >= kWriteChunk) {
      if (!writer.Write(out)) return -1;
      reader.ReleaseReadPages();
    }
  }
  if (page) page->End(out);
  if (uncoded) *uncoded = units;
  return writer.Write(out) && writer.Finish() && file.Commit() ? count : -1;
}

}  // namespace tellario
