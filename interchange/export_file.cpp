// The export's writing pass: every record in index order, the recipes read
// from the mapped blocks, the file written in large pieces.
#include <optional>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/progress.h"
#include "interchange/export_format.h"
#include "interchange/web_export.h"
#include "store/recipe_reader.h"

namespace tellario {

namespace {
constexpr std::size_t kWriteChunk = 1 << 20;
}

long WriteExportFile(const RecipeFiles& files, bool markedOnly, ExportFormat format, ExportOptions options,
                     std::string_view path, long* uncoded, const ExportProgress& progress) {
  std::string index;
  if (!ReadWholeFile(files.IndexFile, index)) return -1;
  ReplacementFile file(path);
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
  IngredientsEnd ingredientsEnd{};
  long count = 0;
  long units = 0;
  const std::size_t records = index.size() / kRecordSize;
  for (std::size_t at = 0; at + kRecordSize <= index.size(); at += kRecordSize) {
    if (progress && at / kRecordSize % kProgressStep == 0) progress(count, at / kRecordSize, records);
    if (markedOnly && index[at + field::kMarkFlag.Offset] != kMarked) continue;
    record.bytes.assign(index, at, kRecordSize);
    (void)reader.Read(record, recipe, ingredientsEnd);  // a damaged block gives what could be read
    if (page)
      page->Append(recipe, out);
    else
      units += AppendExportRecipe(recipe, format, options, ingredientsEnd, out);
    ++count;
    if (out.size() >= kWriteChunk) {
      if (!file.Write(out)) return -1;
      out.clear();
    }
  }
  if (page) page->End(out);
  if (uncoded) *uncoded = units;
  return file.Write(out) && file.Commit() ? count : -1;
}

}  // namespace tellario
