// Whole index records changed in place, all or nothing. A record may cross a
// sector of the disk, so a power cut while it is written could leave its
// fields half new; a loop over many records could leave some changed. So the
// new records are first noted beside the index (SATZ.$$$, synced with a
// checksum), then written, the index synced and the note removed; a whole
// note found at start-up writes its records again.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/recipe_base.h"

namespace tellario {

class RecordBatch {
 public:
  explicit RecordBatch(std::string_view indexPath);
  // Record n is to hold record (a later Add of the same n wins).
  void Add(long n, const RecipeIndexRecord& record);
  // Writes every added record (none added: nothing to do). False, with
  // nothing written, when a record does not lie wholly in the existing index
  // or the note could not be written (errno set). An error once the note is
  // there ends the program: the next start finishes the write.
  [[nodiscard]] bool Commit();

 private:
  std::string indexPath_;
  std::vector<std::pair<long, std::string>> records_;
};

// Writes the whole record n (a batch of one).
[[nodiscard]] bool WriteRecord(std::string_view indexPath, long n, const RecipeIndexRecord& record);

// Writes again the records of a whole, valid note in the directory (a
// damaged note stands for a write that never started). The note itself is
// left for the work-file clean-up.
void FinishInterruptedRecordWrite(std::string_view dir);

}  // namespace tellario
