#include "platform/terminal_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/cp437.h"

namespace tellario {
namespace {

void Put(TerminalFrame& f, int column, int row, std::string_view text, std::uint8_t attribute) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t at =
        static_cast<std::size_t>(((row - 1) * kScreenColumns + column - 1) + static_cast<int>(i)) * 2;
    f.Cells[at] = static_cast<std::uint8_t>(text[i]);
    f.Cells[at + 1] = attribute;
  }
}

std::size_t Count(const std::string& s, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t pos = s.find(what); pos != std::string::npos; pos = s.find(what, pos + 1)) ++n;
  return n;
}

TEST(TerminalRender, DosColoursSwapBitsZeroAndTwo) {
  const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int dos = 0; dos < 8; ++dos) EXPECT_EQ(AnsiColour(dos), ansi[dos]) << dos;
}

TEST(TerminalRender, AttributesBecomeSgrWithoutBold) {
  const struct {
    std::uint8_t attribute;
    const char* sgr;
  } cases[] = {
      {0x07, "\x1b[37;40;25m"},  // light grey on black
      {0x1F, "\x1b[97;44;25m"},  // white on blue
      {0x06, "\x1b[33;40;25m"},  // brown is ANSI yellow
      {0x4E, "\x1b[93;41;25m"},  // yellow on red
      {0x70, "\x1b[30;47;25m"},  // black on light grey
      {0x08, "\x1b[90;40;25m"},  // dark grey
      {0x8E, "\x1b[93;40;5m"},   // blinking yellow
      {0x39, "\x1b[94;46;25m"},  // light blue on cyan
  };
  for (const auto& c : cases) EXPECT_EQ(SgrOf(c.attribute), c.sgr) << int(c.attribute);
}

TEST(TerminalRender, SendsOnlyTheChangedCells) {
  TerminalFrame before;
  Put(before, 1, 1, std::string(80 * 25, ' '), 0x07);
  TerminalFrame after = before;
  Put(after, 5, 3, "AB", 0x1F);
  Put(after, 80, 25, "\x01", 0x07);
  EXPECT_EQ(RenderFrame(&before, after), "\x1b[3;5H\x1b[97;44;25mAB\x1b[25;80H\x1b[37;40;25m☺");
  EXPECT_EQ(RenderFrame(&after, after), "");
}

TEST(TerminalRender, HidesTheCursorWhileDrawingAndPlacesItAfter) {
  TerminalFrame before;
  before.CursorVisible = true;
  before.Column = 10;
  before.Row = 4;
  TerminalFrame after = before;
  Put(after, 1, 2, "x", 0x07);
  EXPECT_EQ(RenderFrame(&before, after), "\x1b[?25l\x1b[2;1H\x1b[37;40;25mx\x1b[4;10H\x1b[?25h");

  TerminalFrame moved = after;
  moved.Column = 11;
  EXPECT_EQ(RenderFrame(&after, moved), "\x1b[4;11H");
  TerminalFrame hidden = moved;
  hidden.CursorVisible = false;
  EXPECT_EQ(RenderFrame(&moved, hidden), "\x1b[?25l");
}

