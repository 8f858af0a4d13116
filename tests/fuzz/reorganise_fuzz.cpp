// The reorganisation on arbitrary files: the rebuilt RecipeBase must read back
// whole, with every kept record's blocks inside the new files.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/fileutil.h"
#include "fuzz_support.h"
#include "store/reorganise.h"

using namespace tellario;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  fuzz::InstallConsole();
  const ReorganiseMode mode = data[0] & 1 ? ReorganiseMode::kPurge : ReorganiseMode::kDeleteMarked;
  const SortKey key = data[0] & 2 ? SortKey::kTitle : SortKey::kCategories;
  std::string_view parts[3];
  fuzz::SplitParts(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), parts);
  const std::string dir = fuzz::ScratchDir() + "/";
  const RecipeFiles files = DatabaseFiles(dir, "FUZZ");
  fuzz::WriteBytes(files.IndexFile, parts[0]);
  fuzz::WriteBytes(files.RecipeTextFile, parts[1]);
  fuzz::WriteBytes(files.IngredientFile, parts[2]);

  std::string index(parts[0]);
  SortRecords(index, static_cast<long>(index.size() / kRecordSize), key, [](char) {});
  if (index.size() != parts[0].size()) std::abort();
  {
    // The same records, in ascending order of the key's bytes.
    const std::size_t records = index.size() / kRecordSize;
    const std::size_t offset = key == SortKey::kTitle ? 0 : field::kCategories.Offset;
    const std::size_t width = key == SortKey::kTitle ? kRecordSize : 60;
    std::vector<std::string> before, after;
    for (std::size_t i = 0; i < records; ++i) {
      before.push_back(std::string(parts[0].substr(i * kRecordSize, kRecordSize)));
      after.push_back(index.substr(i * kRecordSize, kRecordSize));
      if (i > 0 && after[i - 1].compare(offset, width, after[i], offset, width) > 0) std::abort();
    }
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    if (before != after || index.substr(records * kRecordSize) != parts[0].substr(records * kRecordSize)) std::abort();
  }

  // What every kept recipe reads as before: its title and the readable part of its blocks.
  std::vector<std::pair<std::string, RecipeLines>> kept;
  RecipeIndexRecord record;
  for (long n = 1; ReadRecord(files.IndexFile, n, record); ++n) {
    const bool dropped = mode == ReorganiseMode::kDeleteMarked ? record.Marked() : record.DeleteFlag() == kToBeDropped;
    if (!dropped) kept.emplace_back(record.Title(), ReadRecipeLines(files, record));
  }

  const ReorganiseResult result = RebuildRecipeBase(files, dir, mode);
  const long count = RecipeCount(files.IndexFile);
  if (count != result.Kept || count != static_cast<long>(kept.size())) std::abort();
  for (long n = 1; n <= count; ++n) {
    if (!ReadRecord(files.IndexFile, n, record)) std::abort();
    std::string block;
    if (!ReadBlock(files.RecipeTextFile, record.TextBlock(), block)) std::abort();
    if (!ReadBlock(files.IngredientFile, record.IngredientBlock(), block)) std::abort();
    const auto& [title, lines] = kept[static_cast<std::size_t>(n - 1)];
    const RecipeLines now = ReadRecipeLines(files, record);
    if (record.Title() != title || !now.Complete || now.Ingredients != lines.Ingredients ||
        now.Preparation != lines.Preparation)
      std::abort();
  }
  for (const std::string& path : {files.IndexFile, files.RecipeTextFile, files.IngredientFile}) DeleteFile(path);
  return 0;
}
