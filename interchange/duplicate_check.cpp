#include "interchange/duplicate_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/fileutil.h"
#include "base/textutil.h"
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

std::string CheckedTitle(std::string_view title) { return PadRight(Trim(title), field::kTitle.Width); }

long DuplicateCheck::Build(std::string_view indexPath, std::string_view checksumFile) {
  checksumFile_ = checksumFile;
  titles_.clear();
  taken_.clear();
  pending_.clear();
  index_.clear();
  if (FileExists(indexPath) && !ReadWholeFile(indexPath, index_)) FailOnFile(indexPath, std::strerror(errno));
  const long count = static_cast<long>(index_.size() / kRecordSize);
  std::string records;
  records.reserve(static_cast<std::size_t>(count) * 5);
  titles_.reserve(static_cast<std::size_t>(count) * 2);
  for (long n = 0; n < count; ++n) {
    const std::string_view title =
        std::string_view(index_).substr(static_cast<std::size_t>(n) * kRecordSize, field::kTitle.Width);
    AppendChecksumRecord(TitleChecksum(title), records);
    titles_.insert(title);
  }
  AppendToFile(checksumFile_, records, true);
  return count;
}

void DuplicateCheck::Take(const std::string& title60) {
  AppendChecksumRecord(TitleChecksum(title60), pending_);
  taken_.push_back(title60);
  titles_.insert(taken_.back());
}

void DuplicateCheck::Flush() {
  if (pending_.empty() || checksumFile_.empty()) return;
  AppendToFile(checksumFile_, pending_, false);
  pending_.clear();
}

}  // namespace tellario
