// The full-screen viewer for text files (manual, listings, file functions).
// Only the start offset of every line is kept; lines are read when shown.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/help_ids.h"

namespace tellario {

// The viewer's index holds this many line starts; a longer file is cut with a notice.
inline constexpr std::size_t kViewerLineCapacity = 999'999;

struct LineIndex {
  std::vector<std::uint32_t> Starts;  // byte offset of each line
  bool Cut = false;                   // the file has more lines than the index holds
};
// Indexes the lines of the file, at most capacity of them.
LineIndex BuildLineIndex(std::string_view fileName, std::size_t capacity);

void ShowTextFile(std::string_view fileName, std::string_view title, HelpId helpTopic);

}  // namespace tellario
