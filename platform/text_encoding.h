// Text from outside files (imports, text import, the text editor, the
// viewer): its encoding recognised and the text turned into code page 437,
// and back. The one place where file contents change encoding.
#pragma once
#include <string>
#include <string_view>

namespace tellario {

enum class TextEncoding { Cp437, Utf8, Latin1 };  // Latin1 also stands for Windows-1252

struct DecodedText {
  std::string Text;                             // code page 437
  TextEncoding Encoding = TextEncoding::Cp437;  // what the bytes were
  long Unmapped = 0;                            // characters code page 437 lacks, written as a close letter or "?"
  long Invalid = 0;  // bytes of broken UTF-8 sequences in UTF-8 text, each sequence written as "?"
};

// Which encoding the bytes are in: UTF-8 when they hold more whole UTF-8
// sequences than bytes of broken ones; code page 437 when they hold a byte Windows-1252 leaves
// undefined; otherwise code page 437 or Latin-1/Windows-1252, by which of the
// two spellings of the German letters they hold beside an ASCII letter (code
// page 437 on a tie).
TextEncoding RecogniseEncoding(std::string_view bytes);

// A long file recognised and decoded in pieces: each piece but the last
// ends where PieceCut says, between two ASCII bytes, so that no character
// and no letter beside a German letter is split off.
// Where bytes may be cut (the end of the first piece), 0 when nowhere.
std::size_t PieceCut(std::string_view bytes);
// Recognises as RecogniseEncoding does the pieces added so far as a whole.
class EncodingRecogniser {
 public:
  void Add(std::string_view piece);
  // Adds what another recogniser found in the pieces that follow this one's.
  void Add(const EncodingRecogniser& later);
  TextEncoding Result() const;

 private:
  bool notWindows1252_ = false;
  long utf8Whole_ = 0, utf8Broken_ = 0, cp437_ = 0, latin1_ = 0;
};
// Decodes pieces as DecodeOutsideText decodes them as a whole.
class OutsideTextDecoder {
 public:
  explicit OutsideTextDecoder(TextEncoding encoding) : encoding_(encoding) {}
  // Appends the piece in code page 437 to out.
  void Decode(std::string_view piece, std::string& out);
  long Unmapped() const { return unmapped_; }
  long Invalid() const { return invalid_; }

 private:
  TextEncoding encoding_;
  bool first_ = true;  // a byte order mark is dropped from the first piece only
  long unmapped_ = 0, invalid_ = 0;
};
// The bytes in code page 437 (a UTF-8 byte order mark is dropped).
DecodedText DecodeOutsideText(std::string_view bytes);
// The same for bytes whose encoding is known (a part of a file recognised whole).
DecodedText DecodeOutsideText(std::string_view bytes, TextEncoding encoding);
// The code page 437 text in the given encoding; characters the encoding lacks become "?".
std::string EncodeOutsideText(std::string_view cp437, TextEncoding encoding);

}  // namespace tellario
