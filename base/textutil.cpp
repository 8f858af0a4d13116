/*
 * Provides the byte-wise text work: trimming, word and line splitting, upper-casing, padding,
 * number parsing and clock texts. The word functions share ForEachWord, and the upper-casing
 * shares one table built from UmlautCapitals, which the vector loop of UpCaseInto has to match.
 * Dates and times come from the console's clock, not directly from the system.
 */
#include "base/textutil.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/console.h"
#include "platform/cp437.h"

namespace tellario {

std::string Trim(std::string_view text, TrimSides sides) { return std::string(TrimmedView(text, sides)); }

namespace {
// Calls take with every word of the text, split at blanks, as a view into it.
template <typename Take>
void ForEachWord(std::string_view text, Take take) {
  for (std::size_t pos = text.find_first_not_of(' '); pos != std::string_view::npos;
       pos = text.find_first_not_of(' ', pos)) {
    // For the last word find returns npos, which min turns into the end of the text.
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    take(text.substr(pos, end - pos));
    pos = end;
  }
}
}  // namespace

// The strings are overwritten while text is still being read, so text must not point into words.
// Strings left over from a longer earlier text are dropped at the end.
void AssignWords(std::string_view text, std::vector<std::string>& words) {
  std::size_t n = 0;
  ForEachWord(text, [&](std::string_view word) {
    if (n < words.size())
      words[n].assign(word);
    else
      words.emplace_back(word);
    ++n;
  });
  words.resize(n);
}

// The views are valid only as long as the bytes behind text.
void AssignWordViews(std::string_view text, std::vector<std::string_view>& words) {
  words.clear();
  ForEachWord(text, [&](std::string_view word) { words.push_back(word); });
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  AssignWords(text, words);
  return words;
}

std::string GroupThousands(std::string_view digits) {
  std::string s(digits);
  // The first point lengthens the string, hence the 7 below: "1234567" becomes "1234.567" with 8
  // characters, then "1.234.567". "123456" becomes "123.456" with 7 and gets no second point.
  if (s.size() > 3) s.insert(s.size() - 3, ".");
  if (s.size() > 7) s.insert(s.size() - 7, ".");
  return s;
}

unsigned char UpCaseGerman(unsigned char c) { return UpperCaseTable()[c]; }

namespace {
// The umlauts UpCaseGerman changes, each with its capital.
std::array<std::pair<unsigned char, unsigned char>, 3> UmlautCapitals() {
  // Both literals must list the letters in the same order, as they are paired by index.
  constexpr auto lower = "äöü"_cp;
  constexpr auto upper = "ÄÖÜ"_cp;
  std::array<std::pair<unsigned char, unsigned char>, 3> pairs{};
  for (std::size_t i = 0; i < pairs.size(); ++i)
    pairs[i] = {static_cast<unsigned char>(lower.Bytes[i]), static_cast<unsigned char>(upper.Bytes[i])};
  return pairs;
}
}  // namespace

const std::array<unsigned char, 256>& UpperCaseTable() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
    for (int c = 'a'; c <= 'z'; ++c) t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c - 'a' + 'A');
    for (const auto& [lower, upper] : UmlautCapitals()) t[lower] = upper;
    return t;
  }();
  return table;
}

std::string UpCaseText(std::string_view text) {
  std::string s;
  UpCaseInto(text, s);
  return s;
}

void UpCaseInto(std::string_view bytes, std::string& out) {
  // The table's rule on sixteen bytes in one go: a-z and the three umlauts.
  using Chunk = unsigned char __attribute__((vector_size(16)));
  static const auto umlauts = UmlautCapitals();
  out.resize(bytes.size());
  std::size_t at = 0;
  // Only full chunks of 16 are handled here: of 37 bytes, 32 go through this loop and 5 through
  // the table below.
  for (; at + sizeof(Chunk) <= bytes.size(); at += sizeof(Chunk)) {
    Chunk c;
    std::memcpy(&c, bytes.data() + at, sizeof c);
    // The subtraction wraps for bytes below 'a', giving large values, so one comparison tests both
    // ends of a-z. A true lane has all bits set and serves as a mask.
    const Chunk letter = static_cast<Chunk>(static_cast<Chunk>(c - 'a') < 26);
    // Capitals lie 32 below their small letters in ASCII: 'a' is 97, 'A' is 65. Lanes outside a-z
    // subtract 0.
    Chunk upper = c - (letter & 32);
    for (const auto& [from, to] : umlauts) {
      // The comparison uses the original c, not upper, so a replaced byte is never replaced again.
      const Chunk is = static_cast<Chunk>(c == from);
      upper = (upper & ~is) | (is & to);
    }
    std::memcpy(out.data() + at, &upper, sizeof upper);
  }
  const auto& table = UpperCaseTable();
  for (; at < bytes.size(); ++at) out[at] = static_cast<char>(table[static_cast<unsigned char>(bytes[at])]);
}

unsigned char UpCaseAscii(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// A final LF adds no empty line, but an empty line between two LFs counts: "a\n\n" gives "a" and
// "". Empty text gives no lines.
std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::string PadRight(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

std::string CutTo(std::string_view text, std::size_t width) { return std::string(text.substr(0, width)); }

// The sign is not counted in width: -5 with width 2 gives "-05".
std::string ZeroPad(long long n, int width) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return n < 0 ? "-" + digits : digits;
}

bool ParseInt(std::string_view text, long long& value) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  std::size_t i = 0;
  bool negative = false;
  if (t[0] == '-' || t[0] == '+') {
    negative = t[0] == '-';
    i = 1;
  }
  // Eighteen digits always fit a long long, so the loop needs no overflow check. Leading zeros
  // count towards the 18, and a sign alone is refused. On failure value keeps what it had.
  if (i == t.size() || t.size() - i > 18) return false;
  long long v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
  }
  value = negative ? -v : v;
  return true;
}

std::string TodayText() {
  const LocalTime t = TheConsole().Now();
  char buf[16];
  // The remainders limit the digits of each field, so the ten characters and the final NUL fit
  // buf.
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", t.Day % 100, t.Month % 100, t.Year % 10000);
  return buf;
}

std::string TimeText() {
  const LocalTime t = TheConsole().Now();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.Hour % 100, t.Minute % 100, t.Second % 100);
  return buf;
}

namespace {
bool SecondsOfDay(std::string_view t, long& seconds) {
  if (t.size() != 8 || t[2] != ':' || t[5] != ':') return false;
  long parts[3];
  for (int i = 0; i < 3; ++i) {
    // Each field starts three characters after the last, at 0, 3 and 6. "01:02:03" gives 1, 2 and
    // 3, which make 3723 seconds.
    const char a = t[static_cast<std::size_t>(i * 3)], b = t[static_cast<std::size_t>(i * 3 + 1)];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    parts[i] = (a - '0') * 10 + (b - '0');
  }
  seconds = (parts[0] * 60 + parts[1]) * 60 + parts[2];
  return true;
}
}  // namespace

// The order of the times does not matter and midnight is not taken into account: 23:59:50 and
// 00:00:10 are 86380 seconds apart.
long SecondsBetween(std::string_view time1, std::string_view time2, bool& error) {
  long a = 0, b = 0;
  error = !SecondsOfDay(time1, a) || !SecondsOfDay(time2, b);
  if (error) return 0;
  return a > b ? a - b : b - a;
}

}  // namespace tellario
