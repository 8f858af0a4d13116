// The TopicFile: topics between "###ID" heading lines and "###" end lines,
// plain or compiled (marker line "$$$HLPCOMP", text lines scrambled with a
// key table). The help file and the tips use it; the lexicon uses the same
// scrambling with a key table of its own.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tellario {

inline constexpr std::size_t kTopicLineLength = 200;
inline constexpr std::size_t kHelpTopicLines = 600;
inline constexpr std::string_view kCompiledMarker = "$$$HLPCOMP";
inline constexpr std::string_view kHeadingMark = "###";

// One key byte for each character position 1-200 of a line.
using LineKey = std::array<std::uint8_t, kTopicLineLength>;
// The key table of the help file.
const LineKey& HelpKeyTable();
// Position i (from 1) is stored as (character + key[i]) mod 256; the length is kept.
void ScrambleLine(std::string& line, const LineKey& key);
void UnscrambleLine(std::string& line, const LineKey& key);

enum class TopicStatus { kNoFile, kNotFound, kFound };

// Reads the text lines of the topic (unscrambled, without the end line), keeping
// at most maxLines of them. Found when at least one line follows the heading.
TopicStatus ReadTopic(std::string_view fileName, std::string_view topicId, std::size_t maxLines,
                      std::vector<std::string>& lines, const LineKey& key = HelpKeyTable());

// Colour codes: "^" and two decimal digits switch the text colour.
// Returns the colour of the code at text[pos], or -1 when there is none.
int ColourCodeAt(std::string_view text, std::size_t pos);
// The colour in effect after the line, starting from colour.
int ColourAfter(std::string_view line, int colour);
// The line without its colour codes.
std::string StripColourCodes(std::string_view line);

}  // namespace tellario
