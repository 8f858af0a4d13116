// Code page 437 <-> Unicode. Every text in memory is CP437 bytes; conversion
// happens only here (terminal backend, test helpers and the _cp literal).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/cp437_table.h"

namespace tellario {

// Returns the CP437 byte of a code point, or -1 when it has none. Control
// characters below 0x20 and 0x7F map to themselves.
constexpr int Cp437FromUnicode(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (int b = 1; b < 256; ++b) {
    if (kCp437ToUnicode[static_cast<std::size_t>(b)] == cp) return b;
  }
  if (cp == 0x03B2) return 0xE1;  // Greek beta is commonly typed for sharp s
  return -1;
}

// Decodes one UTF-8 sequence at text[pos]; advances pos; returns U+FFFD on
// malformed input (one byte consumed).
constexpr char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto b0 = static_cast<unsigned char>(text[pos++]);
  if (b0 < 0x80) return b0;
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0 || pos + static_cast<std::size_t>(extra) > text.size()) return 0xFFFD;
  char32_t cp = b0 & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    const auto b = static_cast<unsigned char>(text[pos]);
    if ((b & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (b & 0x3F);
    ++pos;
  }
  return cp;
}

// Converts UTF-8 to CP437; characters without a CP437 byte are dropped.
std::string Utf8ToCp437(std::string_view utf8);
// Converts CP437 bytes to UTF-8 using the display glyphs (0x00 as a blank).
std::string Cp437ToUtf8(std::string_view cp437);
// CP437 text for a plain text stream (stdout, stderr, the print spooler): the
// printable bytes as UTF-8, control characters (line ends, tabs, form feed, ESC)
// and 0x7F as they are.
std::string Cp437TextToUtf8(std::string_view text);
// Appends the UTF-8 form of a code point.
void AppendUtf8(char32_t cp, std::string& out);

// A CP437 text made at compile time from a UTF-8 source literal.
template <std::size_t N>
struct Cp437Literal {
  char Bytes[N] = {};
  std::size_t Size = 0;
  constexpr operator std::string_view() const { return {Bytes, Size}; }
  operator std::string() const { return std::string(Bytes, Size); }
  std::string str() const { return std::string(Bytes, Size); }
};

template <std::size_t N>
struct Utf8Source {
  char Bytes[N] = {};
  consteval Utf8Source(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) Bytes[i] = s[i];
  }
};

template <Utf8Source S>
consteval auto operator""_cp() {
  Cp437Literal<sizeof(S.Bytes)> out;
  std::string_view in(S.Bytes, sizeof(S.Bytes) - 1);
  std::size_t pos = 0;
  while (pos < in.size()) {
    const int b = Cp437FromUnicode(DecodeUtf8(in, pos));
    if (b < 0) throw "character has no code page 437 byte";
    out.Bytes[out.Size++] = static_cast<char>(b);
  }
  return out;
}

// Concatenation helpers so literals mix with std::string naturally.
template <std::size_t N>
std::string operator+(const Cp437Literal<N>& a, const std::string& b) {
  return a.str() + b;
}
template <std::size_t N>
std::string operator+(const std::string& a, const Cp437Literal<N>& b) {
  return a + b.str();
}
template <std::size_t N, std::size_t M>
std::string operator+(const Cp437Literal<N>& a, const Cp437Literal<M>& b) {
  return a.str() + b.str();
}
template <std::size_t N>
bool operator==(const std::string& a, const Cp437Literal<N>& b) {
  return std::string_view(a) == std::string_view(b);
}

}  // namespace tellario
