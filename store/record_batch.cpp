/*
 * Overwrites index records at their places, with a checksummed note to resume from after an
 * interruption. Commit checks the collected records, writes the note, then the records, and
 * removes the note last. FinishInterruptedRecordWrite parses a note it finds and runs the same
 * WriteRecords, so NoteText and ParseNote must agree on the layout byte for byte.
 */
#include "store/record_batch.h"

#include <zlib.h>

#include <cerrno>
#include <charconv>
#include <cstdio>

#include "base/fileutil.h"
#include "base/work_files.h"
#include "store/store_io.h"

namespace tellario {
namespace {

constexpr std::size_t kChecksumWidth = 8;  // crc32 in hex

// The file of that name in dir (with or without its trailing "/").
std::string InDirectory(std::string_view dir, std::string_view name) {
  return std::string(dir) + (dir.ends_with('/') ? "" : "/") + std::string(name);
}

std::string NotePath(std::string_view dir) { return InDirectory(dir, work_file::kRecordNote); }

std::string Checksum(std::string_view bytes) {
  const auto crc = ::crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
  char hex[kChecksumWidth + 1];
  // Zero padding keeps the width fixed: a crc of 0x1a2b becomes 00001a2b, so ParseNote can cut the
  // checksum off by length alone.
  std::snprintf(hex, sizeof hex, "%08lx", crc);
  return hex;
}

// The division ignores a partial record at the end: 500 bytes hold 2 whole records of 218, so n =
// 3 is refused.
bool LiesInFile(long n, off_t size) { return n >= 1 && n <= size / static_cast<off_t>(kRecordSize); }

// The note: the index's file name, then per record its number and its 218
// bytes, each number on a line of its own, then the checksum of all before.
std::string NoteText(std::string_view indexName, const std::vector<std::pair<long, std::string>>& records) {
  std::string note = std::string(indexName) + "\r\n";
  note.reserve(note.size() + records.size() * (kRecordSize + 10) + kChecksumWidth);
  for (const auto& [n, bytes] : records) note += std::to_string(n) + "\r\n" + bytes;
  return note + Checksum(note);
}

// The index name and records of a note; false when it is damaged anywhere.
bool ParseNote(std::string_view note, std::string& indexName, std::vector<std::pair<long, std::string>>& records) {
  if (note.size() < kChecksumWidth) return false;
  const std::string_view body = note.substr(0, note.size() - kChecksumWidth);
  if (Checksum(body) != note.substr(body.size())) return false;
  std::size_t at = body.find("\r\n");
  if (at == std::string_view::npos) return false;
  indexName = body.substr(0, at);
  for (at += 2; at < body.size();) {
    // Record bytes may themselves hold a line break, so only the number is searched for and the
    // record is skipped by length. After a 4-character name at is 6; the number 12 ends at 8, its
    // record starts at 10 and the next number at 228.
    const std::size_t end = body.find("\r\n", at);
    long n = 0;
    if (end == std::string_view::npos) return false;
    const auto [last, error] = std::from_chars(body.data() + at, body.data() + end, n);
    if (error != std::errc() || last != body.data() + end || body.size() - (end + 2) < kRecordSize) return false;
    records.emplace_back(n, std::string(body.substr(end + 2, kRecordSize)));
    at = end + 2 + kRecordSize;
  }
  return IsPlainFileName(indexName);
}

// Records go out in the order added, which lets a later one for the same n win. The sync must be
// done before the note is removed.
void WriteRecords(StoreFile& index, const std::vector<std::pair<long, std::string>>& records) {
  for (const auto& [n, bytes] : records) index.WriteAt(RecordPosition(n), bytes);
  index.Sync();
}

}  // namespace

RecordBatch::RecordBatch(std::string_view indexPath) : indexPath_(ResolvePath(indexPath)) {}

void RecordBatch::Add(long n, const RecipeIndexRecord& record) { records_.emplace_back(n, record.bytes); }

bool RecordBatch::Commit() {
  if (records_.empty()) return true;
  StoreFile index(indexPath_, StoreFile::kUpdate);
  if (!index.IsOpen()) return false;
  const off_t size = index.Size();
  // The whole batch is checked before the note is written, so one bad number leaves the index
  // unchanged.
  for (const auto& [n, bytes] : records_)
    if (bytes.size() != kRecordSize || !LiesInFile(n, size)) return false;
  const std::string dir = DirectoryOf(indexPath_), note = NotePath(dir);
  CountFileStep();
  if (!ReplaceFile(note, NoteText(FileNameOf(indexPath_), records_))) return false;
  WriteRecords(index, records_);
  CountFileStep();
  DeleteFile(note);
  SyncDirectory(dir);  // an old note must not come back over later changes
  // Only success empties the batch; after false the records are still held for another Commit.
  records_.clear();
  return true;
}

bool WriteRecord(std::string_view indexPath, long n, const RecipeIndexRecord& record) {
  RecordBatch batch(indexPath);
  batch.Add(n, record);
  return batch.Commit();
}

void FinishInterruptedRecordWrite(std::string_view dir) {
  std::string note, indexName;
  std::vector<std::pair<long, std::string>> records;
  if (!FileExists(NotePath(dir)) || !ReadWholeFile(NotePath(dir), note) || !ParseNote(note, indexName, records)) return;
  StoreFile index(InDirectory(dir, indexName), StoreFile::kUpdate);
  if (!index.IsOpen()) return;
  const off_t size = index.Size();
  // Numbers outside the present index are dropped and the rest still written; repeating a write
  // that had already arrived puts the same bytes in the same places.
  std::erase_if(records, [size](const auto& record) { return !LiesInFile(record.first, size); });
  WriteRecords(index, records);
}

}  // namespace tellario
