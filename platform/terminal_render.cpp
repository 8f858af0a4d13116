#include "platform/terminal_render.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/cp437.h"

namespace tellario {
namespace {

constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";

void MoveTo(int row, int column, std::string& out) {
  out += "\x1b[";
  out += std::to_string(row);
  out += ';';
  out += std::to_string(column);
  out += 'H';
}

void AppendGlyph(std::uint8_t character, std::string& out) {
  const char c = static_cast<char>(character);
  out += Cp437ToUtf8(std::string_view(&c, 1));
}

// Splits a CP437 text at blanks into lines of at most `width` characters.
std::vector<std::string> WrapWords(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(pos, end - pos);
    pos = end + 1;
    while (word.size() > width) {  // a word longer than a line is cut
      if (!line.empty()) lines.push_back(std::move(line)), line.clear();
      lines.emplace_back(word.substr(0, width));
      word.remove_prefix(width);
    }
    if (!line.empty() && line.size() + 1 + word.size() > width) lines.push_back(std::move(line)), line.clear();
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

constexpr std::size_t kRowBytes = kScreenColumns * 2;

bool SameRow(const TerminalFrame& a, int rowA, const TerminalFrame& b, int rowB) {
  return std::equal(a.Cells.begin() + (rowA - 1) * static_cast<std::ptrdiff_t>(kRowBytes),
                    a.Cells.begin() + rowA * static_cast<std::ptrdiff_t>(kRowBytes),
                    b.Cells.begin() + (rowB - 1) * static_cast<std::ptrdiff_t>(kRowBytes));
}

// A band of rows the terminal moves by one row (up when by is 1, down when
// -1): the new row at its end (or start) is then drawn whole.
struct Scroll {
  int top = 0, bottom = 0, by = 0;
  int FreshRow() const { return by > 0 ? bottom : top; }
};

// The longest run of rows that next shows one row higher (or lower) than
// previous did, when it is long enough to be worth the scroll sequences.
Scroll FindScroll(const TerminalFrame& previous, const TerminalFrame& next) {
  constexpr int kWorthRows = 3;  // rows that change in place, and move instead
  Scroll best;
  int bestLength = 0;
  for (const int by : {1, -1}) {
    int runStart = 0, moved = 0;
    for (int row = 1; row <= kScreenRows + 1; ++row) {
      const int from = row + by;
      const bool match = row <= kScreenRows && from >= 1 && from <= kScreenRows && SameRow(next, row, previous, from);
      if (match) {
        if (runStart == 0) runStart = row, moved = 0;
        if (!SameRow(next, row, previous, row)) ++moved;
        continue;
      }
      if (runStart != 0 && moved >= kWorthRows && moved > bestLength) {
        bestLength = moved;
        // The band takes in the row the run's last (or first) row came from.
        best = by > 0 ? Scroll{runStart, row, 1} : Scroll{runStart - 1, row - 1, -1};
      }
      runStart = 0;
    }
  }
  return best;
}

// The terminal's contents after the scroll: previous with the band moved.
TerminalFrame Scrolled(const TerminalFrame& previous, const Scroll& scroll) {
  TerminalFrame moved = previous;
  const auto row = [&moved](int r) { return moved.Cells.begin() + (r - 1) * static_cast<std::ptrdiff_t>(kRowBytes); };
  if (scroll.by > 0)
    std::copy(row(scroll.top + 1), row(scroll.bottom + 1), row(scroll.top));
  else
    std::copy_backward(row(scroll.top), row(scroll.bottom), row(scroll.bottom + 1));
  return moved;
}

// Sets the scroll region to the band, moves it by a line feed at its bottom
// (or a reverse index at its top) and sets the region back to the screen.
void AppendScroll(const Scroll& scroll, std::string& out) {
  out += "\x1b[" + std::to_string(scroll.top) + ';' + std::to_string(scroll.bottom) + 'r';
  MoveTo(scroll.FreshRow(), 1, out);
  out += scroll.by > 0 ? "\n" : "\x1bM";
  out += "\x1b[r";
}

// Draws cells one by one: moves only where the next cell does not follow the
// last one drawn, and sets the colours only when they change.
class CellWriter {
 public:
  explicit CellWriter(std::string& out) : out_(out) {}
  void Draw(const TerminalFrame& frame, int row, int column) {
    const std::size_t i = static_cast<std::size_t>(((row - 1) * kScreenColumns + column - 1) * 2);
    if (row_ != row || column_ != column) MoveTo(row, column, out_);
    if (frame.Cells[i + 1] != attribute_) {
      attribute_ = frame.Cells[i + 1];
      out_ += SgrOf(frame.Cells[i + 1]);
    }
    AppendGlyph(frame.Cells[i], out_);
    row_ = row;
    column_ = column + 1;  // beyond column 80 the cursor stays put: the next cell moves explicitly
  }

 private:
  std::string& out_;
  int row_ = 0, column_ = 0;  // where drawing left the terminal's cursor
  int attribute_ = -1;        // the terminal's colours; unknown at first
};

}  // namespace

int AnsiColour(int dosColour) { return (dosColour & 2) | ((dosColour & 1) << 2) | ((dosColour & 4) >> 2); }

std::string SgrOf(std::uint8_t attribute) {
  const int text = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  std::string out = "\x1b[";
  out += std::to_string((text < 8 ? 30 : 90) + AnsiColour(text & 7));
  out += ';';
  out += std::to_string(40 + AnsiColour(background));
  out += (attribute & 0x80) ? ";5m" : ";25m";
  return out;
}

std::string RenderFrame(const TerminalFrame* previous, const TerminalFrame& next, Scrolling scrolling) {
  std::string out;
  const bool cellsChanged = previous == nullptr || previous->Cells != next.Cells;
  const bool cursorMoved = previous == nullptr || previous->Column != next.Column || previous->Row != next.Row;
  // Whether the terminal shows its cursor now; unknown without a previous frame.
  std::optional<bool> shown;
  if (previous != nullptr) shown = previous->CursorVisible;
  if (cellsChanged && shown != false) {
    out += kHideCursor;  // no cursor flicker across the drawing
    shown = false;
  }
  if (previous == nullptr) out += "\x1b[0m\x1b[H\x1b[2J";

  // What the terminal shows before the cells are drawn; a scrolled-in row is drawn whole.
  TerminalFrame scrolled;
  int freshRow = 0;
  if (cellsChanged && previous != nullptr && scrolling == Scrolling::kScrollRegions) {
    if (const Scroll scroll = FindScroll(*previous, next); scroll.by != 0) {
      AppendScroll(scroll, out);
      scrolled = Scrolled(*previous, scroll);
      previous = &scrolled;
      freshRow = scroll.FreshRow();
    }
  }

  if (cellsChanged) {
    CellWriter writer(out);
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        const std::size_t i = static_cast<std::size_t>(((row - 1) * kScreenColumns + column - 1) * 2);
        if (previous != nullptr && row != freshRow && previous->Cells[i] == next.Cells[i] &&
            previous->Cells[i + 1] == next.Cells[i + 1]) {
          continue;
        }
        writer.Draw(next, row, column);
      }
    }
  }

