#include "store/reorganise.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <execution>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

#include "base/file_change.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "base/work_files.h"
#include "platform/console.h"
#include "store/store_io.h"

namespace tellario {

namespace {

// The reorganisation's work files (the same names whatever the database).
constexpr std::string_view kWorkFiles[3] = {work_file::kRebuiltIngredients, work_file::kRebuiltText,
                                            work_file::kRebuiltIndex};
constexpr std::size_t kFlushSize = 1 << 20;

[[noreturn]] void FailOn(const std::string& path) { FailOnFileError(path, errno); }

// Appends to a new work file through one buffer.
class AppendWriter {
 public:
  explicit AppendWriter(const std::string& path) : file_(path, StoreFile::kCreate) {}
  long long Size() const { return written_ + static_cast<long long>(buffer_.size()); }
  void Append(std::string_view bytes) {
    CountFileStep();
    buffer_ += bytes;
    if (buffer_.size() >= kFlushSize) Flush();
  }
  // Copies length bytes of source at offset to the end, in the kernel.
  void CopyFrom(const StoreFile& source, long long offset, long long length) {
    Flush();
    file_.CopyFrom(source, static_cast<off_t>(offset), length, static_cast<off_t>(written_));
    file_.StartWriteback(static_cast<off_t>(written_), length);
    written_ += length;
  }
  // Writes what is buffered and flushes the file to disk.
  void Finish() {
    Flush();
    file_.Sync();
  }

 private:
  void Flush() {
    if (buffer_.empty()) return;
    file_.WriteAt(static_cast<off_t>(written_), buffer_);
    // The disk starts on it while the next megabyte is gathered.
    file_.StartWriteback(static_cast<off_t>(written_), static_cast<long long>(buffer_.size()));
    written_ += static_cast<long long>(buffer_.size());
    buffer_.clear();
  }
  StoreFile file_;
  std::string buffer_;
  long long written_ = 0;
};

// Copies the kept blocks of one file into its work file. Blocks that lay
// side by side in the old file go over as one run: a long run in one copy
// inside the kernel, a short one through the writer's buffer. Short runs that
// follow each other come from a window of the old file read a megabyte at a
// time; one elsewhere is read alone. Nothing of the old file is held beyond
// the window, whatever its size.
class BlockCopier {
 public:
  // starts: where the source's blocks begin (BlockStartsIn).
  BlockCopier(const std::string& source, const std::string& target, std::vector<long long> starts)
      : in_(source, StoreFile::kRead),
        size_(in_.IsOpen() ? static_cast<long long>(in_.Size()) : 0),
        out_(target),
        starts_(std::move(starts)) {}
  // Copies the block's own readable part; moved gets its new place. False
  // when part of the block could not be read or ran into the next block (a
  // damaged record).
  bool Copy(BlockPosition block, BlockPosition& moved) {
    moved = {out_.Size() + runLength_, 0, true};
    const bool own = LimitToOwnBytes(block, starts_, size_);
    BlockPosition part;
    const bool whole = BlockPartIn(size_, block, part) && own;
    if (part.Length > 0) {
      if (part.Offset != runStart_ + runLength_) EndRun();
      if (runLength_ == 0) runStart_ = part.Offset;
      runLength_ += part.Length;
    }
    moved.Length = part.Length;
    return whole;
  }
  // Copies the last run and flushes the work file to disk.
  void Finish() {
    EndRun();
    out_.Finish();
  }

