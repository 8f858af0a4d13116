// The files of a RecipeBase (NAME.IND, NAME.DAT, NAME.ZUT) and every way
// records and blocks are read and written. No screen here.
#pragma once
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace tellario {

// Block separator bytes.
inline constexpr char LineEnd = '\x12';
inline constexpr char PairSeparator = '\x03';
inline constexpr char AmountSeparator = '\x1E';
inline constexpr char UnitSeparator = '\x1F';
inline constexpr char HeadingMark = '\x15';

// A control byte (below 0x20, or 0x7F) has no place in a stored recipe:
// shown it is an odd glyph, printed a printer command, in a block it may
// read as a separator. Whatever brings a recipe in makes it a blank.
inline constexpr bool IsControlByte(char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7F'; }

inline constexpr std::size_t kRecordSize = 218;
// Where record n (from 1) starts in the index.
inline off_t RecordPosition(long n) { return static_cast<off_t>(n - 1) * static_cast<off_t>(kRecordSize); }
inline constexpr int kCategoryCount = 5;
inline constexpr int kIngredientSlots = 50;
// The widths of an ingredient entry's parts and of a preparation line in the blocks.
inline constexpr std::size_t kAmountWidth = 7;
inline constexpr std::size_t kUnitWidth = 2;
inline constexpr std::size_t kIngredientNameWidth = 27;
inline constexpr std::size_t kPreparationWidth = 78;

// Where a field lies inside the 218-byte record.
struct RecordField {
  std::size_t Offset;
  std::size_t Width;
};
namespace field {
inline constexpr RecordField kTitle{0, 60};
inline constexpr RecordField kCategories{60, 85};
inline constexpr RecordField kPortions{145, 4};
inline constexpr RecordField kPortionKind{149, 11};
inline constexpr RecordField kSpareNumber{160, 5};
inline constexpr RecordField kTextOffset{165, 9};
inline constexpr RecordField kTextLength{174, 9};
inline constexpr RecordField kIngredientOffset{183, 9};
inline constexpr RecordField kIngredientLength{192, 9};
inline constexpr RecordField kMarkFlag{201, 1};
inline constexpr RecordField kDeleteFlag{202, 1};
inline constexpr RecordField kFiller{203, 15};
}  // namespace field

inline constexpr char kNotMarked = '#';
inline constexpr char kMarked = 'M';
inline constexpr char kLive = '#';
inline constexpr char kToBeDropped = '$';

// Where a block lies in its file. `valid` is false when a number field of
// the record is not a (non-negative) number: the block is then unreadable.
struct BlockPosition {
  long long Offset = 0;
  long long Length = 0;
  bool Valid = true;
};

// The part of the block that lies in a file of fileSize bytes: its offset
// and length in part; false when not all of it does or the position is no number.
[[nodiscard]] bool BlockPartIn(long long fileSize, const BlockPosition& block, BlockPosition& part);
// The block's bytes within a whole file's bytes (a mapped file): the part
// that lies in the file; false when not all of it does or the position is no number.
[[nodiscard]] bool BlockBytes(std::string_view file, const BlockPosition& block, std::string_view& bytes);

// The block positions in a record's stored bytes (at least 218 of them).
BlockPosition TextBlockOf(std::string_view record);
BlockPosition IngredientBlockOf(std::string_view record);

// One 218-byte index record, kept as its bytes exactly as stored.
struct RecipeIndexRecord {
  std::string bytes = std::string(kRecordSize, ' ');

  // The field's bytes as stored (padding included).
  std::string Field(RecordField f) const { return bytes.substr(f.Offset, f.Width); }
  // Writes text into the field, padded with spaces or cut to its width.
  void SetField(RecordField f, std::string_view text);

  std::string Title() const { return Field(field::kTitle); }
  // The category names as readers see them: Categories split at spaces (at most five).
  std::vector<std::string> CategoryNames() const;
  std::string Portions() const { return Field(field::kPortions); }
  std::string PortionKind() const { return Field(field::kPortionKind); }
  char MarkFlag() const { return bytes[field::kMarkFlag.Offset]; }
  char DeleteFlag() const { return bytes[field::kDeleteFlag.Offset]; }
  [[nodiscard]] bool Marked() const { return MarkFlag() == kMarked; }

  BlockPosition TextBlock() const;        // TextOffset, TextLength
  BlockPosition IngredientBlock() const;  // IngredientOffset, IngredientLength
  // Writes a number (0 to 999 999 999) left-aligned in a 9-character field.
  void SetNumber(RecordField f, long long value);
};

// The three files of a RecipeBase. The index may be a temporary index
// (_TEMPIND.$$$) whose records point into the current .DAT and .ZUT.
struct RecipeFiles {
  std::string IndexFile;
  std::string RecipeTextFile;
  std::string IngredientFile;
};
// The files of the CurrentDatabase (from Paths()).
RecipeFiles CurrentRecipeFiles();
// The files of the named database in the data directory (dataDir ends with "/").
RecipeFiles DatabaseFiles(std::string_view dataDir, std::string_view name);
// True when all three files exist.
[[nodiscard]] bool RecipeFilesExist(const RecipeFiles& files);
// Deletes the three files as one change (a crash leaves all or none);
// missing ones are no error.
void DeleteRecipeFiles(const RecipeFiles& files);
// Replaces the index (NAME.IND) with the records: written whole, synced and
// renamed over it. NAME.DAT and NAME.ZUT are synced first, so that a record
// on the disk never points at blocks an append left in memory only. False
// on an error (errno set; the index untouched).
[[nodiscard]] bool ReplaceIndex(std::string_view indexPath, std::string_view records);

// Size of the index file div 218 (0 when it is missing).
long RecipeCount(std::string_view indexPath);

// From this many records on, work over a whole index runs on every core:
// below it one thread is done before the pool of threads would have started.
inline constexpr std::size_t kParallelRecords = 20000;

// Reads the first count records of an index file in pieces, on every core
// from kParallelRecords on, and gives each piece to take(first, records): the
// piece's whole records, first the number (from 0) of its first record.
// take runs on several threads at once, once for each piece. No pieces come
// once stop is requested. False when the file did not hold count records or
// stop was requested.
[[nodiscard]] bool ReadRecordPieces(std::string_view indexPath, std::size_t count,
                                    const std::function<void(std::size_t, std::string_view)>& take,
                                    std::stop_token stop = {});
// The first byte of every title (record n's at n - 1) of the first count
// records; '\0' for records not read (the file ended, stop was requested).
std::string TitleInitials(std::string_view indexPath, std::size_t count, std::stop_token stop = {});

// Record n (from 1). False when the record does not lie wholly in the file.
[[nodiscard]] bool ReadRecord(std::string_view indexPath, long n, RecipeIndexRecord& record);
// width bytes at offset of record n; fewer (or none) when the file ends early.
std::string ReadRecordPiece(std::string_view indexPath, long n, std::size_t offset, std::size_t width);
// The writers below change one byte of record n in place (a byte cannot be
// torn; whole records go through RecordBatch). They write nothing and give
// false when the record does not lie wholly in an existing file.
// Writes one byte ("#" or "M") into MarkFlag of record n.
[[nodiscard]] bool SetMarkFlag(std::string_view indexPath, long n, char flag);
// Writes "$" into DeleteFlag of record n.
[[nodiscard]] bool SetDeleteFlag(std::string_view indexPath, long n);

// Reads up to length bytes at offset; false when the block does not lie
// wholly in the file (bytes then holds the part that does).
[[nodiscard]] bool ReadBlock(std::string_view path, const BlockPosition& block, std::string& bytes);

// Where the blocks of one file start, from the offset field of every record
// of an index, sorted. A block may not run into the next block of its file:
// a damaged length would show and keep other recipes' bytes as its own.
std::vector<long long> BlockStartsIn(std::string_view indexBytes, RecordField offsetField);
// The block cut where the next block of the file starts or the file ends;
// false when it had to be cut.
[[nodiscard]] bool LimitToOwnBytes(BlockPosition& block, const std::vector<long long>& starts, long long fileSize);
// The same for blocks taken in about file order, as a scan of the index
// takes them: hint is where in starts the block before ended, and is moved
// past this block, so that a block in order costs no search.
[[nodiscard]] bool LimitToOwnBytes(BlockPosition& block, const std::vector<long long>& starts, long long fileSize,
                                   std::size_t& hint);
// The block split into lines: every LineEnd ends a line; bytes after the last LineEnd form no line.
std::vector<std::string> SplitBlockLines(std::string_view block);

struct RecipeLines {
  std::vector<std::string> Ingredients;  // pairs joined: first half padded to 38, " ", second padded to 38
  std::vector<std::string> Preparation;
  bool Complete = true;  // false when a block was damaged (only its readable part is here)
};
// The recipe's ingredient and preparation lines, read from the files' .ZUT and .DAT.
RecipeLines ReadRecipeLines(const RecipeFiles& files, const RecipeIndexRecord& record);

struct IngredientSlot {
  std::string Amount;  // 7
  std::string Unit;    // 2
  std::string Name;    // 27; a heading begins with HeadingMark
  // 1 or 2 where the entry's line is known (read back, imported): such slots
  // keep their lines. 0: paired by order, as the editor's grid fills them.
  int Column = 0;
  [[nodiscard]] bool IsHeading() const { return !Name.empty() && Name[0] == HeadingMark; }
  bool operator==(const IngredientSlot&) const = default;
};

// The category names of a categories text: its words, split at blanks.
std::vector<std::string> CategoryWords(std::string_view text);

// One recipe as every reader and writer sees it; only the store knows the
// bytes it is kept in.
struct Recipe {
  std::string Title;
  std::vector<std::string> Categories;  // every category word
  std::string Portions;
  std::string PortionKind;
  std::vector<IngredientSlot> Ingredients;  // in block order
  std::vector<std::string> Preparation;
  bool operator==(const Recipe&) const = default;
};

// One recipe as views into the bytes it was read from (a record and its two
// blocks) or into a Recipe: what a reader that only writes recipes out
// needs, without a copy of any text. Reading many recipes into one view
// reuses its memory.
struct SlotView {
  std::string_view Amount, Unit, Name;  // as in IngredientSlot
  int Column = 0;
  [[nodiscard]] bool IsHeading() const { return !Name.empty() && Name[0] == HeadingMark; }
};
struct RecipeView {
  std::string_view Title, Portions, PortionKind;
  std::vector<std::string_view> Categories;
  std::vector<SlotView> Ingredients;
  std::vector<std::string_view> Preparation;
  // The parts of entries whose stray bytes were blanked (the views of such parts point here).
  std::string Blanked;
};
// The view of the record and the bytes of its two blocks: the same texts as RecipeFromBlocks gives.
void RecipeViewFromBlocks(std::string_view record, std::string_view ingredientBlock, std::string_view textBlock,
                          RecipeView& view);

// The parts of an entry as it stands in a block (amount before the
// AmountSeparator, unit up to the UnitSeparator, the name after it), not
// trimmed; false when the text is no entry (a heading, a plain line).
struct StoredEntry {
  std::string_view Amount, Unit, Name;
};
[[nodiscard]] bool SplitStoredEntry(std::string_view entry, StoredEntry& parts);

// The ingredient block the slots make. Slots with Column 0 are paired by
// order (every slot given) and the block ends with one more LineEnd, as the editor
// writes it; slots with columns keep their lines and the block has no closing
// LineEnd, as an import writes it.
std::string BuildIngredientBlock(const std::vector<IngredientSlot>& slots);
// The same block appended to out.
void AppendIngredientBlock(std::string& out, const std::vector<IngredientSlot>& slots);
// How an ingredient block ends: the editor closes it with one more LineEnd,
// which reads as an empty last line; an import ends it with its last line.
enum class IngredientsEnd { kEmptyLine, kLastLine };
IngredientsEnd IngredientsEndOf(std::string_view block);
// The slots of an ingredient block, each with the column it stood in; empty
// lines and entries of blanks only give none. The inverse of BuildIngredientBlock.
std::vector<IngredientSlot> ParseIngredientBlock(std::string_view block);
// One entry as a block holds it: amount padded to 7, AmountSeparator, unit
// padded to 2, UnitSeparator, name; a heading is its name alone.
std::string IngredientEntryBytes(const IngredientSlot& slot);
// The slot (Column 0) of an entry's bytes: the inverse of IngredientEntryBytes;
// an entry without separators is a name alone.
IngredientSlot ParseIngredientEntry(std::string_view entry);
// The preparation block: every line followed by LineEnd. In both blocks the
// structure bytes (LineEnd and the separators) inside a text become blanks.
std::string BuildPreparationBlock(const std::vector<std::string>& lines);
// The same block appended to out.
void AppendPreparationBlock(std::string& out, const std::vector<std::string>& lines);
// A new record with the given block positions (flags "#", filler "#").
RecipeIndexRecord BuildRecord(const Recipe& recipe, const BlockPosition& text, const BlockPosition& ingredients);
// Puts the block positions into a record's bytes.
void SetBlockPositions(std::span<char> record, const BlockPosition& text, const BlockPosition& ingredients);

// Appends the blocks to .DAT and .ZUT (created when missing), then the record
// as record RecipeCount + 1 (always at a record boundary). Returns the record.
RecipeIndexRecord AppendRecipe(const RecipeFiles& files, const Recipe& recipe);

// The recipe of the record, read from the files' .ZUT and .DAT. False when a
// block was damaged; recipe then holds what could be read.
[[nodiscard]] bool ReadRecipe(const RecipeFiles& files, const RecipeIndexRecord& record, Recipe& recipe);
// The recipe of the record made from the bytes of its two blocks (ReadRecipe without the reading).
void RecipeFromBlocks(const RecipeIndexRecord& record, std::string_view ingredientBlock, std::string_view textBlock,
                      Recipe& recipe);

}  // namespace tellario