  if (next.CursorVisible) {
    if (cellsChanged || cursorMoved) {
      const int row = std::clamp(next.Row, 1, kScreenRows);
      const int column = std::clamp(next.Column, 1, kScreenColumns);
      MoveTo(row, column, out);
    }
    if (shown != true) out += kShowCursor;
  } else if (shown != false) {
    out += kHideCursor;
  }
  return out;
}

std::string RenderRegion(const TerminalFrame& next, const ScreenRegion& region) {
  std::string out(kHideCursor);
  CellWriter writer(out);
  const ScreenRegion r = OnScreen(region);
  for (int row = r.Top; row <= r.Bottom; ++row) {
    for (int column = r.Left; column <= r.Right; ++column) writer.Draw(next, row, column);
  }
  return out;
}

bool HasScrollRegions(std::string_view term) {
  // The VT100's descendants; a dumb or unknown terminal gets cell updates.
  for (const std::string_view family : {"xterm", "screen", "tmux", "linux", "vt1", "vt2", "vt3", "vt4", "vt5", "rxvt",
                                        "konsole", "gnome", "alacritty", "kitty", "foot", "st-", "putty", "ansi"})
    if (term.starts_with(family)) return true;
  return false;
}

std::string TooSmallNotice(int columns, int rows) {
  std::string out = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  const std::string text = "Das Terminal ist zu klein: mindestens 80 x 25 Zeichen nötig. Jetzt: "_cp +
                           std::to_string(columns) + " x " + std::to_string(rows) + ".";
  const std::vector<std::string> lines = WrapWords(text, static_cast<std::size_t>(std::max(columns, 1)));
  for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < rows; ++i) {
    MoveTo(static_cast<int>(i) + 1, 1, out);
    out += Cp437ToUtf8(lines[i]);
  }
  return out;
}

}  // namespace tellario
