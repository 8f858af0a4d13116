/*
 * Keeps the screen as character and attribute bytes in the run state, so that drawing changes only
 * memory. The console sees the result when PresentScreen runs, which Beep and Delay do first.
 * Colours exist twice: the current pair, set by SetColours, and the drawing colours, which can
 * differ from it for a while and are then set back from it. ScreenGuard and the screen stack both
 * copy the cells; the stack adds only the cursor's place, while a guard can also put back the text
 * area and the drawing colours.
 */
#include "ui/screen.h"

#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <vector>

#include "platform/cp437.h"
#include "ui/ui_state.h"
#include "ui/windows.h"

namespace tellario {
namespace {

ScreenState& State() { return TheUiState().Screen; }

int ClampColumn(int c) { return c < 1 ? 1 : (c > kScreenColumns ? kScreenColumns : c); }
int ClampRow(int r) { return r < 1 ? 1 : (r > kScreenRows ? kScreenRows : r); }

// Shows the notice, clears the screen and ends the program (the two fatal stops).
[[noreturn]] void FatalStop(std::string_view text) {
  ErrorBox(text);
  SetColours(colour::kWhite, colour::kBlack, false);
  // The area is widened before the clear, as a smaller one would leave the rest of the screen
  // standing.
  FullScreenArea();
  ClearTextArea();
  PresentScreen();
  TheConsole().EndProgram(0, {}, {});
  std::abort();  // EndProgram never returns
}

}  // namespace

std::uint8_t* ScreenCells() { return State().Cells.data(); }

std::uint8_t CharAt(int column, int row) {
  // Two bytes a cell, row by row: column 3, row 2 gives ((2 - 1) * 80 + 3 - 1) * 2 = 164, with its
  // attribute at 165. A place off the screen reads the nearest edge cell.
  return State().Cells[static_cast<std::size_t>(((ClampRow(row) - 1) * kScreenColumns + ClampColumn(column) - 1) * 2)];
}

std::uint8_t AttrAt(int column, int row) {
  return State()
      .Cells[static_cast<std::size_t>(((ClampRow(row) - 1) * kScreenColumns + ClampColumn(column) - 1) * 2 + 1)];
}

void PutCell(int column, int row, std::uint8_t character, std::uint8_t attribute) {
  // Unlike the reads, a write off the screen is dropped and not moved to the edge.
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
  const auto i = static_cast<std::size_t>(((row - 1) * kScreenColumns + column - 1) * 2);
  State().Cells[i] = character;
  State().Cells[i + 1] = attribute;
}

// Bits 0 to 3 hold the text colour, 4 to 6 the background and 7 the blink: text 31 on background 1
// gives 0x0F + 0x80 + 0x10 = 0x9F.
std::uint8_t MakeAttribute(int text, int background) {
  std::uint8_t a = static_cast<std::uint8_t>(text & 0x0F);
  if (text > 15) a |= 0x80;
  a |= static_cast<std::uint8_t>((background & 0x07) << 4);
  return a;
}

void SetDrawColours(int text, int background) {
  State().DrawText = text;
  State().DrawBackground = background;
}

void SetColours(int text, int background, bool clear) {
  if (text < 0 || text > 15) text = colour::kWhite;
  if (background < 0 || background > 7) background = colour::kBlack;
  // Equal colours would hide the text, so red on red, for example, becomes white on black.
  if (text == background || !IsColourScreen()) {
    text = colour::kWhite;
    background = colour::kBlack;
  }
  State().PairText = text;
  State().PairBackground = background;
  SetDrawColours(text, background);
  if (clear) ClearTextArea();
}

void PushColours(int text, int background, bool clear) {
  // One pair is kept, so a second push before the pop replaces the first.
  State().SavedText = State().PairText;
  State().SavedBackground = State().PairBackground;
  SetColours(text, background, clear);
}

void PopColours(bool clear) { SetColours(State().SavedText, State().SavedBackground, clear); }

int CurrentTextColour() { return State().PairText; }
int CurrentBackground() { return State().PairBackground; }
int DrawTextColour() { return State().DrawText; }
int DrawBackground() { return State().DrawBackground; }
std::uint8_t DrawAttribute() { return MakeAttribute(State().DrawText, State().DrawBackground); }
bool IsColourScreen() { return true; }

void SetTextArea(int x1, int y1, int x2, int y2) {
  // A refused rectangle leaves the old area in force.
  if (x1 < 1 || x2 > kScreenColumns || y1 < 1 || y2 > kScreenRows || x2 < x1 || y2 < y1) return;
  State().Area = {x1, y1, x2, y2};
}

void FullScreenArea() { SetTextArea(1, 1, kScreenColumns, kScreenRows); }
TextArea CurrentTextArea() { return State().Area; }
void SetTextAreaRaw(const TextArea& area) { State().Area = area; }

void ClearTextArea() {
  const TextArea a = State().Area;
  const std::uint8_t attr = DrawAttribute();
  for (int r = a.Y1; r <= a.Y2; ++r)
    for (int c = a.X1; c <= a.X2; ++c) PutCell(c, r, ' ', attr);
  GotoXY(a.X1, a.Y1);
}

void GotoXY(int column, int row) {
  // Taken unchecked: Write can leave the cursor one column past the area's edge, and PresentScreen
  // clamps it for the console.
  State().Column = column;
  State().Row = row;
}

int CursorColumn() { return State().Column; }
int CursorRow() { return State().Row; }
void CursorOff() { State().CursorVisible = false; }
void CursorOn() { State().CursorVisible = true; }
bool CursorVisible() { return State().CursorVisible; }

void Beep(int n) {
  PresentScreen();  // the notice that beeps is on the screen while the tone sounds
  for (int i = 0; i < n; ++i) TheConsole().Tone(500, 200);
}

void Delay(int milliseconds) {
  PresentScreen();  // what is drawn before a pause is meant to be seen during it
  TheConsole().Sleep(milliseconds);
}

void SaveScreen(ScreenCopy& buffer) { buffer = State().Cells; }

void RestoreScreen(const ScreenCopy& buffer, bool reset) {
  State().Cells = buffer;
  if (reset) FullScreenArea();
}

ScreenGuard::ScreenGuard(ScreenGuardOptions options)
    : options_(options),
      exceptions_(std::uncaught_exceptions()),
      cells_(State().Cells),
      area_(State().Area),
      column_(State().Column),
      row_(State().Row),
      cursorVisible_(State().CursorVisible),
      drawText_(State().DrawText),
      drawBackground_(State().DrawBackground) {}

ScreenGuard::~ScreenGuard() {
  // Comparing counts, not testing for zero, lets a guard made while an exception is already
  // passing still restore when its own scope ends normally.
  if (std::uncaught_exceptions() == exceptions_) Restore();
}

void ScreenGuard::Restore() {
  if (restored_) return;
  restored_ = true;
  RestoreScreen(cells_, options_.FullScreenArea);
  // Comes after RestoreScreen, so the old area wins if both area options are set.
  if (options_.TextArea) SetTextAreaRaw(area_);
  if (options_.DrawColours) SetDrawColours(drawText_, drawBackground_);
  if (options_.Cursor) {
    GotoXY(column_, row_);
    if (cursorVisible_)
      CursorOn();
    else
      CursorOff();
  }
}

void PushScreen() {
  ScreenState& s = State();
  if (static_cast<int>(s.Stack.size()) >= kScreenStackLimit) {
    FatalStop("Mehr als  25 Bild(er) auf dem Heap. Programm wird abgebrochen!");
  }
  EnsureHeap(sizeof(PushedScreen));
  s.Stack.push_back(std::make_unique<PushedScreen>(PushedScreen{s.Cells, s.Column, s.Row}));
}

// Brings back cells and cursor place; text area, colours and cursor visibility stay as they are.
// On an empty stack it does nothing.
void PopScreen() {
  ScreenState& s = State();
  if (s.Stack.empty()) return;
  s.Cells = s.Stack.back()->Cells;
  s.Column = s.Stack.back()->Column;
  s.Row = s.Stack.back()->Row;
  s.Stack.pop_back();
}

int ScreenStackDepth() { return static_cast<int>(State().Stack.size()); }

void EnsureHeap(std::size_t bytes) {
  // Allocated only to see whether it can be, and freed on return; nothrow gives null where plain
  // new would throw.
  std::unique_ptr<char[]> probe(new (std::nothrow) char[bytes]);
  if (!probe) FatalStop(" Nicht genügend Speicherplatz auf dem Heap. Programm wird abgebrochen!"_cp);
}

void PresentScreen() {
  const ScreenState& s = State();
  if (s.ShownOnly)
    TheConsole().PresentRegion(s.Cells.data(), *s.ShownOnly);
  else
    TheConsole().Present(s.Cells.data(), ClampColumn(s.Column), ClampRow(s.Row), s.CursorVisible);
}

void ShowOnlyInside(std::optional<ScreenRegion> region) { State().ShownOnly = region; }

void ResetScreenState() {
  ScreenState& s = State();
  s.Stack.clear();
  s.ShownOnly.reset();
  // Must precede SetColours below, whose clear fills this area and homes the cursor.
  s.Area = {};
  s.CursorVisible = true;
  s.SavedText = colour::kWhite;
  s.SavedBackground = colour::kBlack;
  SetColours(colour::kWhite, colour::kBlack, true);
}

}  // namespace tellario