TEST(TerminalRender, FullRedrawClearsAndDrawsEveryRow) {
  TerminalFrame f;  // all cells character 0 on black: shown as blanks
  Put(f, 1, 1, "\xC9\xCD", 0x1F);
  Put(f, 79, 25, "\x84\xE1", 0x07);
  const std::string out = RenderFrame(nullptr, f);
  EXPECT_EQ(out.rfind("\x1b[?25l\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  EXPECT_NE(out.find("\x1b[1;1H\x1b[97;44;25m╔═\x1b[30;40;25m   "), std::string::npos);
  EXPECT_NE(out.find("\x1b[25;1H"), std::string::npos);
  EXPECT_TRUE(out.ends_with("\x1b[37;40;25mäß"));
  EXPECT_EQ(Count(out, "H"), 26u);  // home once, then one move per row
  EXPECT_EQ(out.find('\0'), std::string::npos);
}

TEST(TerminalRender, TooSmallNoticeFitsTheWidth) {
  const std::string wide = TooSmallNotice(79, 25);
  EXPECT_NE(wide.find("Das Terminal ist zu klein: mindestens 80 x 25 Zeichen nötig."), std::string::npos);
  EXPECT_NE(wide.find("79 x 25"), std::string::npos);

  const std::string narrow = TooSmallNotice(20, 10);
  // Every line between the cursor moves has at most 20 characters.
  std::size_t pos = 0;
  int lines = 0;
  while ((pos = narrow.find("\x1b[", pos)) != std::string::npos) {
    const std::size_t textStart = narrow.find_first_of("HJl", pos + 2) + 1;
    const std::size_t next = narrow.find("\x1b[", textStart);
    const std::string line = Utf8ToCp437(narrow.substr(textStart, next - textStart));
    EXPECT_LE(line.size(), 20u) << line;
    if (!line.empty()) ++lines;
    pos = textStart;
  }
  EXPECT_GE(lines, 4);
}

TEST(TerminalRender, OutputTextKeepsLineEnds) {
  EXPECT_EQ(Cp437TextToUtf8("Tsch\x81\xE1\n\tEnde\r\n"), "Tschüß\n\tEnde\r\n");
}

// A terminal that understands what RenderFrame sends: cursor moves, colours,
// the scroll region, line feed and reverse index, UTF-8 glyphs.
class VtScreen {
 public:
  explicit VtScreen(const TerminalFrame& shown) : frame_(shown) {
    for (int a = 0; a < 256; ++a) attributes_[SgrOf(static_cast<std::uint8_t>(a))] = static_cast<std::uint8_t>(a);
  }
  const TerminalFrame& Frame() const { return frame_; }
  void Feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      if (bytes.compare(i, 2, "\x1bM") == 0) {
        row_ == top_ ? Move(-1) : void(--row_);
        i += 2;
      } else if (bytes.compare(i, 2, "\x1b[") == 0) {
        const std::size_t end = bytes.find_first_of("HrmlhJ", i + 2);
        Sequence(bytes.substr(i, end + 1 - i));
        i = end + 1;
      } else if (bytes[i] == '\n') {
        row_ == bottom_ ? Move(1) : void(++row_);
        ++i;
      } else {
        std::size_t length = 1;
        while (i + length < bytes.size() && (static_cast<unsigned char>(bytes[i + length]) & 0xC0) == 0x80) ++length;
        const std::string glyph = Utf8ToCp437(bytes.substr(i, length));
        const std::size_t at = static_cast<std::size_t>(((row_ - 1) * kScreenColumns + column_ - 1) * 2);
        frame_.Cells[at] = static_cast<std::uint8_t>(glyph[0]);
        frame_.Cells[at + 1] = attribute_;
        column_ = std::min(column_ + 1, kScreenColumns);
        i += length;
      }
    }
  }

 private:
  void Sequence(std::string_view s) {
    const std::string_view params = s.substr(2, s.size() - 3);
    const std::size_t semicolon = params.find(';');
    const int first =
        semicolon == 0 || params.empty() ? 0 : std::atoi(std::string(params.substr(0, semicolon)).c_str());
    const int second =
        semicolon == std::string_view::npos ? 0 : std::atoi(std::string(params.substr(semicolon + 1)).c_str());
    switch (s.back()) {
      case 'H': row_ = first, column_ = second; break;
      case 'r':
        top_ = params.empty() ? 1 : first, bottom_ = params.empty() ? kScreenRows : second;
        row_ = column_ = 1;
        break;
      case 'm': attribute_ = attributes_.at(std::string(s)); break;
      default: break;  // the cursor shown or hidden
    }
  }
  // The region's rows move up (by 1) or down (-1); the row that comes in is blank.
  void Move(int by) {
    const auto rowAt = [this](int r) { return frame_.Cells.begin() + (r - 1) * kScreenColumns * 2; };
    if (by > 0)
      std::copy(rowAt(top_ + 1), rowAt(bottom_ + 1), rowAt(top_));
    else
      std::copy_backward(rowAt(top_), rowAt(bottom_), rowAt(bottom_ + 1));
    std::fill(rowAt(by > 0 ? bottom_ : top_), rowAt((by > 0 ? bottom_ : top_) + 1), 0);
  }
  TerminalFrame frame_;
  std::map<std::string, std::uint8_t> attributes_;
  std::uint8_t attribute_ = 0;
  int row_ = 1, column_ = 1, top_ = 1, bottom_ = kScreenRows;
};

// The recipe list as it stands with records first..first+19 and the bar on the given row.
TerminalFrame ListScreen(int first, int barRow) {
  TerminalFrame f;
  Put(f, 1, 1, std::string(80 * 25, ' '), 0x17);
  Put(f, 1, 2, "\xDA" + std::string(78, '\xC4') + "\xBF", 0x1F);
  for (int row = 3; row <= 23; ++row) Put(f, 1, row, "\xB3" + std::string(78, ' ') + "\xB3", 0x1F);
  for (int r = 0; r < 20; ++r) {
    const std::string title =
        std::string(1, static_cast<char>('A' + (first + r) % 26)) + "-Rezept " + std::to_string(first + r);
    if (r + 4 == barRow)
      Put(f, 2, r + 4, ">     " + title + std::string(72 - title.size(), ' ') + "<", 0x20);
    else
      Put(f, 2, r + 4, "      " + title, 0x1F);
  }
  Put(f, 67, 25, std::to_string(first * 1000 + barRow), 0x70);
  return f;
}

// Scrolling the list by a line moves the rows in the terminal and draws the
// new line and the bar; the screen ends as it would with cell updates, with
// far fewer bytes. A terminal without scroll regions gets cell updates.
TEST(TerminalRender, ScrollingByALineMovesTheRows) {
  const struct {
    const char* what;
    TerminalFrame before, after;
  } cases[] = {
      {"Down on the last row", ListScreen(1, 23), ListScreen(2, 23)},
      {"Up on the first row", ListScreen(2, 4), ListScreen(1, 4)},
      {"Down in the middle of a changed page", ListScreen(1, 10), ListScreen(7, 11)},
  };
  for (const auto& c : cases) {
    const std::string cells = RenderFrame(&c.before, c.after);
    const std::string scrolled = RenderFrame(&c.before, c.after, Scrolling::kScrollRegions);
    VtScreen withCells(c.before), withScroll(c.before);
    withCells.Feed(cells);
    withScroll.Feed(scrolled);
    EXPECT_TRUE(withCells.Frame().Cells == c.after.Cells) << c.what;
    EXPECT_TRUE(withScroll.Frame().Cells == c.after.Cells) << c.what;
    if (std::string(c.what).starts_with("Down in")) {
      EXPECT_EQ(scrolled, cells) << "nothing moved by one row";
      continue;
    }
    EXPECT_EQ(Count(scrolled, "r"), 2u) << c.what << ": the region set and reset";
    EXPECT_LT(scrolled.size(), 350u) << c.what;
    EXPECT_LT(scrolled.size() * 2, cells.size()) << c.what;
  }
}

// A region is drawn over what the terminal shows (a child's output), every
// other cell left alone; a region past the screen's edge is clipped.
TEST(TerminalRender, RegionDrawsOnlyItsCells) {
  TerminalFrame output;
  Put(output, 1, 1, std::string(80 * 25, 'o'), 0x07);
  TerminalFrame screen;
  Put(screen, 1, 1, std::string(80 * 25, ' '), 0x17);
  Put(screen, 64, 22, "\xDA Hinweis \xC4\xC4\xC4\xBF", 0x1F);
  Put(screen, 64, 23, "\xB3  <TASTE>   \xB3", 0x1F);
  Put(screen, 64, 24, "\xC0" + std::string(12, '\xC4') + "\xD9", 0x1F);
  const struct {
    ScreenRegion region, drawn;
  } cases[] = {
      {{64, 22, 77, 24}, {64, 22, 77, 24}},
      {{75, 24, 90, 30}, {75, 24, 80, 25}},
  };
  for (const auto& c : cases) {
    const std::string bytes = RenderRegion(screen, c.region);
    EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos);
    VtScreen terminal(output);
    terminal.Feed(bytes);
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        const bool inside =
            column >= c.drawn.Left && column <= c.drawn.Right && row >= c.drawn.Top && row <= c.drawn.Bottom;
        const std::size_t i = static_cast<std::size_t>(((row - 1) * kScreenColumns + column - 1) * 2);
        const TerminalFrame& expected = inside ? screen : output;
        ASSERT_EQ(terminal.Frame().Cells[i], expected.Cells[i]) << "column " << column << ", row " << row;
        ASSERT_EQ(terminal.Frame().Cells[i + 1], expected.Cells[i + 1]) << "column " << column << ", row " << row;
      }
    }
  }
}

}  // namespace
}  // namespace tellario
