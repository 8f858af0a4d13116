// A change of several files in one directory with one commit point: a crash
// at any moment leaves every file old or every file new (or removed).
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tellario {

// The mark that says a change's new files are complete; it names them.
inline constexpr std::string_view kFileChangeMark = "AENDERN.OK$";

class FileChange {
 public:
  // dir: the directory of the targets (with or without its trailing "/").
  explicit FileChange(std::string_view dir);
  // The complete new file work (a name in dir, or "SUB/name" in a
  // directory below it) goes to the name target in dir. Files go in place
  // in the order they were added.
  void Replace(std::string work, std::string target);
  // The file target in dir is removed, in its turn among the files put in place.
  void Remove(std::string target);
  // Syncs the new files, writes the mark, puts the files in place and
  // removes the mark. False when the mark could not be written: then
  // nothing changed and the work files are still there.
  [[nodiscard]] bool Commit();

 private:
  std::string dir_;
  std::vector<std::pair<std::string, std::string>> files_;
};

// Finishes a change of dir whose mark was written (the renames not yet
// done) and removes the mark; without a mark nothing happens (the work
// files of an unmarked change are for the start-up's clean-up).
void RollForwardFileChange(std::string_view dir);

}  // namespace tellario
