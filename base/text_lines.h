// Reading text files line by line as the DOS text layer did: a line ends at
// LF, a CR before it is dropped, and a line longer than the caller's limit is
// cut (the rest of it is skipped).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/text_encoding.h"

namespace tellario {

// The encoding of a file from outside, recognised from its first lines.
TextEncoding FileEncoding(std::string_view fileName);

class TextLineReader {
 public:
  explicit TextLineReader(std::string_view name);
  ~TextLineReader();
  TextLineReader(const TextLineReader&) = delete;
  TextLineReader& operator=(const TextLineReader&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  // Reads the next line into line (at most limit bytes); false at the end of the file.
  bool ReadLine(std::string& line, std::size_t limit);
  // Skips the next line; false at the end of the file.
  bool SkipLine();
  // The byte offset of the next unread character.
  std::uint64_t Offset() const { return bufferStart_ + position_; }
  // Continues reading at the byte offset.
  void Seek(std::uint64_t offset);

 private:
  bool Fill();
  std::FILE* file_ = nullptr;
  std::string buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  std::uint64_t bufferStart_ = 0;
};

}  // namespace tellario
