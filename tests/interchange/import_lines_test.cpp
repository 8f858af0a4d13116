#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/import_text.h"

namespace tellario {
namespace {

struct Line {
  std::string text;
  long number;
  bool control;
  bool operator==(const Line&) const = default;
};

// Every line with its number; after each non-empty line, a look ahead over
// empty lines to the next text and back, as the Meal-Master reader looks for
// a title line.
std::vector<Line> ReadAll(ImportLines& in) {
  std::vector<Line> lines;
  for (std::string line; in.Next(line);) {
    lines.push_back({line, in.Number(), in.HadControl()});
    if (line.empty()) continue;
    const ImportLines::Position here = in.Tell();
    std::string ahead;
    while (in.Next(ahead) && ahead.empty()) {
    }
    lines.push_back({"ahead " + ahead, in.Number(), in.HadControl()});
    in.Seek(here);
  }
  return lines;
}

// Input given piece by piece reads as the whole does, wherever the pieces
// end: inside a line, between CR and LF, in a run of empty lines.
TEST(ImportLines, PiecesReadAsTheWhole) {
  const std::string text =
      "Titel: Suppe\r\n\r\n\tZwei\x0C"
      "Teile \r\rCR allein\rLF\n\n\nEnde ohne Zeilenende";
  ImportLines whole(text);
  const std::vector<Line> expected = ReadAll(whole);
  ASSERT_EQ(expected.size(), 14u);
  for (std::size_t size = 1; size <= 5; ++size) {
    std::size_t at = 0;
    ImportLines pieces([&](std::string& out) {
      if (at >= text.size()) return false;
      out.append(text, at, size);
      at += size;
      return true;
    });
    EXPECT_EQ(ReadAll(pieces), expected) << "pieces of " << size;
  }
}

}  // namespace
}  // namespace tellario
