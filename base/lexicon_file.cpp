/*
 * Converts lexicon entries to and from fixed-size records and reads such records from a file by
 * number. A compiled file has a header beginning with kCompiledMarker and records shifted by a key
 * table; a plain file has unshifted records from its first byte. LexiconReader tells the two apart
 * when it opens the file, and its later reads use that result for both the record's position and
 * the unscrambling.
 */
#include "base/lexicon_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "base/fileutil.h"
#include "base/textutil.h"
#include "base/topic_file.h"

namespace tellario {

namespace {

constexpr std::size_t kFirstIndexLineWidth = 31;
constexpr std::string_view kHeaderTail = "Tellario Kochlexikon";

// Adds (scrambling) or subtracts (unscrambling) the key value of each byte's position.
void Shift(std::string& bytes, bool add) {
  // Key positions count from the start of a record, so bytes must begin there. The sums wrap at
  // 256: 250 with key 10 is stored as 4, and 4 - 10 gives 250 again.
  for (std::size_t i = 0; i < bytes.size() && i < kLexiconEntrySize; ++i) {
    const std::uint8_t k = LexiconKeyTable()[i];
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    bytes[i] = static_cast<char>(add ? b + k : b - k);
  }
}

}  // namespace

// Compiled files depend on these values: changing a constant or the order of steps would make
// existing ones unreadable.
const LexiconKey& LexiconKeyTable() {
  // Our own values: a small linear congruential sequence, fixed for good.
  static const LexiconKey table = [] {
    LexiconKey key{};
    std::uint32_t state = 0x7E11A210u;
    for (auto& value : key) {
      state = state * 1103515245u + 12345u;
      // Bits 16 to 23 are used because the low bits of such a sequence repeat after short periods.
      value = static_cast<std::uint8_t>(state >> 16);
    }
    return key;
  }();
  return table;
}

std::string EncodeLexiconEntry(const LexiconEntry& entry, bool compiled) {
  std::string bytes =
      " " + PadRight(entry.Keyword, kLexiconKeywordWidth) + CutTo(entry.Explanation, kLexiconExplanationWidth);
  // Filled up before the shift, so the padding is scrambled too and decoding can strip it.
  bytes.resize(kLexiconEntrySize, kLexiconFill);
  if (compiled) Shift(bytes, true);
  return bytes;
}

LexiconEntry DecodeLexiconEntry(std::string_view stored, bool compiled) {
  std::string bytes(stored.substr(0, kLexiconEntrySize));
  if (compiled) Shift(bytes, false);
  // An empty record must stop here, as substr(1) on an empty string throws.
  if (bytes.empty()) return {};
  std::string text = bytes.substr(1);
  while (!text.empty() && text.back() == kLexiconFill) text.pop_back();
  return {Trim(text.substr(0, std::min(text.size(), kLexiconKeywordWidth))),
          text.size() > kLexiconKeywordWidth ? text.substr(kLexiconKeywordWidth) : std::string()};
}

std::string LexiconHeader() {
  std::string header = std::string(kCompiledMarker) + std::string(kHeaderTail);
  header.resize(kLexiconHeaderSize, ' ');
  return header;
}

std::vector<std::string> LexiconIndexLines(const std::vector<LexiconEntry>& entries) {
  std::vector<std::string> lines;
  for (const LexiconEntry& e : entries) lines.push_back(" " + Trim(e.Keyword, TrimSides::kRight));
  // Only the first line is widened, to at least 31 characters; a longer one stays as it is.
  if (!lines.empty() && lines[0].size() < kFirstIndexLineWidth) lines[0].resize(kFirstIndexLineWidth, ' ');
  return lines;
}

LexiconReader::LexiconReader(std::string_view path) {
  fd_ = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return;
  const off_t size = ::lseek(fd_, 0, SEEK_END);
  char head[10] = {};
  // A file shorter than the 10 bytes read here counts as plain.
  compiled_ = ::pread(fd_, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head) &&
              std::string_view(head, sizeof head) == kCompiledMarker;
  const off_t start = compiled_ ? static_cast<off_t>(kLexiconHeaderSize) : 0;
  // The division drops an incomplete record at the end; a failed lseek gives -1 and thus a count
  // of 0.
  count_ = size > start ? static_cast<long>((size - start) / static_cast<off_t>(kLexiconEntrySize)) : 0;
}

LexiconReader::~LexiconReader() {
  if (fd_ >= 0) ::close(fd_);
}

std::string LexiconReader::Stored(long n) const {
  // Records are numbered from 1; a number out of range or an unopened file gives an empty string,
  // which Entry decodes to an empty entry.
  if (fd_ < 0 || n < 1 || n > count_) return {};
  std::string bytes(kLexiconEntrySize, '\0');
  const off_t at = (compiled_ ? static_cast<off_t>(kLexiconHeaderSize) : 0) +
                   static_cast<off_t>(n - 1) * static_cast<off_t>(kLexiconEntrySize);
  const ssize_t got = ::pread(fd_, bytes.data(), bytes.size(), at);
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return bytes;
}

LexiconEntry LexiconReader::Entry(long n) const { return DecodeLexiconEntry(Stored(n), compiled_); }

std::string LexiconReader::Candidate(long n) const {
  // Cutting before unscrambling works because the piece starts at key position 0. The record's
  // leading byte stays in front, and nothing is trimmed.
  std::string bytes = Stored(n).substr(0, kLexiconKeywordWidth);
  if (compiled_) Shift(bytes, false);
  return bytes;
}

}  // namespace tellario
