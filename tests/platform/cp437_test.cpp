/*
 * Checks the code page 437 conversions three ways: against each other, against iconv's IBM437
 * table and against a few glyphs written out by hand. A mistake made alike in both directions
 * would still round-trip, so only the comparisons with outside values can catch it.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace tellario {
namespace {

std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

// glibc's IBM437 charmap: the published table we check ours against.
std::string IconvIbm437ToUtf8(const std::string& in) {
  iconv_t cd = iconv_open("UTF-8", "IBM437");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<no IBM437 in iconv>";
  // Enough for the one-byte strings passed in; input whose UTF-8 form outgrows 16 bytes makes
  // iconv return -1.
  std::string out(16, '\0');
  char* inPtr = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return "<iconv failed>";
  out.resize(out.size() - outLeft);
  return out;
}

// Zero stays out of the loop: it shows as a blank, which converts back to 32.
TEST(Cp437, EveryByteRoundTripsAndZeroShowsAsBlank) {
  for (int b = 1; b < 256; ++b) {
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(Byte(b))), Byte(b)) << "byte " << b;
  }
  EXPECT_EQ(Cp437ToUtf8(Byte(0)), " ");
}

TEST(Cp437, UpperHalfMatchesIconvIbm437) {
  for (int b = 0x80; b < 0x100; ++b) {
    EXPECT_EQ(Cp437ToUtf8(Byte(b)), IconvIbm437ToUtf8(Byte(b))) << "byte " << b;
  }
}

TEST(Cp437, PinnedGlyphs) {
  const struct {
    int byte;
    const char* utf8;
  } pins[] = {{0x01, "☺"}, {0x12, "↕"}, {0x15, "§"}, {0x18, "↑"},     {0x19, "↓"}, {0x7F, "⌂"},
              {0xE1, "ß"}, {0x84, "ä"}, {0x94, "ö"}, {0x81, "ü"},     {0x8E, "Ä"}, {0x99, "Ö"},
              {0x9A, "Ü"}, {0xC9, "╔"}, {0xB0, "░"}, {0xFF, "\u00A0"}};
  for (const auto& p : pins) EXPECT_EQ(Cp437ToUtf8(Byte(p.byte)), p.utf8) << "byte " << p.byte;
}

TEST(Cp437, LiteralsBecomeCp437AtCompileTime) {
  EXPECT_EQ(std::string("Löschen"_cp), "L\x94schen");
  // Split after \xE1 because a hex escape swallows every hex digit that follows, and "e" is one.
  EXPECT_EQ(std::string("Größe"_cp),
            "Gr\x94\xE1"
            "e");
}

}  // namespace
}  // namespace tellario
