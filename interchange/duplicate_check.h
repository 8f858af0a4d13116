// The duplicate check of an import run: is an incoming title already in the
// database or among the recipes taken earlier in the same run?
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>

namespace tellario {

// The 16-bit checksum of a 60-character title (length byte 60, then the title).
std::uint16_t TitleChecksum(std::string_view title60);
// The title as the check compares it: trimmed, cut to 60 and padded to 60.
std::string CheckedTitle(std::string_view title);

// What becomes of a recipe whose title is known, as the question's keys give it.
enum class DuplicateAnswer {
  kDrop,     // V: Verwerfen
  kDropAll,  // R: Immer Verwerfen (this one and every later duplicate)
  kTake,     // A: Aufnehmen
  kTakeAll,  // I: Immer Aufnehmen (no more checks in this run)
};

// The titles known in one run. CRC.DAT holds their checksums, one 5-character
// record each, for as long as the run lasts. A checksum repeats among a few
// hundred titles, so a recipe counts as a duplicate only when its whole
// 60-character title is known; the titles are kept in memory, so no file is
// read per recipe.
class DuplicateCheck {
 public:
  // Reads the titles of the index (none when it is missing) and writes
  // checksumFile anew; returns the number of index records.
  long Build(std::string_view indexPath, std::string_view checksumFile);
  bool IsDuplicate(std::string_view title60) const { return titles_.count(title60) != 0; }
  // Remembers a taken title; its checksum record goes into the file by Flush.
  void Take(const std::string& title60);
  // Appends the records of the taken titles to the checksum file.
  void Flush();

 private:
  std::string checksumFile_;
  std::string index_;              // the index file's bytes: its titles are looked up in place
  std::deque<std::string> taken_;  // the titles taken in this run (stable addresses)
  std::unordered_set<std::string_view> titles_;
  std::string pending_;
};

}  // namespace tellario