 private:
  static constexpr long long kKernelCopy = 64 << 10;  // runs from this length on
  static constexpr long long kWindow = 1 << 20;
  void EndRun() {
    if (runLength_ >= kKernelCopy)
      out_.CopyFrom(in_, runStart_, runLength_);
    else if (runLength_ > 0)
      out_.Append(ShortRun());
    runLength_ = 0;
  }
  // The short run's bytes (runs are shorter than the window).
  std::string_view ShortRun() {
    const long long windowEnd = windowStart_ + windowLength_;
    if (runStart_ < windowStart_ || runStart_ + runLength_ > windowEnd) {
      const bool onward = runStart_ >= windowStart_ && runStart_ < windowEnd + kWindow;
      windowStart_ = runStart_;
      windowLength_ = static_cast<long long>(in_.ReadInto(static_cast<off_t>(runStart_), window_.get(),
                                                          static_cast<std::size_t>(onward ? kWindow : runLength_)));
    }
    return {window_.get() + (runStart_ - windowStart_),
            static_cast<std::size_t>(std::min(runLength_, windowLength_ - (runStart_ - windowStart_)))};
  }
  StoreFile in_;
  long long size_;
  AppendWriter out_;
  std::vector<long long> starts_;
  long long runStart_ = 0, runLength_ = 0;
  std::unique_ptr<char[]> window_ = std::make_unique_for_overwrite<char[]>(kWindow);
  long long windowStart_ = 0, windowLength_ = 0;  // the old file's bytes held in the window
};

bool IsKept(const RecipeIndexRecord& record, ReorganiseMode mode) {
  return mode == ReorganiseMode::kDeleteMarked ? !record.Marked() : record.DeleteFlag() != kToBeDropped;
}

void DeleteCounted(const std::string& path) {
  if (!FileExists(path)) return;
  CountFileStep();
  DeleteFile(path);
}

// Moves the records of the index image into the order (order[i]: where the
// record for place i stands now), cycle by cycle through one record's room:
// no second copy of the index. order is used up.
void PutInOrder(std::string& index, std::vector<std::uint32_t>& order) {
  std::array<char, kRecordSize> held;
  char* records = index.data();
  for (std::size_t start = 0; start < order.size(); ++start) {
    if (order[start] == start) continue;
    std::memcpy(held.data(), records + start * kRecordSize, kRecordSize);
    for (std::size_t at = start;;) {
      const std::size_t from = order[at];
      order[at] = static_cast<std::uint32_t>(at);
      if (from == start) {
        std::memcpy(records + at * kRecordSize, held.data(), kRecordSize);
        break;
      }
      std::memcpy(records + at * kRecordSize, records + from * kRecordSize, kRecordSize);
      at = from;
    }
  }
}

}  // namespace

namespace {

// One pass of Shell's sort with halving gaps: the insertion sort of every
// chain of places gap apart. Insertion sort is stable, so the pass is a
// stable sort of each chain by rank: a counting sort by rank in place order,
// then each chain takes its records back in that order. order[p] is the
// record at place p; rank[r] the rank of record r's key.
void ShellPass(std::vector<std::uint32_t>& order, const std::vector<std::uint32_t>& rank, std::size_t ranks,
               std::size_t gap, std::vector<std::uint32_t>& byRank, std::vector<std::uint32_t>& out) {
  const std::size_t count = order.size();
  std::vector<std::uint32_t> start(ranks + 1, 0);
  for (const std::uint32_t r : order) ++start[rank[r] + 1];
  for (std::size_t k = 1; k <= ranks; ++k) start[k] += start[k - 1];
  for (std::size_t p = 0; p < count; ++p) byRank[start[rank[order[p]]]++] = static_cast<std::uint32_t>(p);
  std::vector<std::size_t> next(gap);
  std::iota(next.begin(), next.end(), std::size_t{0});
  for (const std::uint32_t p : byRank) {
    std::size_t& place = next[p % gap];
    out[place] = order[p];
    place += gap;
  }
  order.swap(out);
}

}  // namespace

void SortRecordNumbers(const char* records, std::size_t size, std::vector<std::uint32_t>& numbers, std::size_t offset,
                       std::size_t width) {
  // The first eight key bytes, big-endian, decide most comparisons without
  // touching the records.
  struct Keyed {
    std::uint64_t prefix;
    std::uint32_t number;
  };
  const std::size_t prefixBytes = std::min<std::size_t>(width, 8);
  std::vector<Keyed> keyed(numbers.size());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    std::uint64_t prefix = 0;
    const auto* key = reinterpret_cast<const unsigned char*>(records + numbers[i] * size + offset);
    for (std::size_t b = 0; b < 8; ++b) prefix = prefix << 8 | (b < prefixBytes ? key[b] : 0U);
    keyed[i] = {prefix, numbers[i]};
  }
  const auto before = [=](const Keyed& a, const Keyed& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    const std::size_t from = offset + prefixBytes;
    return std::memcmp(records + a.number * size + from, records + b.number * size + from, width - prefixBytes) < 0;
  };
  if (keyed.size() < kParallelRecords)
    std::sort(keyed.begin(), keyed.end(), before);
  else
    std::sort(std::execution::par, keyed.begin(), keyed.end(), before);
  for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = keyed[i].number;
}

void SortRecords(std::string& index, long count, SortKey key, const std::function<void(char)>& progress) {
  if (count < 2) return;
  const std::size_t n = static_cast<std::size_t>(count);
  static constexpr char kProgress[4] = {'/', '-', '\\', '|'};
  std::vector<std::uint32_t> order;
  if (key == SortKey::kTitle) {
    // The comparison covers the whole record: records that compare equal are
    // the same bytes, so every correct sort gives Shell's order.
    progress(kProgress[0]);
    order.resize(n);
    std::iota(order.begin(), order.end(), 0U);
    SortRecordNumbers(index.data(), kRecordSize, order, 0, kRecordSize);
  } else {
    // Equal categories keep the order Shell's sort with halving gaps gives
    // them: its passes run on the keys' ranks, each in linear time.
    constexpr std::size_t kKeyWidth = 60;
    const char* keys = index.data() + field::kCategories.Offset;
    std::vector<std::uint32_t> byKey(n);
    std::iota(byKey.begin(), byKey.end(), 0U);
    SortRecordNumbers(index.data(), kRecordSize, byKey, field::kCategories.Offset, kKeyWidth);
    std::vector<std::uint32_t> rank(n);
    std::size_t ranks = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (i > 0 && std::memcmp(keys + byKey[i] * kRecordSize, keys + byKey[i - 1] * kRecordSize, kKeyWidth) != 0)
        ++ranks;
      rank[byKey[i]] = static_cast<std::uint32_t>(ranks);
    }
    order.resize(n);
    std::iota(order.begin(), order.end(), 0U);
    std::vector<std::uint32_t> byRank(n), out(n);
    int pass = 0;
    for (std::size_t gap = n / 2; gap > 0; gap /= 2) {
      progress(kProgress[pass++ % 4]);
      ShellPass(order, rank, ranks + 1, gap, byRank, out);
    }
  }
  PutInOrder(index, order);
}

