#include "platform/text_encoding.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/cp437.h"

namespace tellario {
namespace {

// Windows-1252 0x80-0x9F (0 where the code page leaves the byte undefined).
constexpr char32_t kWindows1252High[32] = {0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D, 0x0000,
                                           0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178};

char32_t Windows1252ToUnicode(unsigned char b) {
  if (b >= 0x80 && b < 0xA0) return kWindows1252High[b - 0x80] ? kWindows1252High[b - 0x80] : U'?';
  return b;
}

// ä ö ü Ä Ö Ü ß in each of the two 8-bit code pages.
constexpr std::string_view kCp437German = "\x84\x94\x81\x8E\x99\x9A\xE1";
constexpr std::string_view kLatin1German = "\xE4\xF6\xFC\xC4\xD6\xDC\xDF";

// The length of a broken UTF-8 sequence at bytes[pos] (pos advanced past
// it), 0 for a whole one (pos advanced past it, cp its code point).
std::size_t BrokenUtf8At(std::string_view bytes, std::size_t& pos, char32_t& cp) {
  const std::size_t start = pos;
  cp = DecodeUtf8(bytes, pos);
  // DecodeUtf8 gives U+FFFD for a broken sequence; a real U+FFFD takes three bytes.
  const bool broken = (cp == 0xFFFD && pos - start != 3) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF);
  return broken ? pos - start : 0;
}

// Whole and broken sequences of non-ASCII bytes.
struct Utf8Count {
  long Whole = 0, BrokenBytes = 0;
};

Utf8Count CountUtf8(std::string_view bytes) {
  Utf8Count count;
  char32_t cp = 0;
  for (std::size_t pos = 0; pos < bytes.size();) {
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const std::size_t broken = BrokenUtf8At(bytes, pos, cp);
    if (broken == 0)
      ++count.Whole;
    else
      count.BrokenBytes += static_cast<long>(broken);
  }
  return count;
}

// Code page 437 bytes by code point, for a binary search.
const std::array<std::pair<char32_t, unsigned char>, 256>& ByCodePoint() {
  static const auto table = [] {
    std::array<std::pair<char32_t, unsigned char>, 256> t{};
    for (int b = 0; b < 256; ++b) {
      const char32_t cp = b < 0x80 ? static_cast<char32_t>(b) : kCp437ToUnicode[static_cast<std::size_t>(b)];
      t[static_cast<std::size_t>(b)] = {cp, static_cast<unsigned char>(b)};
    }
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

// A close spelling for characters code page 437 lacks; empty when there is none.
std::string_view CloseSpelling(char32_t cp) {
  struct Close {
    char32_t from;
    std::string_view to;
  };
  static constexpr Close kClose[] = {
      {0x00C0, "A"},   {0x00C1, "A"},   {0x00C2, "A"},   {0x00C3, "A"},  {0x00C8, "E"},    {0x00CA, "E"},
      {0x00CB, "E"},   {0x00CC, "I"},   {0x00CD, "I"},   {0x00CE, "I"},  {0x00CF, "I"},    {0x00D2, "O"},
      {0x00D3, "O"},   {0x00D4, "O"},   {0x00D5, "O"},   {0x00D8, "O"},  {0x00D9, "U"},    {0x00DA, "U"},
      {0x00DB, "U"},   {0x00DD, "Y"},   {0x00E3, "a"},   {0x00F5, "o"},  {0x00F8, "o"},    {0x00FD, "y"},
      {0x0152, "OE"},  {0x0153, "oe"},  {0x0160, "S"},   {0x0161, "s"},  {0x0178, "Y"},    {0x017D, "Z"},
      {0x017E, "z"},   {0x00A9, "(c)"}, {0x00AE, "(R)"}, {0x00B4, "'"},  {0x00B8, ","},    {0x00D7, "x"},
      {0x00BE, "3/4"}, {0x00B3, "3"},   {0x00B9, "1"},   {0x2013, "-"},  {0x2014, "-"},    {0x2018, "'"},
      {0x2019, "'"},   {0x201A, "'"},   {0x201C, "\""},  {0x201D, "\""}, {0x201E, "\""},   {0x2026, "..."},
      {0x20AC, "EUR"}, {0x2122, "TM"},  {0x2039, "<"},   {0x203A, ">"},  {0x2022, "\xF9"}, {0x2153, "1/3"},
      {0x2154, "2/3"}, {0x215B, "1/8"}, {0x2009, " "},   {0x202F, " "},  {0x2212, "-"},    {0x2044, "/"},
  };
  for (const Close& c : kClose)
    if (c.from == cp) return c.to;
  return {};
}

// Appends the code page 437 form of a code point; counts the ones it has to approximate.
void AppendCp437(char32_t cp, std::string& out, long& unmapped) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
    return;
  }
  const auto& table = ByCodePoint();
  const auto it = std::lower_bound(table.begin(), table.end(), std::pair<char32_t, unsigned char>{cp, 0});
  if (it != table.end() && it->first == cp) {
    out.push_back(static_cast<char>(it->second));
    return;
  }
  // A degree sign read once as Latin-1 became "ø" (code page 437 0xF8 is
  // "°"): after a number ("350ø F", "180øC") it is the degree sign again.
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const std::size_t n = out.size();
  if (cp == 0x00F8 && n > 0 && (digit(out[n - 1]) || (n > 1 && out[n - 1] == ' ' && digit(out[n - 2])))) {
    out.push_back('\xF8');
    return;
  }
  ++unmapped;
  const std::string_view close = CloseSpelling(cp);
  out += close.empty() ? std::string_view("?") : close;
}

}  // namespace

