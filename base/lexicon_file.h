// TELLARIO.LEX, the cooking lexicon: entries of 254 bytes (byte 1 unused,
// the keyword in bytes 2-21, the explanation from byte 22, the rest filled
// with byte 254). In the compiled form a 35-byte header beginning
// "$$$HLPCOMP" comes first and every byte of an entry is stored with the
// value of the lexicon's key table for its position added. The lexicon
// compiler (tools/lexc.cpp) writes it, the lexicon dialog reads it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tellario {

inline constexpr std::size_t kLexiconEntrySize = 254;
inline constexpr std::size_t kLexiconHeaderSize = 35;
inline constexpr std::size_t kLexiconKeywordWidth = 20;
// What the explanation may take: the entry after byte 1 and the keyword.
inline constexpr std::size_t kLexiconExplanationWidth = kLexiconEntrySize - 1 - kLexiconKeywordWidth;
inline constexpr char kLexiconFill = '\xFE';
inline constexpr std::string_view kLexiconFile = "TELLARIO.LEX";
inline constexpr std::string_view kLexiconIndexFile = "TELLARIO.LIX";

using LexiconKey = std::array<std::uint8_t, kLexiconEntrySize>;
// The key table of the compiled lexicon, one value for each position 1-254.
const LexiconKey& LexiconKeyTable();

struct LexiconEntry {
  std::string Keyword;      // without leading and trailing blanks
  std::string Explanation;  // the rest of the entry, its fill removed
};

// The 254 bytes of an entry (keyword cut to 20, explanation to what the entry holds), scrambled when compiled.
std::string EncodeLexiconEntry(const LexiconEntry& entry, bool compiled);
// The entry of 254 bytes as stored.
LexiconEntry DecodeLexiconEntry(std::string_view stored, bool compiled);
// The header of a compiled lexicon.
std::string LexiconHeader();
// The lines of the index list: a blank and the keyword each, the first padded to 31 characters.
std::vector<std::string> LexiconIndexLines(const std::vector<LexiconEntry>& entries);

// An open lexicon file: whether it is compiled, how many entries it has, each read by seeking to it.
class LexiconReader {
 public:
  explicit LexiconReader(std::string_view path);
  ~LexiconReader();
  LexiconReader(const LexiconReader&) = delete;
  LexiconReader& operator=(const LexiconReader&) = delete;
  bool IsOpen() const { return fd_ >= 0; }
  bool Compiled() const { return compiled_; }
  long Count() const { return count_; }
  // Entry n (from 1); empty when it cannot be read.
  LexiconEntry Entry(long n) const;
  // The first 20 bytes of entry n as stored (byte 1 and 19 of the keyword), unscrambled.
  std::string Candidate(long n) const;

 private:
  std::string Stored(long n) const;
  int fd_ = -1;
  bool compiled_ = false;
  long count_ = 0;
};

}  // namespace tellario
