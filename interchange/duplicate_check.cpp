#include "interchange/duplicate_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/fileutil.h"
#include "platform/console.h"
#include "store/recipe_base.h"
#include "store/store_io.h"

namespace tellario {

namespace {

// Appends the checksum as its 5-character record: decimal, padded with blanks.
void AppendChecksumRecord(std::uint16_t checksum, std::string& out) {
  char digits[6];
  const int n = std::snprintf(digits, sizeof digits, "%u", static_cast<unsigned>(checksum));
  out.append(digits, static_cast<std::size_t>(n));
  out.append(5 - static_cast<std::size_t>(n), ' ');
}

void AppendToFile(const std::string& path, std::string_view bytes, bool create) {
  StoreFile file(path, create ? StoreFile::kCreate : StoreFile::kWrite);
  file.WriteAt(file.Size(), bytes);
}

}  // namespace

std::uint16_t TitleChecksum(std::string_view title60) {
  std::uint16_t h = 0;
  const auto step = [&h](unsigned char byte) {
    h = static_cast<std::uint16_t>((h << 1) | (h >> 15));
    h ^= 0xABCD;
    h ^= byte;
  };
  step(static_cast<unsigned char>(field::kTitle.Width));
  for (std::size_t i = 0; i < field::kTitle.Width; ++i)
    step(i < title60.size() ? static_cast<unsigned char>(title60[i]) : ' ');
  return h;
}

long DuplicateCheck::Build(std::string_view indexPath, std::string_view checksumFile) {
  checksumFile_ = checksumFile;
  hashes_.clear();
  records_.clear();
  used_ = 0;
  pending_.clear();
  AppendToFile(checksumFile_, "", true);
  if (!FileExists(indexPath)) return 0;
  // The index is read in pieces of whole records: only the hashes stay.
  const StoreFile index(indexPath, StoreFile::kRead);
  if (!index.IsOpen()) FailOnFile(indexPath, std::strerror(errno));
  const long count = static_cast<long>(index.Size() / static_cast<off_t>(kRecordSize));
  constexpr long kPiece = 4096;
  std::string records;
  for (long n = 0; n < count; n += kPiece) {
    const long take = std::min(kPiece, count - n);
    const std::string piece = index.ReadAt(static_cast<off_t>(n) * static_cast<off_t>(kRecordSize),
                                           static_cast<std::size_t>(take) * kRecordSize);
    records.clear();
    for (long k = 0; k < take && (static_cast<std::size_t>(k) + 1) * kRecordSize <= piece.size(); ++k) {
      const std::string_view title =
          std::string_view(piece).substr(static_cast<std::size_t>(k) * kRecordSize, field::kTitle.Width);
      AppendChecksumRecord(TitleChecksum(title), records);
      Add(Hash(title), n + k);
    }
    AppendToFile(checksumFile_, records, false);
  }
  return count;
}

namespace {
// The slot's hash: 0 marks a free slot.
std::uint64_t SlotHash(std::uint64_t hash) { return hash == 0 ? 1 : hash; }
}  // namespace

void DuplicateCheck::Add(std::uint64_t hash, long record) {
  if (2 * (used_ + 1) > hashes_.size()) {
    std::vector<std::uint64_t> hashes(std::max<std::size_t>(1024, 2 * hashes_.size()), 0);
    std::vector<std::uint32_t> records(hashes.size());
    hashes.swap(hashes_);
    records.swap(records_);
    used_ = 0;
    for (std::size_t i = 0; i < hashes.size(); ++i)
      if (hashes[i] != 0) Add(hashes[i], records[i]);
  }
  const std::size_t mask = hashes_.size() - 1;
  std::size_t at = SlotHash(hash) & mask;
  while (hashes_[at] != 0) at = (at + 1) & mask;
  hashes_[at] = SlotHash(hash);
  records_[at] = static_cast<std::uint32_t>(record);
  ++used_;
}

bool DuplicateCheck::IsDuplicate(std::string_view title60, std::uint64_t hash, const StoredTitle& stored) const {
  if (hashes_.empty()) return false;
  const std::size_t mask = hashes_.size() - 1;
  for (std::size_t at = SlotHash(hash) & mask; hashes_[at] != 0; at = (at + 1) & mask)
    if (hashes_[at] == SlotHash(hash) && stored(records_[at]) == title60) return true;
  return false;
}

void DuplicateCheck::Take(std::string_view title60, std::uint64_t hash, long record) {
  AppendChecksumRecord(TitleChecksum(title60), pending_);
  Add(hash, record);
}

void DuplicateCheck::Flush() {
  if (pending_.empty() || checksumFile_.empty()) return;
  AppendToFile(checksumFile_, pending_, false);
  pending_.clear();
}

}  // namespace tellario
