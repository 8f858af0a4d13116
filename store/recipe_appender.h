// Appends many recipes with few writes (an import): the blocks of a batch go
// to .DAT and .ZUT first and their records to .IND after them, so the index
// never points at a block that is not yet written, whenever the run stops.
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "store/recipe_base.h"
#include "store/store_io.h"

namespace tellario {

class RecipeAppender {
 public:
  // durable: each file of a batch is synced after its write, so that the
  // blocks are on the disk before their records are written, and all of a
  // flush when it returns. batchBytes: how much is gathered before it is written.
  explicit RecipeAppender(const RecipeFiles& files, bool durable = false, std::size_t batchBytes = 4 << 20);
  // Gathers the recipe; its record is appended by a later Flush at the
  // latest. A full batch is written at once; when that fails (a full disk)
  // the batch is taken back (TryFlush), the failure kept, and nothing more
  // is gathered.
  RecipeIndexRecord Append(const Recipe& recipe);
  // The same for a recipe whose blocks and record's bytes were built already
  // (on another thread): the record gets the blocks' positions here.
  void Append(std::string_view textBlock, std::string_view ingredientBlock, std::string_view record);
  // Writes what is gathered: blocks first, then the records; a failure ends the program.
  void Flush();
  // The same, but a write that fails is taken back: the files are cut to
  // their length before the batch, the batch is dropped, and the failure
  // comes back (and stays) instead of ending the program.
  [[nodiscard]] std::optional<FileFailure> TryFlush();
  // The failure that stopped the appender, if any.
  const std::optional<FileFailure>& Failure() const { return failure_; }
  // How many records are in the index so far.
  long RecordsWritten() const { return static_cast<long>(indexSize_ / static_cast<off_t>(kRecordSize)); }
  // The same with the records gathered and not yet written.
  long Records() const { return RecordsWritten() + static_cast<long>(indexBytes_.size() / kRecordSize); }
  // The title field of record n (from 0) of those, written or gathered.
  std::string StoredTitle(long n) const;

 private:
  // Builds a block at the end of pending and gives its place in the file.
  template <typename Build>
  BlockPosition Gather(const std::string& path, off_t fileSize, std::string& pending, const Build& build);
  // Adds the record's bytes to the pending records with the blocks' positions; a full batch is written.
  void Finish(std::string_view record, const BlockPosition& text, const BlockPosition& ingredients);

  std::string textPath_, ingredientPath_, indexPath_;
  StoreFile text_, ingredients_, index_;
  off_t textSize_ = 0, ingredientSize_ = 0, indexSize_ = 0;
  std::string textBytes_, ingredientBytes_, indexBytes_;
  bool durable_;
  std::size_t batchBytes_;
  std::optional<FileFailure> failure_;
};

// Appends one recipe (the editor's save), on the disk when it returns: the
// save may then drop the old version. A write that fails (a full disk) is
// taken back and comes back instead of ending the program.
[[nodiscard]] std::optional<FileFailure> TryAppendRecipe(const RecipeFiles& files, const Recipe& recipe);

}  // namespace tellario
