// The topic file reader on an arbitrary help file: plain and compiled.
#include <cstdint>
#include <string>
#include <vector>

#include "base/topic_file.h"
#include "fuzz_support.h"

using namespace tellario;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string_view parts[2];
  fuzz::SplitParts(bytes, parts);  // topic id, file
  const std::string file = fuzz::ScratchDir() + "/TOPIC.HLP";
  fuzz::WriteBytes(file, parts[1]);
  std::vector<std::string> lines;
  for (const std::size_t maxLines : {std::size_t{3}, kHelpTopicLines}) {
    ReadTopic(file, parts[0], maxLines, lines);
    if (lines.size() > maxLines) std::abort();
    int colour = 7;
    for (const std::string& line : lines) {
      colour = ColourAfter(line, colour);
      StripColourCodes(line);
      for (std::size_t pos = 0; pos < line.size(); ++pos) ColourCodeAt(line, pos);
      std::string copy = line;
      ScrambleLine(copy, HelpKeyTable());
      UnscrambleLine(copy, HelpKeyTable());
      if (copy != line) std::abort();
    }
  }
  return 0;
}