void EncodingRecogniser::Add(std::string_view bytes) {
  const Utf8Count count = CountUtf8(bytes);
  utf8Whole_ += count.Whole;
  utf8Broken_ += count.BrokenBytes;
  if (notWindows1252_) return;
  // Bytes Windows-1252 leaves undefined; in code page 437 they are letters (0x81 is ü).
  constexpr std::string_view kNotWindows1252 = "\x81\x8D\x8F\x90\x9D";
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (static_cast<unsigned char>(c) < 0x80) continue;
    if (kNotWindows1252.find(c) != std::string_view::npos) {
      notWindows1252_ = true;
      return;
    }
    // A German letter stands beside other letters; the same bytes in runs of
    // their own are code page 437 frame lines (0xC4 is both "─" and Latin-1 "Ä").
    if (!(i > 0 && letter(bytes[i - 1])) && !(i + 1 < bytes.size() && letter(bytes[i + 1]))) continue;
    if (kCp437German.find(c) != std::string_view::npos) ++cp437_;
    if (kLatin1German.find(c) != std::string_view::npos) ++latin1_;
  }
}

void EncodingRecogniser::Add(const EncodingRecogniser& later) {
  utf8Whole_ += later.utf8Whole_;
  utf8Broken_ += later.utf8Broken_;
  // Once a byte is no Windows-1252, the German letters' count no longer matters.
  notWindows1252_ = notWindows1252_ || later.notWindows1252_;
  cp437_ += later.cp437_;
  latin1_ += later.latin1_;
}

TextEncoding EncodingRecogniser::Result() const {
  // A few broken bytes among many UTF-8 letters are a fault in a UTF-8 file:
  // reading it all as 8-bit text would garble every letter.
  if (utf8Whole_ > utf8Broken_) return TextEncoding::Utf8;
  if (notWindows1252_) return TextEncoding::Cp437;
  return latin1_ > cp437_ ? TextEncoding::Latin1 : TextEncoding::Cp437;
}

TextEncoding RecogniseEncoding(std::string_view bytes) {
  EncodingRecogniser recogniser;
  recogniser.Add(bytes);
  return recogniser.Result();
}

std::size_t PieceCut(std::string_view bytes) {
  for (std::size_t at = bytes.size(); at >= 2; --at)
    if (static_cast<unsigned char>(bytes[at - 1]) < 0x80 && static_cast<unsigned char>(bytes[at - 2]) < 0x80)
      return at - 1;
  return 0;
}

void OutsideTextDecoder::Decode(std::string_view bytes, std::string& out) {
  out.reserve(out.size() + bytes.size());
  switch (encoding_) {
    case TextEncoding::Cp437: out += bytes; break;
    case TextEncoding::Utf8: {
      std::size_t pos = first_ && bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
      char32_t cp = 0;
      while (pos < bytes.size()) {
        const std::size_t broken = BrokenUtf8At(bytes, pos, cp);
        if (broken == 0) {
          AppendCp437(cp, out, unmapped_);
        } else {
          out.push_back('?');
          invalid_ += static_cast<long>(broken);
        }
      }
      break;
    }
    case TextEncoding::Latin1:
      for (const char c : bytes) AppendCp437(Windows1252ToUnicode(static_cast<unsigned char>(c)), out, unmapped_);
      break;
  }
  first_ = false;
}

DecodedText DecodeOutsideText(std::string_view bytes) { return DecodeOutsideText(bytes, RecogniseEncoding(bytes)); }

DecodedText DecodeOutsideText(std::string_view bytes, TextEncoding encoding) {
  DecodedText result;
  result.Encoding = encoding;
  OutsideTextDecoder decoder(encoding);
  decoder.Decode(bytes, result.Text);
  result.Unmapped = decoder.Unmapped();
  result.Invalid = decoder.Invalid();
  return result;
}

std::string EncodeOutsideText(std::string_view cp437, TextEncoding encoding) {
  if (encoding == TextEncoding::Cp437) return std::string(cp437);
  std::string out;
  out.reserve(cp437.size());
  for (const char c : cp437) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out.push_back(c);
      continue;
    }
    const char32_t cp = kCp437ToUnicode[b];
    if (encoding == TextEncoding::Utf8) {
      AppendUtf8(cp, out);
    } else if (cp >= 0xA0 && cp <= 0xFF) {
      out.push_back(static_cast<char>(cp));
    } else {
      // The bullet operator stands for the Windows-1252 bullet it was read from.
      const char32_t wanted = cp == 0x2219 ? 0x2022 : cp;
      const auto* high = std::find(std::begin(kWindows1252High), std::end(kWindows1252High), wanted);
      out.push_back(high != std::end(kWindows1252High) ? static_cast<char>(0x80 + (high - kWindows1252High)) : '?');
    }
  }
  return out;
}

}  // namespace tellario