void ClearMarks(std::string_view indexPath) {
  const std::string path = ResolvePath(indexPath);
  std::string index;
  if (!ReadWholeFile(path, index)) FailOn(path);
  const std::size_t count = index.size() / kRecordSize;
  for (std::size_t i = 0; i < count; ++i) index[i * kRecordSize + field::kMarkFlag.Offset] = kNotMarked;
  if (!ReplaceIndex(path, index)) FailOn(path);
}

ReorganiseResult RebuildRecipeBase(const RecipeFiles& files, std::string_view dataDir, ReorganiseMode mode,
                                   const WorkProgress& progress) {
  const std::string dir(dataDir);
  std::string index;
  if (!ReadWholeFile(files.IndexFile, index)) FailOn(files.IndexFile);
  const long count = static_cast<long>(index.size() / kRecordSize);
  ReorganiseResult result;
  {
    BlockCopier ingredients(files.IngredientFile, dir + std::string(kWorkFiles[0]),
                            BlockStartsIn(index, field::kIngredientOffset));
    BlockCopier text(files.RecipeTextFile, dir + std::string(kWorkFiles[1]), BlockStartsIn(index, field::kTextOffset));
    AppendWriter newIndex(dir + std::string(kWorkFiles[2]));
    for (long n = 1; n <= count; ++n) {
      if (progress && n % kProgressStep == 0)
        progress(static_cast<std::uint64_t>(n), static_cast<std::uint64_t>(count));
      RecipeIndexRecord record{index.substr(static_cast<std::size_t>(n - 1) * kRecordSize, kRecordSize)};
      if (!IsKept(record, mode)) {
        ++result.Dropped;
        continue;
      }
      BlockPosition movedText, movedIngredients;
      const bool textWhole = text.Copy(record.TextBlock(), movedText);
      const bool ingredientsWhole = ingredients.Copy(record.IngredientBlock(), movedIngredients);
      record.SetNumber(field::kTextOffset, movedText.Offset);
      record.SetNumber(field::kIngredientOffset, movedIngredients.Offset);
      if (!textWhole || !ingredientsWhole) {
        // Only the readable part came along: the lengths must say so, or the
        // record would reach into the next recipe's block.
        record.SetNumber(field::kTextLength, movedText.Length);
        record.SetNumber(field::kIngredientLength, movedIngredients.Length);
        if (result.Damaged.empty()) result.FirstDamagedTitle = Trim(record.Title());
        result.Damaged.push_back(n);
      }
      newIndex.Append(record.bytes);
      ++result.Kept;
    }
    ingredients.Finish();
    text.Finish();
    newIndex.Finish();
  }
  if (result.Kept == 0) {
    DeleteRecipeFiles(files);  // a RecipeBase without recipes has no files
    for (const std::string_view work : kWorkFiles) DeleteCounted(dir + std::string(work));
    return result;
  }
  // The index goes in place last.
  FileChange change(dir);
  change.Replace(std::string(kWorkFiles[0]), FileNameOf(ResolvePath(files.IngredientFile)));
  change.Replace(std::string(kWorkFiles[1]), FileNameOf(ResolvePath(files.RecipeTextFile)));
  change.Replace(std::string(kWorkFiles[2]), FileNameOf(ResolvePath(files.IndexFile)));
  if (!change.Commit()) FailOn(dir + std::string(kFileChangeMark));
  return result;
}

std::optional<FileFailure> PurgeIndex(const RecipeFiles& files) {
  std::string index;
  if (!ReadWholeFile(files.IndexFile, index)) return FileFailure{files.IndexFile, errno};
  std::string kept;
  kept.reserve(index.size());
  long dropped = 0;
  for (std::size_t at = 0; at + kRecordSize <= index.size(); at += kRecordSize) {
    if (index[at + field::kDeleteFlag.Offset] == kToBeDropped)
      ++dropped;
    else
      kept.append(index, at, kRecordSize);
  }
  if (kept.empty()) {
    DeleteRecipeFiles(files);  // a RecipeBase without recipes has no files
  } else if (dropped > 0 && !ReplaceIndex(files.IndexFile, kept)) {
    return FileFailure{files.IndexFile, errno};
  }
  return std::nullopt;
}

}  // namespace tellario
