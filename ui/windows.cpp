/*
 * Draws text, lines, frames, windows and the hotkey bar into the screen's cells, and builds the
 * notices and questions on them. Text ends up in Write, which wraps and scrolls inside the text
 * area, so code that draws over the whole screen first widens that area and puts it back later.
 * Many helpers leave the drawing colours set from the current pair and not as they found them. A
 * waiting notice saves its state, pushes the screen, draws, waits for the key, pops and then
 * restores the rest.
 */
#include "ui/windows.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/fileutil.h"
#include "platform/cp437.h"
#include "platform/host_names.h"
#include "ui/screen.h"
#include "ui/ui_state.h"

namespace tellario {
namespace {

std::array<HotkeyEntry, kHotkeyEntries>& Hotkeys() { return TheUiState().Hotkeys; }

struct FrameChars {
  std::uint8_t top, bottom, left, right, topLeft, topRight, bottomLeft, bottomRight;
};

// The values follow the member order of FrameChars. A style without a case of its own, kSingle
// among them, gets the last set.
FrameChars FrameOf(int style) {
  switch (style) {
    case frame::kDouble: return {205, 205, 186, 186, 201, 187, 200, 188};
    case frame::kHalfBlocks: return {220, 223, 221, 222, 220, 220, 223, 223};
    case frame::kSquares: return {254, 254, 254, 254, 254, 254, 254, 254};
    default: return {196, 196, 179, 179, 218, 191, 192, 217};
  }
}

constexpr int kTitleColour = colour::kWhite;

// Moves down one row inside the text area, scrolling it up at its bottom.
void LineFeed() {
  const TextArea a = CurrentTextArea();
  if (CursorRow() < a.Y2) {
    GotoXY(CursorColumn(), CursorRow() + 1);
    return;
  }
  // Going from the top down, each row is read before it is overwritten; the area's first row is
  // lost. The cursor keeps its row and column.
  for (int r = a.Y1; r < a.Y2; ++r)
    for (int c = a.X1; c <= a.X2; ++c) PutCell(c, r, CharAt(c, r + 1), AttrAt(c, r + 1));
  DrawHLine(a.X1, a.Y2, a.X2 - a.X1 + 1, ' ');
}

// Remembers what a notice changes and puts it back.
struct NoticeState {
  bool cursorWasVisible = CursorVisible();
  TextArea area = CurrentTextArea();
  int column = CursorColumn();
  int row = CursorRow();
  void Restore() const {
    // The drawing colours go back to the current pair, whatever they were before the notice.
    SetDrawColours(CurrentTextColour(), CurrentBackground());
    SetTextAreaRaw(area);
    GotoXY(column, row);
  }
};

// The box of ShowMessage and AskYesNo: a frame of three rows with the text centred.
// The most a notice box holds on a line: the box is 7 columns wider (frame and margins).
constexpr std::size_t kNoticeTextMax = kScreenColumns - 7;

// The text cut to fit a notice box: its middle gives way to "...", so that the
// start and the end (a file's name, "<ESC>") stay readable.
std::string FitNoticeText(std::string_view text) {
  if (text.size() <= kNoticeTextMax) return std::string(text);
  // With 73 characters at most, the head gets 70 / 4 = 17 and the tail 73 - 3 - 17 = 53, which
  // with the dots makes 73 again.
  const std::size_t head = (kNoticeTextMax - 3) / 4;
  const std::size_t tail = kNoticeTextMax - 3 - head;
  return std::string(text.substr(0, head)) + "..." + std::string(text.substr(text.size() - tail));
}

// Draws the box moved left where it would run past column 80; the cells it covers.
ScreenRegion DrawNoticeBox(int column, int row, std::string_view title, std::string_view fullText, int background) {
  title = title.substr(0, kNoticeTextMax);
  const std::string text = FitNoticeText(fullText);
  // Width between the side lines. A text of 20 gives c = 25; asked for at column 60, the box moves
  // to 80 - 25 - 1 = 54 and its right side stands at 54 + 26 = 80. The longest text, 73, gives 78
  // and a box from column 1 to 80.
  const int c = static_cast<int>(title.size() > text.size() ? title.size() : text.size()) + 5;
  column = std::max(1, std::min(column, kScreenColumns - c - 1));
  SetDrawColours(colour::kWhite, background);
  DrawFrame(column, row, column + c + 1, row + 2, frame::kSingle, false, title, "");
  // Needed again: writing the title in DrawFrame leaves the text colour of the current pair
  // behind.
  SetDrawColours(colour::kWhite, background);
  // The frame draws only its border, so the inside is blanked here before the text goes in.
  DrawHLine(column + 1, row + 1, c, ' ');
  WriteCentred(column + 1, column + c, row + 1, text, false, false);
  return {column, row, column + c + 1, row + 2};
}

// Writes at the cursor inside the text area, wrapping and scrolling; with
// actOnControls the four control characters act instead of being shown.
void Write(std::string_view text, bool actOnControls) {
  const TextArea a = CurrentTextArea();
  for (const char ch : text) {
    const auto c = static_cast<std::uint8_t>(ch);
    // Without actOnControls each byte is switched as 0 and so reaches the default, where it is
    // shown as a glyph.
    switch (actOnControls ? c : 0) {
      case 7: TheConsole().Tone(800, 100); break;
      case 8:
        // Backspace only moves the cursor, erases nothing and stops at the area's left edge.
        if (CursorColumn() > a.X1) GotoXY(CursorColumn() - 1, CursorRow());
        break;
      // Keeps the column; a new line from the left edge takes 13 as well as 10.
      case 10: LineFeed(); break;
      case 13: GotoXY(a.X1, CursorRow()); break;
      default:
        // The wrap is taken lazily, so writing the last cell of the area never scrolls.
        if (CursorColumn() > a.X2) {
          // Back to the left edge first, as LineFeed keeps the column.
          GotoXY(a.X1, CursorRow());
          LineFeed();
        }
        PutCell(CursorColumn(), CursorRow(), c, DrawAttribute());
        GotoXY(CursorColumn() + 1, CursorRow());
    }
  }
}

}  // namespace

void WriteText(std::string_view text) { Write(text, true); }

// Positioned writes carry texts from files and records (titles, names), so
// their bytes are shown as glyphs and never move the cursor or ring.
void WriteAt(int column, int row, std::string_view text) {
  GotoXY(column, row);
  // Wraps at the text area's edge: with the whole screen as area, ten characters from column 75
  // fill 75 to 80 and go on in columns 1 to 4 of the next row. On the area's bottom row that
  // scrolls the area.
  Write(text.substr(0, 80), false);
}

void WriteCentred(int left, int right, int row, std::string_view text, bool inverse, bool blink) {
  text = text.substr(0, 80);
  // For columns 2 to 11 and four characters the offset is 4.5 - 2 = 2.5, cut to 2, so the text
  // starts at column 4. A text wider than the span gives a negative offset and starts left of it.
  const double offset = (right - left) / 2.0 - static_cast<double>(text.size()) / 2.0;
  const int column = left + static_cast<int>(offset);
  if (inverse) {
    // A background has only three bits, so white on black turns into black on light grey (15 & 7 =
    // 7).
    SetDrawColours(CurrentBackground(), CurrentTextColour());
    WriteAt(column, row, text);
    SetDrawColours(CurrentTextColour(), CurrentBackground());
  } else if (blink) {
    // Adding 16 makes MakeAttribute set the blink bit and keep the colour.
    SetDrawColours(CurrentTextColour() + 16, DrawBackground());
    WriteAt(column, row, text);
    SetDrawColours(CurrentTextColour(), DrawBackground());
  } else {
    WriteAt(column, row, text);
  }
}

void WriteAtColour(int column, int row, int colourNumber, std::string_view text) {
  // A colour equal to the current background is not used; the text then appears in the drawing
  // colours as they stand. Otherwise the text colour afterwards is that of the current pair, while
  // the drawing background stays.
  if (colourNumber != CurrentBackground() && IsColourScreen()) {
    SetDrawColours(colourNumber, DrawBackground());
    WriteAt(column, row, text);
    SetDrawColours(CurrentTextColour(), DrawBackground());
  } else {
    WriteAt(column, row, text);
  }
}

// Takes the background before the text colour, the other way round from SetDrawColours, and ends
// with both drawing colours set from the current pair.
void WriteAtColours(int column, int row, int background, int textColour, std::string_view text) {
  SetDrawColours(textColour, background);
  WriteAt(column, row, text);
  SetDrawColours(CurrentTextColour(), CurrentBackground());
}

void DrawHLine(int column, int row, int count, std::uint8_t character) {
  for (int i = 0; i < count; ++i) PutCell(column + i, row, character, DrawAttribute());
}

void DrawVLine(int column, int row, int count, std::uint8_t character) {
  for (int i = 0; i < count; ++i) PutCell(column, row + i, character, DrawAttribute());
}

void DrawFrame(int left, int top, int right, int bottom, int style, bool clear, std::string_view topTitle,
               std::string_view bottomTitle) {
  topTitle = topTitle.substr(0, 80);
  bottomTitle = bottomTitle.substr(0, 80);
  // Clears the whole text area, not just the inside of the frame.
  if (clear) ClearTextArea();
  const FrameChars f = FrameOf(style);
  const std::uint8_t attr = DrawAttribute();
  PutCell(left, top, f.topLeft, attr);
  PutCell(right, top, f.topRight, attr);
  PutCell(left, bottom, f.bottomLeft, attr);
  PutCell(right, bottom, f.bottomRight, attr);
  DrawHLine(left + 1, top, right - left - 1, f.top);
  DrawHLine(left + 1, bottom, right - left - 1, f.bottom);
  DrawVLine(left, top + 1, bottom - top - 1, f.left);
  DrawVLine(right, top + 1, bottom - top - 1, f.right);
  const auto writeTitle = [&](std::string_view title, int row) {
    // A title too long is left out, not shortened: a frame from column 10 to 30 takes up to 18
    // characters.
    if (title.empty() || static_cast<int>(title.size()) > right - left - 2) return;
    // In that frame a title of six starts at 10 + 10 - 3 = 17, leaving a piece of the line on both
    // sides.
    WriteAtColour((right - left) / 2 + left - static_cast<int>(title.size()) / 2, row, kTitleColour, title);
  };
  writeTitle(topTitle, top);
  writeTitle(bottomTitle, bottom);
}

void OpenWindow(const WindowOptions& window) {
  // A number outside 1 to 25 draws nothing at all.
  if (window.Number < 1 || window.Number > 25) return;
  const int left = window.Left, top = window.Top, right = window.Right, bottom = window.Bottom;
  const int frameKind = window.Frame;
  int textColour = window.TextColour, background = window.Background;
  std::string_view topTitle = window.TopTitle.substr(0, 80), bottomTitle = window.BottomTitle.substr(0, 80);
  if (textColour < 0 || textColour > 15) textColour = colour::kWhite;
  if (background < 0 || background > 7) background = colour::kBlack;
  // Same fallback as in SetColours, but the current pair is left untouched.
  if (textColour == background) {
    textColour = colour::kWhite;
    background = colour::kBlack;
  }
  SetDrawColours(textColour, background);
  // The text area is the window just for the clear. The rectangle has to be one that SetTextArea
  // accepts, since a refused one leaves the former area to be cleared.
  SetTextArea(left, top, right, bottom);
  ClearTextArea();
  FullScreenArea();
  // One character stricter than DrawFrame's own test, so a title that passes here is not dropped
  // there.
  const auto fits = [&](std::string_view t) { return static_cast<int>(t.size()) <= right - left - 3; };
  if (!fits(topTitle)) topTitle = {};
  if (!fits(bottomTitle)) bottomTitle = {};
  // Other frame kinds get no lines, only their titles, centred on the top and bottom rows.
  if (frameKind == 1 || frameKind == 2) {
    DrawFrame(left, top, right, bottom, frameKind == 1 ? frame::kSingle : frame::kDouble, false, topTitle, bottomTitle);
  } else {
    if (!topTitle.empty()) WriteCentred(left + 1, right - 1, top, topTitle, false, false);
    if (!bottomTitle.empty()) WriteCentred(left + 1, right - 1, bottom, bottomTitle, false, false);
  }
  FullScreenArea();
}

void SetHotkey(int entry, KeyCode code, std::string_view name, std::string_view label) {
  // Entries count from 1. One out of range is ignored, which is also how AddHotkey ends when the
  // table is full.
  if (entry < 1 || entry > kHotkeyEntries) return;
  Hotkeys()[static_cast<std::size_t>(entry - 1)] = {code, std::string(name.substr(0, 6)),
                                                    std::string(label.substr(0, 70))};
}

void AddHotkey(KeyCode code, std::string_view name, std::string_view label) {
  // Finds the highest entry with a label and appends behind it; gaps are not filled, so with 1 and
  // 4 taken the next is 5. An entry without a label counts as free.
  int last = 0;
  for (int i = 0; i < kHotkeyEntries; ++i)
    if (!Hotkeys()[static_cast<std::size_t>(i)].Label.empty()) last = i + 1;
  SetHotkey(last + 1, code, name, label);
}

void DrawHotkeyBar() {
  const int text = DrawTextColour(), background = DrawBackground();
  const TextArea area = CurrentTextArea();
  // WriteText wraps and scrolls by the text area, so a smaller one would break up the bar on row
  // 25.
  FullScreenArea();
  SetDrawColours(colour::kBlack, colour::kLightGrey);
  DrawHLine(1, kScreenRows, kScreenColumns, ' ');
  GotoXY(2, kScreenRows);
  bool first = true;
  for (const HotkeyEntry& e : Hotkeys()) {
    if (e.Label.empty()) continue;
    SetDrawColours(colour::kBlack, colour::kLightGrey);
    if (!first) WriteText("  ");
    first = false;
    SetDrawColours(colour::kRed, colour::kLightGrey);
    // The arrow names, bytes 24 and 25, come out as glyphs, because WriteText acts only on 7, 8,
    // 10 and 13.
    WriteText(e.Name);
    SetDrawColours(colour::kBlack, colour::kLightGrey);
    WriteText(" ");
    WriteText(e.Label);
  }
  SetTextAreaRaw(area);
  SetDrawColours(text, background);
  // The entries serve for one drawing; the next bar starts from an empty table.
  ClearHotkeyBar();
}

void ClearHotkeyBar() { Hotkeys().fill({}); }

void ShowMessage(const MessageOptions& message) {
  // The names bind by position and must follow the member order of MessageOptions.
  const auto [column, row, title, text, wait, overOutput] = message;
  const NoticeState saved;
  const bool waits = wait != NoticeWait::kNone;
  // A notice that does not wait pushes nothing, so its box stays in the cells after the return.
  if (waits) PushScreen();
  FullScreenArea();
  const ScreenRegion box = DrawNoticeBox(column, row, title, text, colour::kBlue);
  // Set before the beep, which already presents the screen.
  if (overOutput) ShowOnlyInside(box);
  if (waits) Beep(1);
  CursorOff();
  if (wait == NoticeWait::kEsc) {
    WaitForKeyCode(key::kEsc);
  } else if (wait == NoticeWait::kAnyKey) {
    WaitAnyKey();
  }
  if (saved.cursorWasVisible) CursorOn();
  if (waits) PopScreen();
  // Comes after PopScreen, which brings back neither the text area nor the drawing colours.
  saved.Restore();
  // A notice that does not wait stands while work goes on: show it now.
  if (!waits) PresentScreen();
  // Lifted last, so that the presenting above still shows the box alone.
  if (overOutput) ShowOnlyInside(std::nullopt);
}

void ShowError(std::string_view text) {
  ShowMessage(
      {.Column = 2, .Row = 21, .Title = "Fehler !", .Text = std::string(text) + " <ESC>", .Wait = NoticeWait::kEsc});
}

void ShowCentredNotice(int row, std::string_view title, std::string_view text) {
  // Centres on column 40: a text of 20 starts the box at 37 - 10 = 27, and with its width of 27 it
  // ends at 53. A text of 73 gives column 1.
  ShowMessage({.Column = std::max(1, 37 - static_cast<int>(text.size()) / 2),
               .Row = row,
               .Title = title,
               .Text = text,
               .Wait = NoticeWait::kAnyKey});
}

bool AskYesNo(int column, int row, std::string_view title, std::string_view question) {
  title = title.substr(0, 80);
  // A question of up to 73 characters keeps its whole " (J/N)?"; DrawNoticeBox then shortens the
  // middle if the sum is over 73.
  const std::string q = (std::string(question.substr(0, 80)) + " (J/N)?").substr(0, 80);
  const NoticeState saved;
  PushScreen();
  FullScreenArea();
  DrawNoticeBox(column, row, title, q, colour::kGreen);
  CursorOff();
  bool answer = false;
  for (;;) {
    // Either case of the letters will do. ESC counts as no, and other keys are passed over without
    // a sound.
    const KeyCode k = UpCaseKey(ReadKeyCode());
    if (k == 'J') {
      answer = true;
      break;
    }
    if (k == 'N' || k == key::kEsc) break;
  }
  if (saved.cursorWasVisible) CursorOn();
  PopScreen();
  saved.Restore();
  return answer;
}

// Shows the notice and returns after ESC; ending the program is left to the caller. The whole path
// is given, and a long one loses its middle in the box.
void ShowFileFailure(std::string_view path, std::string_view reason) {
  // Every store write leaves the files as they were until it is whole (append, then record; work file, then rename).
  ShowMessage({.Column = 2,
               .Row = 20,
               .Title = "Fehler: Programmende, die gespeicherten Daten sind unversehrt",
               .Text = "Datei " + HostNameToScreen(path) + ": " + std::string(reason) + " <ESC>",
               .Wait = NoticeWait::kEsc});
}

void ShowWriteFailure(std::string_view path, std::string_view reason) {
  ShowWriteFailure("Nicht gespeichert: Platz schaffen, dann erneut speichern", path, reason);
}

// Names the file without its folders, unlike ShowFileFailure.
void ShowWriteFailure(std::string_view title, std::string_view path, std::string_view reason) {
  ShowMessage({.Column = 2,
               .Row = 20,
               .Title = title,
               .Text = "Datei " + HostNameToScreen(FileNameOf(path)) + ": " + std::string(reason) + " <ESC>",
               .Wait = NoticeWait::kEsc});
}

void ShowUnsavedChange(std::string_view path) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  const std::string_view name = path.substr(path.rfind('/') + 1);  // the whole path rarely fits
  ShowError("Änderung nicht gespeichert: Datei "_cp + HostNameToScreen(name) + " nicht schreibbar !");
}

// Uses no PushScreen, which lets PushScreen's own fatal stop show this box while the stack is
// full. The cells it covers are not put back.
void ErrorBox(std::string_view fullText) {
  const std::string text = FitNoticeText(fullText);
  const NoticeState saved;
  FullScreenArea();
  // At least 17 wide, so that the title fits. A text of 20 gives w = 25 and h = 12, a box from
  // column 28 to 52; the longest, 73, gives h = 39 and columns 1 to 79.
  const int w = text.size() > 11 ? static_cast<int>(text.size()) + 5 : 17;
  const int h = w / 2;
  SetDrawColours(colour::kWhite, colour::kRed);
  DrawFrame(40 - h, 23, 40 + h, 25, frame::kSingle, false, ">> Fehler <<", "");
  SetDrawColours(colour::kWhite, colour::kRed);
  DrawHLine(40 - h + 1, 24, 2 * h - 1, ' ');
  WriteCentred(40 - h, 40 + h, 24, text, false, false);
  CursorOff();
  Beep(1);
  WaitForKeyCode(key::kEsc);
  if (saved.cursorWasVisible) CursorOn();
  saved.Restore();
}

}  // namespace tellario
