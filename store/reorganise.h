// Whole-RecipeBase operations: sorting the index, clearing every mark,
// rebuilding the files without dropped records (their dialogs are in
// databases/reorganise_dialogs.h).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/progress.h"
#include "store/recipe_base.h"
#include "store/store_io.h"

namespace tellario {

enum class SortKey { kTitle, kCategories };  // the whole record / bytes 60-119
enum class ReorganiseMode { kDeleteMarked, kPurge };

// Sorts numbers (from 0) of records of size bytes each (an index image, or
// keys cut from one) in ascending order of the records' bytes [offset,
// offset + width); unsigned bytes, on every core from kParallelRecords on.
void SortRecordNumbers(const char* records, std::size_t size, std::vector<std::uint32_t>& numbers, std::size_t offset,
                       std::size_t width);
// Sorts the first count 218-byte records of an index image in ascending
// byte order: by title an n log n sort over whole records; by categories in
// the order Shell's sort with halving gaps gives, which shows in the order of
// equal categories (within n log n all the same). progress gets the next character of "/-\|" before
// every pass (the title sort makes one).
void SortRecords(std::string& index, long count, SortKey key, const std::function<void(char)>& progress);

// Writes "#" into the MarkFlag of every record; the file is replaced in one step.
void ClearMarks(std::string_view indexPath);

struct ReorganiseResult {
  long Kept = 0;
  long Dropped = 0;
  std::vector<long> Damaged;      // old record numbers whose blocks were partly unreadable
  std::string FirstDamagedTitle;  // trimmed
};
// Rebuilds the three files without the dropped records (marked ones, or
// those flagged "$") through REZEPTE.IN$/.DA$/.ZU$ in dataDir, and puts the
// new files in place of the old ones in one change (FileChange) only when
// all are complete. A damaged record keeps its readable part. When no
// record is left, the files go.
// progress, when given, is told the records passed.
[[nodiscard]] ReorganiseResult RebuildRecipeBase(const RecipeFiles& files, std::string_view dataDir,
                                                 ReorganiseMode mode, const WorkProgress& progress = {});
// Drops the records flagged "$" from the index alone (after an edit): the
// index without them replaces the old one in one step, the order of the
// others kept; their blocks stay unreferenced in .DAT and .ZUT until the
// next rebuild. When no record is left, the files go. The failure when the
// index could not be read or replaced (it is unchanged then).
[[nodiscard]] std::optional<FileFailure> PurgeIndex(const RecipeFiles& files);

}  // namespace tellario
