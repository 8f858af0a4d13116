/*
 * Finds a topic by scanning the file from its start and returns its lines, unscrambled where the
 * first line is the compiled marker. Headings and end lines are compared as stored, so they stand
 * unscrambled in compiled files too. The scrambling adds a key byte per position and is undone by
 * subtracting it. The colour functions all recognise a code through ColourCodeAt.
 */
#include "base/topic_file.h"

#include "base/text_lines.h"

namespace tellario {
namespace {

// Key bytes 1-10: a printable character (16 and above) plus its key never
// becomes LF or CR, so a scrambled line stays one line.
constexpr LineKey MakeHelpKey() {
  LineKey key{};
  std::uint32_t x = 0x7E11A710u;
  for (auto& k : key) {
    x = x * 1664525u + 1013904223u;
    // The upper bits are used because the low bits of such a generator repeat after short periods.
    // The top of the byte range avoids LF as well: 255 plus 10 wraps to 9. Changing the sequence
    // makes files compiled with the old one unreadable.
    k = static_cast<std::uint8_t>(1 + (x >> 16) % 10);
  }
  return key;
}

constexpr LineKey kHelpKey = MakeHelpKey();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

const LineKey& HelpKeyTable() { return kHelpKey; }

// Characters beyond the key's length stay as they are, here and in UnscrambleLine.
void ScrambleLine(std::string& line, const LineKey& key) {
  for (std::size_t i = 0; i < line.size() && i < key.size(); ++i)
    line[i] = static_cast<char>(static_cast<std::uint8_t>(line[i]) + key[i]);
}

void UnscrambleLine(std::string& line, const LineKey& key) {
  for (std::size_t i = 0; i < line.size() && i < key.size(); ++i)
    line[i] = static_cast<char>(static_cast<std::uint8_t>(line[i]) - key[i]);
}

TopicStatus ReadTopic(std::string_view fileName, std::string_view topicId, std::size_t maxLines,
                      std::vector<std::string>& lines, const LineKey& key) {
  lines.clear();
  TextLineReader reader(fileName);
  if (!reader.IsOpen()) return TopicStatus::kNoFile;
  std::string line;
  const bool compiled = reader.ReadLine(line, kTopicLineLength) && line.starts_with(kCompiledMarker);
  // In a plain file the line just read may itself be the wanted heading.
  reader.Seek(0);
  const std::string heading = std::string(kHeadingMark) + std::string(topicId);
  bool atHeading = false;
  while (!atHeading && reader.ReadLine(line, kTopicLineLength)) atHeading = line == heading;
  if (!atHeading) return TopicStatus::kNotFound;
  bool found = false;
  while (reader.ReadLine(line, kTopicLineLength)) {
    found = true;
    if (line == kHeadingMark) break;
    // Lines beyond maxLines are read but dropped until the end line comes.
    if (lines.size() < maxLines) {
      if (compiled) UnscrambleLine(line, key);
      lines.push_back(line);
    }
  }
  return found ? TopicStatus::kFound : TopicStatus::kNotFound;
}

int ColourCodeAt(std::string_view text, std::size_t pos) {
  if (pos + 2 >= text.size() || text[pos] != '^' || !IsDigit(text[pos + 1]) || !IsDigit(text[pos + 2])) return -1;
  // Above 15 the colour is its low four bits with blink, as for every text colour.
  return (text[pos + 1] - '0') * 10 + (text[pos + 2] - '0');
}

int ColourAfter(std::string_view line, int colour) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const int code = ColourCodeAt(line, i);
    if (code >= 0) {
      colour = code;
      // With the loop's own step this passes the whole code. The last code wins: "a^12b^07c" gives
      // 7.
      i += 2;
    }
  }
  return colour;
}

std::string StripColourCodes(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (ColourCodeAt(line, i) >= 0) {
      i += 2;
    } else {
      out.push_back(line[i]);
    }
  }
  return out;
}

}  // namespace tellario
