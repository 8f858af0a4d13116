// The duplicate check of an import run: is an incoming title already in the
// database or among the recipes taken earlier in the same run?
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tellario {

// The 16-bit checksum of a 60-character title (length byte 60, then the title).
std::uint16_t TitleChecksum(std::string_view title60);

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
// 60-character title is stored: the check keeps a wide hash and the record
// number of each title, not the title, and reads a record only when its hash
// matches.
class DuplicateCheck {
 public:
  // The title field of a record (from 0) as the database holds it.
  using StoredTitle = std::function<std::string(long record)>;
  // Reads the titles of the index (none when it is missing) and writes
  // checksumFile anew; returns the number of index records.
  long Build(std::string_view indexPath, std::string_view checksumFile);
  static std::uint64_t Hash(std::string_view title60) { return std::hash<std::string_view>()(title60); }
  bool IsDuplicate(std::string_view title60, std::uint64_t hash, const StoredTitle& stored) const;
  // Remembers a taken title stored as the record; its checksum record goes into the file by Flush.
  void Take(std::string_view title60, std::uint64_t hash, long record);
  // Appends the records of the taken titles to the checksum file.
  void Flush();

 private:
  void Add(std::uint64_t hash, long record);

  std::string checksumFile_;
  // Open addressing by the titles' hashes (0: a free slot), at most half full:
  // a lookup mostly costs one cache line, where a node-based map costs two.
  std::vector<std::uint64_t> hashes_;
  std::vector<std::uint32_t> records_;
  std::size_t used_ = 0;
  std::string pending_;
};

}  // namespace tellario
