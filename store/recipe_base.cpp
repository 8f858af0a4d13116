#include "store/recipe_base.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_sort.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>

#include "base/config.h"
#include "base/file_change.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "platform/console.h"
#include "platform/host.h"
#include "store/recipe_appender.h"
#include "store/store_io.h"
#include "store/store_state.h"

namespace tellario {

namespace {

long long FileSizeOf(const std::string& path) {
  struct stat st {};
  return ::stat(ResolvePath(path).c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

// Which file this is and in which state: it changes with every write to it.
std::string FileIdentity(const std::string& path) {
  struct stat st {};
  const std::string resolved = ResolvePath(path);
  if (::stat(resolved.c_str(), &st) != 0) return "-";
  const std::string where = resolved.starts_with('/') ? resolved : CurrentDirectory() + "/" + resolved;
  return where + ":" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) +
         ":" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

constexpr std::size_t kHalfWidth = 38;
constexpr long long kLargestNumber = 999999999;  // nine digits

// Reads a number field: trimmed decimal digits, 0 or more. False otherwise.
bool ReadNumber(std::string_view record, RecordField f, long long& value) {
  const std::string_view text = TrimmedView(record.substr(f.Offset, f.Width));
  if (text.empty() || text.size() > 18) return false;  // no field is that wide: no overflow below
  long long number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  value = number;
  return number <= kLargestNumber;
}

BlockPosition ReadPosition(std::string_view record, RecordField offset, RecordField length) {
  BlockPosition p;
  p.Valid = ReadNumber(record, offset, p.Offset) && ReadNumber(record, length, p.Length);
  if (!p.Valid) p = BlockPosition{0, 0, false};
  return p;
}

// Pads on the right to width, never cuts.
std::string PadTo(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string JoinPair(const std::string& line) {
  const std::size_t sep = line.find(PairSeparator);
  if (sep == std::string::npos) return line;
  return PadTo(line.substr(0, sep), kHalfWidth) + " " + PadTo(line.substr(sep + 1), kHalfWidth);
}

}  // namespace

void RecipeIndexRecord::SetField(RecordField f, std::string_view text) {
  bytes.replace(f.Offset, f.Width, PadRight(text, f.Width));
}

namespace {
// Puts each piece into the vector's strings that are there already, so that
// reading many recipes into one value reuses their memory.
void AssignPiece(std::vector<std::string>& pieces, std::size_t n, std::string_view piece) {
  if (n < pieces.size())
    pieces[n].assign(piece);
  else
    pieces.emplace_back(piece);
}

// Calls take with every line of the block as a view into it; bytes after
// the last LineEnd form no line.
template <typename Take>
void ForEachLine(std::string_view block, Take take) {
  std::size_t start = 0;
  for (std::size_t end; (end = block.find(LineEnd, start)) != std::string_view::npos; start = end + 1)
    take(block.substr(start, end - start));
}

// The block's lines into lines (see SplitBlockLines).
void AssignLines(std::string_view block, std::vector<std::string>& lines) {
  std::size_t n = 0;
  ForEachLine(block, [&](std::string_view line) { AssignPiece(lines, n++, line); });
  lines.resize(n);
}
}  // namespace

std::vector<std::string> CategoryWords(std::string_view text) { return Words(text); }

std::vector<std::string> RecipeIndexRecord::CategoryNames() const {
  std::vector<std::string> names = CategoryWords(Field(field::kCategories));
  if (names.size() > static_cast<std::size_t>(kCategoryCount)) names.resize(kCategoryCount);
  return names;
}

bool BlockPartIn(long long fileSize, const BlockPosition& block, BlockPosition& part) {
  part = {block.Offset, 0, block.Valid};
  if (!block.Valid) return false;
  if (block.Length == 0) return true;
  if (block.Offset < 0 || block.Length < 0 || block.Offset >= fileSize) return false;
  part.Length = std::min(block.Length, fileSize - block.Offset);
  return part.Length == block.Length;
}

bool BlockBytes(std::string_view file, const BlockPosition& block, std::string_view& bytes) {
  BlockPosition part;
  const bool whole = BlockPartIn(static_cast<long long>(file.size()), block, part);
  bytes =
      file.substr(part.Length > 0 ? static_cast<std::size_t>(part.Offset) : 0, static_cast<std::size_t>(part.Length));
  return whole;
}

BlockPosition TextBlockOf(std::string_view record) {
  return ReadPosition(record, field::kTextOffset, field::kTextLength);
}

BlockPosition IngredientBlockOf(std::string_view record) {
  return ReadPosition(record, field::kIngredientOffset, field::kIngredientLength);
}

BlockPosition RecipeIndexRecord::TextBlock() const { return TextBlockOf(bytes); }

BlockPosition RecipeIndexRecord::IngredientBlock() const { return IngredientBlockOf(bytes); }

namespace {
// The number (0 to 999 999 999) left-aligned in the field's bytes, padded with blanks.
void WriteNumber(std::span<char> record, RecordField f, long long value) {
  char* const field = record.data() + f.Offset;
  const auto end = std::to_chars(field, field + f.Width, std::clamp<long long>(value, 0, kLargestNumber)).ptr;
  std::fill(end, field + f.Width, ' ');
}
}  // namespace

void RecipeIndexRecord::SetNumber(RecordField f, long long value) { WriteNumber(bytes, f, value); }

RecipeFiles CurrentRecipeFiles() {
  const ProgramPaths& p = Paths();
  return {p.IndexFile, p.RecipeTextFile, p.IngredientFile};
}

RecipeFiles DatabaseFiles(std::string_view dataDir, std::string_view name) {
  const std::string base = std::string(dataDir) + std::string(name);
  return {base + ".IND", base + ".DAT", base + ".ZUT"};
}

bool RecipeFilesExist(const RecipeFiles& files) {
  return FileExists(files.IndexFile) && FileExists(files.RecipeTextFile) && FileExists(files.IngredientFile);
}

bool ReplaceIndex(std::string_view indexPath, std::string_view records) {
  const std::string path = ResolvePath(indexPath);
  if (path.size() > 4 && UpCaseText(path.substr(path.size() - 4)) == ".IND") {
    const std::string base = path.substr(0, path.size() - 4);
    for (const char* blocks : {".DAT", ".ZUT"}) {
      const std::string file = ResolvePath(base + blocks);
      if (FileExists(file) && !SyncFile(file)) return false;
    }
  }
  return ReplaceFile(path, records);
}

void DeleteRecipeFiles(const RecipeFiles& files) {
  const std::string paths[] = {ResolvePath(files.IndexFile), ResolvePath(files.RecipeTextFile),
                               ResolvePath(files.IngredientFile)};
  // One change: a crash leaves all three files or none, not blocks without their index.
  const std::string dir = DirectoryOf(paths[0]);
  FileChange change(dir);
  bool any = false, together = true;
  for (const std::string& path : paths) {
    together = together && DirectoryOf(path) == dir;
    if (!EntryExists(path)) continue;
    change.Remove(FileNameOf(path));
    any = true;
  }
  if (!any || (together && change.Commit())) return;
  // No mark could be written (a full disk): one by one, the index first.
  for (const std::string& path : paths) DeleteFile(path);
}

long RecipeCount(std::string_view indexPath) {
  struct stat st;
  if (::stat(ResolvePath(indexPath).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<long>(st.st_size / static_cast<off_t>(kRecordSize));
}

bool ReadRecordPieces(std::string_view indexPath, std::size_t count,
                      const std::function<void(std::size_t, std::string_view)>& take, std::stop_token stop) {
  // 64 KiB a piece: below malloc's mmap threshold, and many pieces for the cores.
  constexpr std::size_t kPieceRecords = 300;
  const int fd = ::open(ResolvePath(indexPath).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::atomic<bool> whole = true;
  const auto readPieces = [&](std::size_t from, std::size_t to) {
    std::vector<char> buffer(kPieceRecords * kRecordSize);
    for (std::size_t piece = from; piece < to && !stop.stop_requested(); ++piece) {
      const std::size_t first = piece * kPieceRecords;
      const std::size_t bytes = std::min(kPieceRecords, count - first) * kRecordSize;
      std::size_t got = 0;
      while (got < bytes) {
        const ssize_t n = ::pread(fd, buffer.data() + got, bytes - got, static_cast<off_t>(first * kRecordSize + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
      }
      const std::size_t records = got / kRecordSize;
      if (records > 0) take(first, std::string_view(buffer.data(), records * kRecordSize));
      if (got < bytes) {
        whole = false;
        return;
      }
    }
  };
  const std::size_t pieces = (count + kPieceRecords - 1) / kPieceRecords;
  if (count < kParallelRecords)
    readPieces(0, pieces);
  else
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, pieces),
                      [&](const tbb::blocked_range<std::size_t>& r) { readPieces(r.begin(), r.end()); });
  ::close(fd);
  return whole && !stop.stop_requested();
}

std::string TitleInitials(std::string_view indexPath, std::size_t count, std::stop_token stop) {
  std::string initials(count, '\0');
  const bool whole = ReadRecordPieces(
      indexPath, count,
      [&](std::size_t first, std::string_view records) {
        for (std::size_t i = 0; i * kRecordSize < records.size(); ++i) initials[first + i] = records[i * kRecordSize];
      },
      stop);
  static_cast<void>(whole);  // records not read keep '\0': no letter finds them
  return initials;
}

bool ReadRecord(std::string_view indexPath, long n, RecipeIndexRecord& record) {
  std::string piece = ReadRecordPiece(indexPath, n, 0, kRecordSize);
  if (piece.size() != kRecordSize) return false;
  record.bytes = std::move(piece);
  return true;
}

std::string ReadRecordPiece(std::string_view indexPath, long n, std::size_t offset, std::size_t width) {
  if (n < 1) return {};
  StoreFile file(indexPath, StoreFile::kRead);
  // Compared by division: a garbage record number must not overflow the position.
  if (!file.IsOpen() || n - 1 > file.Size() / static_cast<off_t>(kRecordSize)) return {};
  return file.ReadAt(RecordPosition(n) + static_cast<off_t>(offset), width);
}

namespace {
// Writes bytes at offset inside record n of an existing index; false when the record is not there.
bool WriteIntoRecord(std::string_view indexPath, long n, std::size_t offset, std::string_view bytes) {
  if (n < 1) return false;
  StoreFile file(indexPath, StoreFile::kUpdate);
  if (!file.IsOpen() || n > file.Size() / static_cast<off_t>(kRecordSize)) return false;
  file.WriteAt(RecordPosition(n) + static_cast<off_t>(offset), bytes);
  return true;
}
}  // namespace

bool SetMarkFlag(std::string_view indexPath, long n, char flag) {
  return WriteIntoRecord(indexPath, n, field::kMarkFlag.Offset, std::string(1, flag));
}

bool SetDeleteFlag(std::string_view indexPath, long n) {
  return WriteIntoRecord(indexPath, n, field::kDeleteFlag.Offset, std::string(1, kToBeDropped));
}

bool ReadBlock(std::string_view path, const BlockPosition& block, std::string& bytes) {
  bytes.clear();
  if (!block.Valid) return false;
  if (block.Length == 0) return true;
  StoreFile file(path, StoreFile::kRead);
  if (!file.IsOpen()) return false;
  const off_t size = file.Size();
  if (block.Offset >= size) return false;
  const long long available = std::min<long long>(block.Length, size - block.Offset);
  bytes = file.ReadAt(static_cast<off_t>(block.Offset), static_cast<std::size_t>(available));
  return static_cast<long long>(bytes.size()) == block.Length;
}

std::vector<long long> BlockStartsIn(std::string_view indexBytes, RecordField offsetField) {
  // Read on the cores: one core waits on the index's memory most of the time.
  constexpr long long kNoStart = -1;
  std::vector<long long> starts(indexBytes.size() / kRecordSize);
  const auto read = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
      if (!ReadNumber(indexBytes.substr(i * kRecordSize, kRecordSize), offsetField, starts[i])) starts[i] = kNoStart;
  };
  if (starts.size() < kParallelRecords) {
    read(0, starts.size());
    std::erase(starts, kNoStart);
    std::sort(starts.begin(), starts.end());
    return starts;
  }
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, starts.size(), 4096),
                    [&](const tbb::blocked_range<std::size_t>& r) { read(r.begin(), r.end()); });
  std::erase(starts, kNoStart);
  tbb::parallel_sort(starts.begin(), starts.end());
  return starts;
}

bool LimitToOwnBytes(BlockPosition& block, const std::vector<long long>& starts, long long fileSize) {
  std::size_t hint = 0;
  return LimitToOwnBytes(block, starts, fileSize, hint);
}

bool LimitToOwnBytes(BlockPosition& block, const std::vector<long long>& starts, long long fileSize,
                     std::size_t& hint) {
  if (!block.Valid) return true;
  // The first start beyond the block's own: where the hint points when it is right.
  auto next = starts.begin() + static_cast<std::ptrdiff_t>(std::min(hint, starts.size()));
  if ((next != starts.end() && *next <= block.Offset) || (next != starts.begin() && next[-1] > block.Offset))
    next = std::upper_bound(starts.begin(), starts.end(), block.Offset);
  hint = static_cast<std::size_t>(next - starts.begin()) + 1;
  const long long end = std::max(block.Offset, std::min(next == starts.end() ? fileSize : *next, fileSize));
  if (block.Length <= end - block.Offset) return true;
  block.Length = end - block.Offset;
  return false;
}

namespace {

// The sorted block starts of a block file, read from the index once while
// neither file changes (loops over many recipes pay for one reading).
const std::vector<long long>& CachedBlockStarts(const std::string& indexPath, RecordField offsetField,
                                                const std::string& blockPath) {
  auto& cache = TheStoreState().BlockStarts[offsetField.Offset == field::kTextOffset.Offset ? 1 : 0];
  const std::string key = FileIdentity(indexPath) + "|" + FileIdentity(blockPath);
  if (cache.Key != key) {
    const MappedFile index(indexPath);
    cache.Starts = BlockStartsIn(index.Bytes(), offsetField);
    cache.Key = key;
  }
  return cache.Starts;
}

// Reads the record's block without the bytes of the blocks after it; false
// when the block was damaged (only its own readable part is in bytes).
bool ReadOwnBlock(const std::string& indexPath, RecordField offsetField, const std::string& path, BlockPosition block,
                  std::string& bytes) {
  bytes.clear();
  if (!block.Valid) return false;
  if (block.Length == 0) return true;
  const long long size = FileSizeOf(path);  // 0 when missing: the block is then unreadable anyway
  const bool own = LimitToOwnBytes(block, CachedBlockStarts(indexPath, offsetField, path), size);
  return ReadBlock(path, block, bytes) && own;
}

}  // namespace

std::vector<std::string> SplitBlockLines(std::string_view block) {
  std::vector<std::string> lines;
  AssignLines(block, lines);
  return lines;
}

RecipeLines ReadRecipeLines(const RecipeFiles& files, const RecipeIndexRecord& record) {
  RecipeLines result;
  std::string bytes;
  result.Complete =
      ReadOwnBlock(files.IndexFile, field::kIngredientOffset, files.IngredientFile, record.IngredientBlock(), bytes);
  for (const std::string& line : SplitBlockLines(bytes)) result.Ingredients.push_back(JoinPair(line));
  result.Complete =
      ReadOwnBlock(files.IndexFile, field::kTextOffset, files.RecipeTextFile, record.TextBlock(), bytes) &&
      result.Complete;
  result.Preparation = SplitBlockLines(bytes);
  return result;
}

namespace {

// An entry of blanks and separators only is left out of the block; so is a
// heading without text (one letter is a heading).
bool IsBlankEntry(std::string_view entry) {
  if (!entry.empty() && entry[0] == HeadingMark) return entry.find_first_not_of(' ', 1) == std::string_view::npos;
  return std::count_if(entry.begin(), entry.end(), [](char c) { return c != ' '; }) <= 2;
}

// Appends the text with the bytes that structure a block (line end, pair and
// entry separators) turned into blanks, so that text from outside cannot split a recipe.
void AppendPlain(std::string& out, std::string_view text) {
  const std::size_t from = out.size();
  out += text;
  for (std::size_t i = from; i < out.size(); ++i) {
    char& c = out[i];
    if (c == LineEnd || c == PairSeparator || c == AmountSeparator || c == UnitSeparator) c = ' ';
  }
}

// Appends a part of an entry: a heading mark inside it (Ctrl+U typed within
// a name) would make a heading of the line when it is read back.
void AppendEntryPart(std::string& out, std::string_view text) {
  const std::size_t from = out.size();
  AppendPlain(out, text);
  std::replace(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), HeadingMark, ' ');
}

// Appends the part cut or padded to width.
void AppendPadded(std::string& out, std::string_view text, std::size_t width) {
  AppendEntryPart(out, text.substr(0, width));
  if (text.size() < width) out.append(width - text.size(), ' ');
}

// Appends an entry as it stands in the block: amount padded to 7, unit
// padded to 2; a heading as it is.
void AppendEntryBytes(std::string& out, const IngredientSlot& slot) {
  if (slot.IsHeading()) {
    out += HeadingMark;
    AppendEntryPart(out, std::string_view(slot.Name).substr(1));
    return;
  }
  AppendPadded(out, TrimmedView(slot.Amount), kAmountWidth);
  out += AmountSeparator;
  AppendPadded(out, TrimmedView(slot.Unit), kUnitWidth);
  out += UnitSeparator;
  AppendEntryPart(out, TrimmedView(slot.Name));
}

// Appends the slot's entry; false (and nothing appended) when it holds
// blanks and separators only: such an entry is left out of the block.
bool AppendFilledEntry(std::string& out, const IngredientSlot& slot) {
  const std::size_t from = out.size();
  AppendEntryBytes(out, slot);
  if (!IsBlankEntry(std::string_view(out).substr(from))) return true;
  out.resize(from);
  return false;
}

// The editor's layout: entries paired by order, a heading always on a line of its own.
void AppendPairedBlock(std::string& block, const std::vector<IngredientSlot>& slots) {
  int k = 0;
  for (const IngredientSlot& slot : slots) {
    const bool heading = slot.IsHeading();
    const std::size_t from = block.size();
    if (!AppendFilledEntry(block, slot)) continue;
    ++k;
    if (k == 1 && !heading) {
      block += PairSeparator;
    } else {
      if (k == 2 && heading) block.insert(block.begin() + static_cast<std::ptrdiff_t>(from), LineEnd);
      block += LineEnd;
      k = 0;
    }
  }
  block += LineEnd;
}

// The import's layout: every slot stays in the line and column it came with.
void AppendLaidOutBlock(std::string& block, const std::vector<IngredientSlot>& slots) {
  bool lineOpen = false;  // the last line holds one first-column entry so far
  for (const IngredientSlot& slot : slots) {
    const std::size_t from = block.size();
    if (!AppendFilledEntry(block, slot)) continue;
    if (slot.Column == 2 && lineOpen) {
      block[from - 1] = PairSeparator;
      lineOpen = false;
    } else {
      lineOpen = true;
    }
    block += LineEnd;
  }
}

// A damaged block can hold a separator or heading mark inside an entry's
// part; the writer turns such a byte into a blank, so the reader does the
// same (and trims again), and the recipe reads back the same after a write.
// Where the parts of a block's entries are copied to be blanked: room is
// their most (the block's size), reserved at the first copy, so that no
// view into the bytes moves.
struct BlankedParts {
  std::string& Bytes;
  std::size_t Room;
};

// The part from `from` on is blanked and trimmed at the sides; a part that
// needs it is copied to blanked first (the view points there).
std::string_view WithoutStrayBytes(std::string_view part, std::size_t from, TrimSides sides, BlankedParts blanked) {
  static constexpr char kStray[] = {LineEnd, PairSeparator, AmountSeparator, UnitSeparator, HeadingMark};
  const std::string_view stray(kStray, sizeof kStray);
  // All of them are control bytes: most parts are passed over by a test a byte.
  const auto isStray = [&](char c) {
    return static_cast<unsigned char>(c) < 0x20 && stray.find(c) != std::string_view::npos;
  };
  if (from >= part.size() || std::none_of(part.begin() + static_cast<std::ptrdiff_t>(from), part.end(), isStray))
    return part;
  std::string& bytes = blanked.Bytes;
  if (bytes.empty()) bytes.reserve(blanked.Room);
  const std::size_t start = bytes.size();
  bytes += part;
  for (std::size_t i = start + from; i < bytes.size(); ++i)
    if (isStray(bytes[i])) bytes[i] = ' ';
  const std::string_view all(bytes);
  const std::string_view rest = TrimmedView(all.substr(start + from), sides);
  // A kept head (the heading mark) is only ever trimmed on the right, so it and the rest stay joined.
  return from == 0 ? rest : all.substr(start, static_cast<std::size_t>(rest.data() - all.data()) + rest.size() - start);
}

// Reads one entry (a half of a line) into slot; false when nothing is left
// of it once stray bytes are blanked (the writer leaves such an entry out).
bool ViewEntry(std::string_view entry, int column, SlotView& slot, BlankedParts blanked) {
  slot.Column = column;
  StoredEntry parts;
  const bool heading = !entry.empty() && entry[0] == HeadingMark;
  if (heading) {
    parts = {{}, {}, TrimmedView(entry, TrimSides::kRight)};
  } else if (!SplitStoredEntry(entry, parts)) {
    parts = {{}, {}, TrimmedView(entry)};
  } else {
    parts = {TrimmedView(parts.Amount), TrimmedView(parts.Unit), TrimmedView(parts.Name)};
  }
  slot.Amount = WithoutStrayBytes(parts.Amount, 0, TrimSides::kBoth, blanked);
  slot.Unit = WithoutStrayBytes(parts.Unit, 0, TrimSides::kBoth, blanked);
  slot.Name = WithoutStrayBytes(parts.Name, heading ? 1 : 0, heading ? TrimSides::kRight : TrimSides::kBoth, blanked);
  return heading ? slot.Name.size() > 1 : !(slot.Amount.empty() && slot.Unit.empty() && slot.Name.empty());
}

// Calls take with every entry of the block that holds more than blanks, as
// a view, with the column it stood in. blanked is cleared first.
template <typename Take>
void ForEachEntry(std::string_view block, std::string& blanked, Take take) {
  blanked.clear();
  ForEachLine(block, [&](std::string_view line) {
    const std::size_t sep = line.find(PairSeparator);
    const std::string_view halves[2] = {line.substr(0, sep),
                                        sep == std::string_view::npos ? std::string_view() : line.substr(sep + 1)};
    for (int column = 1; column <= 2; ++column) {
      const std::string_view half = halves[column - 1];
      if (IsBlankEntry(half)) continue;
      SlotView slot;
      if (ViewEntry(half, column, slot, {blanked, block.size()})) take(slot);
    }
  });
}

IngredientSlot ParseEntry(std::string_view entry, int column) {
  std::string blanked;
  SlotView view;
  ViewEntry(entry, column, view, {blanked, entry.size()});
  return {std::string(view.Amount), std::string(view.Unit), std::string(view.Name), column};
}

// The block's slots into slots (see ParseIngredientBlock), reusing their strings.
void AssignSlots(std::string_view block, std::vector<IngredientSlot>& slots) {
  std::size_t n = 0;
  std::string blanked;
  ForEachEntry(block, blanked, [&](const SlotView& view) {
    if (n == slots.size()) slots.emplace_back();
    IngredientSlot& slot = slots[n++];
    slot.Amount.assign(view.Amount);
    slot.Unit.assign(view.Unit);
    slot.Name.assign(view.Name);
    slot.Column = view.Column;
  });
  slots.resize(n);
}

}  // namespace

bool SplitStoredEntry(std::string_view entry, StoredEntry& parts) {
  const std::size_t amountEnd = entry.find(AmountSeparator);
  const std::size_t unitEnd = entry.find(UnitSeparator);
  if (amountEnd == std::string_view::npos || unitEnd == std::string_view::npos || unitEnd < amountEnd) return false;
  parts = {entry.substr(0, amountEnd), entry.substr(amountEnd + 1, unitEnd - amountEnd - 1), entry.substr(unitEnd + 1)};
  return true;
}

void AppendIngredientBlock(std::string& out, const std::vector<IngredientSlot>& slots) {
  const bool laidOut = std::any_of(slots.begin(), slots.end(), [](const IngredientSlot& s) { return s.Column != 0; });
  if (laidOut)
    AppendLaidOutBlock(out, slots);
  else
    AppendPairedBlock(out, slots);
}

std::string BuildIngredientBlock(const std::vector<IngredientSlot>& slots) {
  std::string block;
  AppendIngredientBlock(block, slots);
  return block;
}

IngredientsEnd IngredientsEndOf(std::string_view block) {
  // Bytes after the last LineEnd form no line.
  const std::size_t last = block.rfind(LineEnd);
  if (last == std::string_view::npos) return IngredientsEnd::kLastLine;
  return last == 0 || block[last - 1] == LineEnd ? IngredientsEnd::kEmptyLine : IngredientsEnd::kLastLine;
}

std::vector<IngredientSlot> ParseIngredientBlock(std::string_view block) {
  std::vector<IngredientSlot> slots;
  AssignSlots(block, slots);
  return slots;
}

void AppendPreparationBlock(std::string& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    AppendPlain(out, line);
    out += LineEnd;
  }
}

std::string BuildPreparationBlock(const std::vector<std::string>& lines) {
  std::string block;
  AppendPreparationBlock(block, lines);
  return block;
}

RecipeIndexRecord BuildRecord(const Recipe& recipe, const BlockPosition& text, const BlockPosition& ingredients) {
  RecipeIndexRecord record;
  record.SetField(field::kTitle, recipe.Title);
  std::string categories;
  for (const std::string& name : recipe.Categories) categories += name + " ";
  record.SetField(field::kCategories, categories);
  record.SetField(field::kPortions, recipe.Portions);
  record.SetField(field::kPortionKind, recipe.PortionKind);
  record.SetField(field::kSpareNumber, "0");
  SetBlockPositions(record.bytes, text, ingredients);
  record.bytes.replace(field::kMarkFlag.Offset, 17, std::string(17, '#'));
  return record;
}

void SetBlockPositions(std::span<char> record, const BlockPosition& text, const BlockPosition& ingredients) {
  WriteNumber(record, field::kTextOffset, text.Offset);
  WriteNumber(record, field::kTextLength, text.Length);
  WriteNumber(record, field::kIngredientOffset, ingredients.Offset);
  WriteNumber(record, field::kIngredientLength, ingredients.Length);
}

RecipeIndexRecord AppendRecipe(const RecipeFiles& files, const Recipe& recipe) {
  RecipeAppender appender(files);
  const RecipeIndexRecord record = appender.Append(recipe);
  appender.Flush();
  return record;
}

std::string IngredientEntryBytes(const IngredientSlot& slot) {
  std::string entry;
  AppendEntryBytes(entry, slot);
  return entry;
}

IngredientSlot ParseIngredientEntry(std::string_view entry) { return ParseEntry(entry, 0); }

bool ReadRecipe(const RecipeFiles& files, const RecipeIndexRecord& record, Recipe& recipe) {
  std::string ingredients, text;
  bool complete = ReadOwnBlock(files.IndexFile, field::kIngredientOffset, files.IngredientFile,
                               record.IngredientBlock(), ingredients);
  complete =
      ReadOwnBlock(files.IndexFile, field::kTextOffset, files.RecipeTextFile, record.TextBlock(), text) && complete;
  RecipeFromBlocks(record, ingredients, text, recipe);
  return complete;
}

void RecipeViewFromBlocks(std::string_view record, std::string_view ingredientBlock, std::string_view textBlock,
                          RecipeView& view) {
  view.Title = TrimmedView(record.substr(field::kTitle.Offset, field::kTitle.Width), TrimSides::kRight);
  view.Portions = TrimmedView(record.substr(field::kPortions.Offset, field::kPortions.Width));
  view.PortionKind = TrimmedView(record.substr(field::kPortionKind.Offset, field::kPortionKind.Width));
  AssignWordViews(record.substr(field::kCategories.Offset, field::kCategories.Width), view.Categories);
  view.Ingredients.clear();
  ForEachEntry(ingredientBlock, view.Blanked, [&](const SlotView& slot) { view.Ingredients.push_back(slot); });
  view.Preparation.clear();
  ForEachLine(textBlock, [&](std::string_view line) { view.Preparation.push_back(line); });
}

void RecipeFromBlocks(const RecipeIndexRecord& record, std::string_view ingredientBlock, std::string_view textBlock,
                      Recipe& recipe) {
  // Assigned member by member: a reader of many recipes keeps one value and its memory.
  recipe.Title.assign(TrimmedView(record.Title(), TrimSides::kRight));
  AssignWords(record.Field(field::kCategories), recipe.Categories);
  recipe.Portions.assign(TrimmedView(record.Portions()));
  recipe.PortionKind.assign(TrimmedView(record.PortionKind()));
  AssignSlots(ingredientBlock, recipe.Ingredients);
  AssignLines(textBlock, recipe.Preparation);
}

}  // namespace tellario
