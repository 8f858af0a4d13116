/*
 * Reads a file through one 64 KB buffer and finds line ends in it with memchr. ReadLine and
 * SkipLine use up the buffer from position_ and call Fill when it is empty, so a line may span
 * several fills. bufferStart_ is the file offset of the buffer's first byte, which lets Seek move
 * inside the buffer without touching the file.
 */
#include "base/text_lines.h"

#include <cstring>

#include "base/fileutil.h"

namespace tellario {
namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
}

TextLineReader::TextLineReader(std::string_view name) : buffer_(kBufferSize, '\0') {
  if (FileExists(name)) file_ = std::fopen(ResolvePath(name).c_str(), "rb");
}

TextLineReader::~TextLineReader() {
  if (file_ != nullptr) std::fclose(file_);
}

bool TextLineReader::Fill() {
  if (file_ == nullptr) return false;
  // Moving past the old contents first keeps Offset right. At the end of the file filled_ is 0, so
  // repeated calls add nothing.
  bufferStart_ += filled_;
  position_ = 0;
  filled_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  return filled_ > 0;
}

bool TextLineReader::ReadLine(std::string& line, std::size_t limit) {
  line.clear();
  bool any = false;
  for (;;) {
    if (position_ == filled_ && !Fill()) {
      if (!any) return false;
      break;  // a last line without its LF is finished like every other
    }
    any = true;
    const char* start = buffer_.data() + position_;
    const std::size_t available = filled_ - position_;
    const void* lf = std::memchr(start, '\n', available);
    const std::size_t take = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : available;
    // Bytes beyond limit + 1 are passed over but not stored: with limit 3, "abcdef" is held as
    // "abcd" and cut to "abc" below.
    if (line.size() < limit + 1) line.append(start, take < limit + 1 - line.size() ? take : limit + 1 - line.size());
    position_ += take;
    if (lf != nullptr) {
      ++position_;
      break;
    }
  }
  // One byte beyond the limit is kept so that a CR ending a full line is still seen.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > limit) line.resize(limit);
  return true;
}

bool TextLineReader::SkipLine() {
  bool any = false;
  for (;;) {
    if (position_ == filled_ && !Fill()) return any;
    any = true;
    const void* lf = std::memchr(buffer_.data() + position_, '\n', filled_ - position_);
    if (lf != nullptr) {
      position_ = static_cast<std::size_t>(static_cast<const char*>(lf) - buffer_.data()) + 1;
      return true;
    }
    position_ = filled_;
  }
}

void TextLineReader::Seek(std::uint64_t offset) {
  if (file_ == nullptr) return;
  // The buffer's end counts as inside, since the next Fill reads on from exactly there.
  if (offset >= bufferStart_ && offset <= bufferStart_ + filled_) {
    position_ = static_cast<std::size_t>(offset - bufferStart_);
    return;
  }
  std::fseek(file_, static_cast<long>(offset), SEEK_SET);
  bufferStart_ = offset;
  // An empty buffer makes the next Fill add 0 to bufferStart_ and read at the new offset.
  position_ = filled_ = 0;
}

// The sample is rebuilt from whole lines joined with LF, so it may run past kSample by part of a
// line. A file that cannot be opened gives an empty sample.
TextEncoding FileEncoding(std::string_view fileName) {
  constexpr std::size_t kSample = 64 * 1024;
  TextLineReader reader(fileName);
  std::string sample, line;
  while (sample.size() < kSample && reader.ReadLine(line, kSample)) sample += line + '\n';
  return RecogniseEncoding(sample);
}

}  // namespace tellario
