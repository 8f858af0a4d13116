// Text, date and time helpers on CP437 byte strings.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tellario {

using CountedString = std::string;  // CP437 bytes, 0-255 characters

enum class TrimSides { kLeft, kRight, kBoth };
// Removes the blanks at the given sides.
std::string Trim(std::string_view text, TrimSides sides = TrimSides::kBoth);
// The same as a view into the text (here: the readers of many recipes trim every part of every entry).
inline std::string_view TrimmedView(std::string_view text, TrimSides sides = TrimSides::kBoth) {
  std::size_t b = 0, e = text.size();
  if (sides != TrimSides::kRight)
    while (b < e && text[b] == ' ') ++b;
  if (sides != TrimSides::kLeft)
    while (e > b && text[e - 1] == ' ') --e;
  return text.substr(b, e - b);
}
// The words of the text, split at blanks.
std::vector<std::string> Words(std::string_view text);
// The same into the vector's strings that are there already (reading many
// texts into one vector reuses their memory).
void AssignWords(std::string_view text, std::vector<std::string>& words);
// The words as views into the text, into words (cleared first).
void AssignWordViews(std::string_view text, std::vector<std::string_view>& words);
// Inserts "." before the last three digits (and once more before the last seven).
std::string GroupThousands(std::string_view digits);
// a-z -> A-Z and ä ö ü -> Ä Ö Ü; everything else (ß included) unchanged.
unsigned char UpCaseGerman(unsigned char c);
// The 256-entry table of UpCaseGerman.
const std::array<unsigned char, 256>& UpperCaseTable();
// The text translated through the UpperCaseTable.
std::string UpCaseText(std::string_view text);
// The bytes translated through the UpperCaseTable into out (resized to
// them), sixteen at a time: a scan over a whole block file does this per byte.
void UpCaseInto(std::string_view bytes, std::string& out);
// Upper-cases a-z only (how key loops compare letters).
unsigned char UpCaseAscii(unsigned char c);
// The lines of a text file's bytes: split at LF, a CR before it dropped; a
// last line without LF counts too.
std::vector<std::string> SplitTextLines(std::string_view text);
// Pads with blanks on the right, or cuts, to exactly width characters.
std::string PadRight(std::string_view text, std::size_t width);
// Cuts the text to at most width characters.
std::string CutTo(std::string_view text, std::size_t width);
// Decimal text of n padded with leading zeros to width digits.
std::string ZeroPad(long long n, int width);
// Parses a decimal integer (optional sign, surrounding blanks allowed); false when not one.
bool ParseInt(std::string_view text, long long& value);

// Today's date as DD.MM.YYYY.
std::string TodayText();
// The time of day as HH:MM:SS.
std::string TimeText();
// Absolute difference in seconds of two HH:MM:SS texts; error set when either is malformed.
long SecondsBetween(std::string_view time1, std::string_view time2, bool& error);

}  // namespace tellario
