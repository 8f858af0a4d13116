/*
 * Holds the text helpers to tables of inputs and expected results, with the edge cases among them.
 * The helpers are called directly and need no set-up, except for the date and time texts, whose
 * fixture lets the test set the console's clock first.
 */
#include "base/textutil.h"

#include <gtest/gtest.h>

#include "tests/support/testkit.h"

namespace tellario {
namespace {

using testing::Cp;

TEST(TextUtil, GroupThousands) {
  // Two separators are the most that are set: with ten digits the leading group keeps the rest, as
  // in 1234.567.890.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"999", "999"},
      {"1000", "1.000"},
      {"123456", "123.456"},
      {"1234567", "1.234.567"},
      {"12345678", "12.345.678"},
      {"1234567890", "1234.567.890"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(GroupThousands(in), out) << in;
}

// The order of the two times does not matter, and midnight is not crossed: 23:59:59 and 00:00:00
// lie 86399 seconds apart, not 1. Both times need the full eight-character form.
TEST(TextUtil, SecondsBetween) {
  struct Case {
    const char* a;
    const char* b;
    long seconds;
    bool error;
  };
  const Case cases[] = {
      {"10:00:00", "10:01:01", 61, false}, {"10:01:01", "10:00:00", 61, false}, {"23:59:59", "00:00:00", 86399, false},
      {"00:00:00", "00:00:00", 0, false},  {"1:00:00", "10:00:00", 0, true},    {"10:00", "10:00:00", 0, true},
      {"aa:bb:cc", "10:00:00", 0, true},
  };
  for (const auto& c : cases) {
    bool error = false;
    const long s = SecondsBetween(c.a, c.b, error);
    EXPECT_EQ(error, c.error) << c.a << " " << c.b;
    if (!c.error) {
      EXPECT_EQ(s, c.seconds) << c.a << " " << c.b;
    }
  }
}

TEST(TextUtil, UpCaseIntoFollowsTheTableAtEveryPlace) {
  // Every byte at every place of a sixteen-byte chunk and in the tail after the chunks.
  std::string bytes;
  // 256 bytes are sixteen whole chunks, so unshifted rounds would keep a value at one place of its
  // chunk. The shift by round moves it one place further each time.
  for (int round = 0; round < 17; ++round)
    for (int c = 0; c < 256; ++c) bytes.push_back(static_cast<char>((c + round) % 256));
  // 17 * 256 - 1 = 4351 bytes are 271 chunks and a tail of 15, the longest tail there can be.
  bytes.pop_back();
  // upper starts with text in it to show that UpCaseInto replaces its target and does not append.
  std::string expected = bytes, upper = "left over";
  for (char& c : expected) c = static_cast<char>(UpCaseGerman(static_cast<unsigned char>(c)));
  UpCaseInto(bytes, upper);
  EXPECT_EQ(upper, expected);
}

TEST(TextUtil, UpCaseGermanLeavesSharpS) {
  EXPECT_EQ(UpCaseText(Cp("abz äöü ß é 1")), Cp("ABZ ÄÖÜ ß é 1"));
  // '{' comes directly after 'z', so it catches a range check that reaches one too far.
  EXPECT_EQ(UpCaseGerman('{'), '{');
}

TEST(TextUtil, TrimAndPad) {
  EXPECT_EQ(Trim("  a b  ", TrimSides::kLeft), "a b  ");
  EXPECT_EQ(Trim("  a b  ", TrimSides::kRight), "  a b");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(PadRight("abc", 5), "abc  ");
  EXPECT_EQ(PadRight("abcdef", 3), "abc");
  EXPECT_EQ(ZeroPad(42, 7), "0000042");
}

TEST(TextUtil, SplitTextLines) {
  using Lines = std::vector<std::string>;
  // A final line end opens no further line, a last line without one still counts, and a lone \r is
  // text.
  const std::pair<const char*, Lines> cases[] = {
      {"", {}}, {"a\r\nb\r\n", {"a", "b"}}, {"a\nb", {"a", "b"}}, {"\r\n\r\n", {"", ""}}, {"a\rb\r\n", {"a\rb"}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(SplitTextLines(text), lines) << text;
}

TEST(TextUtil, ParseInt) {
  long long v = 0;
  EXPECT_TRUE(ParseInt(" 12 ", v));
  EXPECT_EQ(v, 12);
  EXPECT_TRUE(ParseInt("-5", v));
  EXPECT_EQ(v, -5);
  EXPECT_FALSE(ParseInt("", v));
  EXPECT_FALSE(ParseInt("1x", v));
  // Twenty digits do not fit a long long; the overflow is refused, not clamped or wrapped.
  EXPECT_FALSE(ParseInt("99999999999999999999", v));
}

class DateTest : public testing::ConsoleTest {};

TEST_F(DateTest, TodayAndTimeHaveLeadingZeros) {
  console_.SetTime({2027, 1, 5, 7, 8, 9});
  EXPECT_EQ(TodayText(), "05.01.2027");
  EXPECT_EQ(TimeText(), "07:08:09");
}

}  // namespace
}  // namespace tellario
