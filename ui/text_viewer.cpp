/*
 * Shows a text file page by page, reading from disk only the lines on view. ShowTextFile first
 * walks the file once to note where each line starts, then loops over clock, drawing and keys;
 * DrawPage seeks to the noted offsets with a reader that stays open for the whole visit. The
 * number of the top line, counted from 0, is all that scrolling changes, and a page is drawn again
 * only when it has moved.
 */
#include "ui/text_viewer.h"

#include <algorithm>
#include <limits>
#include <string>

#include "base/fileutil.h"
#include "base/text_lines.h"
#include "base/textutil.h"
#include "platform/cp437.h"
#include "platform/text_encoding.h"
#include "ui/clock.h"
#include "ui/help.h"
#include "ui/keyboard.h"
#include "ui/page_scroll.h"
#include "ui/printer.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {
namespace {

constexpr std::size_t kViewerLineLength = 255;
// Rows 2 to 24 of the screen; row 1 holds the heading, row 25 the keys and the position.
constexpr long long kPageLines = 23;
constexpr int kTabWidth = 8;

// Writes the text cell by cell from the column (control bytes show as their glyphs,
// tabs advance to the next stop) and clears the rest of the row.
void PutRow(int column, int row, std::string_view text, std::uint8_t attribute) {
  for (const char ch : text) {
    if (column > kScreenColumns) return;
    if (ch == '\t') {
      // Writes at least one blank, so a tab on a stop goes on to the next: from column 3 it fills
      // 3 to 8, from column 9 it fills 9 to 16.
      do PutCell(column++, row, ' ', attribute);
      while ((column - 1) % kTabWidth != 0 && column <= kScreenColumns);
      continue;
    }
    PutCell(column++, row, static_cast<std::uint8_t>(ch), attribute);
  }
  while (column <= kScreenColumns) PutCell(column++, row, ' ', attribute);
}

void DrawPage(TextLineReader& reader, const LineIndex& index, long long top, TextEncoding encoding) {
  const std::uint8_t attribute = MakeAttribute(colour::kYellow, colour::kBlue);
  // A UTF-8 character takes up to four bytes.
  const std::size_t bytes = encoding == TextEncoding::Utf8 ? 4 * kViewerLineLength : kViewerLineLength;
  std::string line;
  for (int row = 2; row <= 24; ++row) {
    const auto number = static_cast<std::size_t>(top + row - 2);
    // Rows past the end of the file keep this empty line, and PutRow then wipes what the previous
    // page showed there.
    line.clear();
    if (number < index.Starts.size()) {
      reader.Seek(index.Starts[number]);
      reader.ReadLine(line, bytes);
      // Decoded before it is cut, so that the limit counts characters of the screen's code page
      // and not UTF-8 bytes.
      if (encoding != TextEncoding::Cp437) line = CutTo(DecodeOutsideText(line, encoding).Text, kViewerLineLength);
    }
    PutRow(1, row, line, attribute);
  }
}

void DrawPosition(long long top, long long count) {
  const std::string text = ZeroPad(top + 1, 5) + "/" + ZeroPad(count, 5);
  // Eleven characters, as in 00001/00420, start at column 69 and end at 79; thirteen start at 81 -
  // 13 = 68, so that the last one still fits in column 80.
  const int column = std::min(69, kScreenColumns + 1 - static_cast<int>(text.size()));
  WriteAtColours(column, 25, colour::kLightGrey, colour::kBlue, text);
}

void DrawFrameRows(std::string_view fileName, std::string_view title) {
  SetDrawColours(CurrentTextColour(), CurrentBackground());
  FullScreenArea();
  ClearTextArea();
  const std::string head = title.empty() ? " Datei: " + std::string(fileName) : " " + std::string(title);
  PutRow(1, 1, head, MakeAttribute(colour::kBlack, colour::kLightGrey));
  AddHotkey(key::kF1, "F1", "Hilfe");
  AddHotkey(key::kEsc, "ESC", "Abbruch");
  AddHotkey(key::kF9, "F9", "Drucken");
  AddHotkey(key::kUp, "\x18", "rauf");
  AddHotkey(key::kDown, "\x19", "runter");
  // Drawing also empties the hotkey list, so the keys are added anew for each visit. DrawPosition
  // writes over this row and has to come later.
  DrawHotkeyBar();
}

}  // namespace

LineIndex BuildLineIndex(std::string_view fileName, std::size_t capacity) {
  LineIndex index;
  TextLineReader reader(fileName);
  for (;;) {
    const std::uint64_t start = reader.Offset();
    if (!reader.SkipLine()) break;
    // Tested only after a further line was found, so a file of exactly capacity lines is not
    // marked as cut. A start beyond 32 bits cannot be stored and ends the index too.
    if (index.Starts.size() == capacity || start > std::numeric_limits<std::uint32_t>::max()) {
      index.Cut = true;
      break;
    }
    index.Starts.push_back(static_cast<std::uint32_t>(start));
  }
  return index;
}

void ShowTextFile(std::string_view fileName, std::string_view title, HelpId helpTopic) {
  if (!FileExists(fileName)) {
    ShowCentredNotice(20, "Fehler", "Datei " + std::string(fileName) + " nicht gefunden! <TASTE>");
    return;
  }
  DrawFrameRows(fileName, title);
  const LineIndex index = BuildLineIndex(fileName, kViewerLineCapacity);
  if (index.Cut) {
    ShowCentredNotice(12, "Hinweis",
                      "Datei zu groß, gezeigt werden die ersten "_cp +
                          GroupThousands(std::to_string(index.Starts.size())) + " Zeilen <TASTE>");
  }
  const TextEncoding encoding = FileEncoding(fileName);
  TextLineReader reader(fileName);
  const auto count = static_cast<long long>(index.Starts.size());
  long long top = 0;
  bool redraw = true;
  for (;;) {
    DrawClock();
    if (redraw) {
      DrawPosition(top, count);
      DrawPage(reader, index, top, encoding);
    }
    redraw = false;
    if (!KeyPressed()) continue;
    const KeyCode k = UpCaseKey(ReadKeyCode());
    if (k == key::kEsc) break;
    if (k == key::kF1) {
      ShowHelp(helpTopic);
      // Sets the pair that later writes fall back to. The page is not drawn again here, so
      // ShowHelp has to leave its cells as they were.
      SetColours(colour::kYellow, colour::kBlue, false);
    } else if (k == key::kF9) {
      PrintOutsideFile(fileName);
    } else {
      const long long moved = ScrolledTop(k, top, count, kPageLines);
      // A key that leaves the top line in place causes no redraw.
      redraw = moved != top;
      top = moved;
    }
  }
}

}  // namespace tellario
