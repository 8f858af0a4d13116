// What the terminal backend sends: the screen as escape sequences and UTF-8.
// Pure functions, so that the bytes can be tested without a terminal.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace tellario {

// One presented screen: the cells and the cursor (column/row from 1).
struct TerminalFrame {
  std::array<std::uint8_t, kScreenBytes> Cells{};
  int Column = 1, Row = 1;
  bool CursorVisible = false;
};

// The ANSI number of a DOS colour (0-7): bits 0 and 2 are swapped.
int AnsiColour(int dosColour);
// The SGR sequence of an attribute byte: text colour 0-15 as 30-37/90-97
// (never bold), background 0-7 as 40-47, blink as 5.
std::string SgrOf(std::uint8_t attribute);

// The bytes that change a terminal showing `previous` into `next`; only the
// changed cells are sent. previous == nullptr: the terminal's contents are
// unknown, so it is cleared and every cell drawn. Empty when nothing changed.
// With kScrollRegions, rows that moved by one row (a list scrolled by a
// line) are moved by the terminal itself.
enum class Scrolling { kCellsOnly, kScrollRegions };
std::string RenderFrame(const TerminalFrame* previous, const TerminalFrame& next,
                        Scrolling scrolling = Scrolling::kCellsOnly);

// The bytes that draw only the region's cells of `next` (clipped to the
// screen) over whatever the terminal shows, with the cursor hidden; every
// other cell of the terminal is left as it is.
std::string RenderRegion(const TerminalFrame& next, const ScreenRegion& region);

// Whether a terminal of this TERM name has scroll regions (the VT100's DECSTBM).
bool HasScrollRegions(std::string_view term);

// The whole display while the terminal has fewer than 80 x 25 cells.
std::string TooSmallNotice(int columns, int rows);

}  // namespace tellario
