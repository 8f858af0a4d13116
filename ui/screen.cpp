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
  FullScreenArea();
  ClearTextArea();
  PresentScreen();
  TheConsole().EndProgram(0, {}, {});
  std::abort();  // EndProgram never returns
}

}  // namespace

std::uint8_t* ScreenCells() { return State().cells.data(); }

std::uint8_t CharAt(int column, int row) {
  return State().cells[static_cast<std::size_t>(((ClampRow(row) - 1) * kScreenColumns + ClampColumn(column) - 1) * 2)];
}

std::uint8_t AttrAt(int column, int row) {
  return State()
      .cells[static_cast<std::size_t>(((ClampRow(row) - 1) * kScreenColumns + ClampColumn(column) - 1) * 2 + 1)];
}

void PutCell(int column, int row, std::uint8_t character, std::uint8_t attribute) {
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
  const auto i = static_cast<std::size_t>(((row - 1) * kScreenColumns + column - 1) * 2);
  State().cells[i] = character;
  State().cells[i + 1] = attribute;
}

std::uint8_t MakeAttribute(int text, int background) {
  std::uint8_t a = static_cast<std::uint8_t>(text & 0x0F);
  if (text > 15) a |= 0x80;
  a |= static_cast<std::uint8_t>((background & 0x07) << 4);
  return a;
}

void SetDrawColours(int text, int background) {
  State().drawText = text;
  State().drawBackground = background;
}

void SetColours(int text, int background, bool clear) {
  if (text < 0 || text > 15) text = colour::kWhite;
  if (background < 0 || background > 7) background = colour::kBlack;
  if (text == background || !IsColourScreen()) {
    text = colour::kWhite;
    background = colour::kBlack;
  }
  State().pairText = text;
  State().pairBackground = background;
  SetDrawColours(text, background);
  if (clear) ClearTextArea();
}

void PushColours(int text, int background, bool clear) {
  State().savedText = State().pairText;
  State().savedBackground = State().pairBackground;
  SetColours(text, background, clear);
}

void PopColours(bool clear) { SetColours(State().savedText, State().savedBackground, clear); }

int CurrentTextColour() { return State().pairText; }
int CurrentBackground() { return State().pairBackground; }
int DrawTextColour() { return State().drawText; }
int DrawBackground() { return State().drawBackground; }
std::uint8_t DrawAttribute() { return MakeAttribute(State().drawText, State().drawBackground); }
bool IsColourScreen() { return true; }

void SetTextArea(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || x2 > kScreenColumns || y1 < 1 || y2 > kScreenRows || x2 < x1 || y2 < y1) return;
  State().area = {x1, y1, x2, y2};
}

void FullScreenArea() { SetTextArea(1, 1, kScreenColumns, kScreenRows); }
TextArea CurrentTextArea() { return State().area; }
void SetTextAreaRaw(const TextArea& area) { State().area = area; }

void ClearTextArea() {
  const TextArea a = State().area;
  const std::uint8_t attr = DrawAttribute();
  for (int r = a.y1; r <= a.y2; ++r)
    for (int c = a.x1; c <= a.x2; ++c) PutCell(c, r, ' ', attr);
  GotoXY(a.x1, a.y1);
}

void GotoXY(int column, int row) {
  State().column = column;
  State().row = row;
}

int CursorColumn() { return State().column; }
int CursorRow() { return State().row; }
void CursorOff() { State().cursorVisible = false; }
void CursorOn() { State().cursorVisible = true; }
bool CursorVisible() { return State().cursorVisible; }

void Beep(int n) {
  PresentScreen();  // the notice that beeps is on the screen while the tone sounds
  for (int i = 0; i < n; ++i) TheConsole().Tone(500, 200);
}

void Delay(int milliseconds) {
  PresentScreen();  // what is drawn before a pause is meant to be seen during it
  TheConsole().Sleep(milliseconds);
}

void SaveScreen(ScreenCopy& buffer) { buffer = State().cells; }

void RestoreScreen(const ScreenCopy& buffer, bool reset) {
  State().cells = buffer;
  if (reset) FullScreenArea();
}

ScreenGuard::ScreenGuard(ScreenGuardOptions options)
    : options_(options),
      exceptions_(std::uncaught_exceptions()),
      cells_(State().cells),
      area_(State().area),
      column_(State().column),
      row_(State().row),
      cursorVisible_(State().cursorVisible),
      drawText_(State().drawText),
      drawBackground_(State().drawBackground) {}

ScreenGuard::~ScreenGuard() {
  if (std::uncaught_exceptions() == exceptions_) Restore();
}

void ScreenGuard::Restore() {
  if (restored_) return;
  restored_ = true;
  RestoreScreen(cells_, options_.FullScreenArea);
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
  if (static_cast<int>(s.stack.size()) >= kScreenStackLimit) {
    FatalStop("Mehr als  25 Bild(er) auf dem Heap. Programm wird abgebrochen!");
  }
  EnsureHeap(sizeof(PushedScreen));
  s.stack.push_back(std::make_unique<PushedScreen>(PushedScreen{s.cells, s.column, s.row}));
}

void PopScreen() {
  ScreenState& s = State();
  if (s.stack.empty()) return;
  s.cells = s.stack.back()->cells;
  s.column = s.stack.back()->column;
  s.row = s.stack.back()->row;
  s.stack.pop_back();
}

int ScreenStackDepth() { return static_cast<int>(State().stack.size()); }

void EnsureHeap(std::size_t bytes) {
  std::unique_ptr<char[]> probe(new (std::nothrow) char[bytes]);
  if (!probe) FatalStop(" Nicht genügend Speicherplatz auf dem Heap. Programm wird abgebrochen!"_cp);
}

void PresentScreen() {
  const ScreenState& s = State();
  TheConsole().Present(s.cells.data(), ClampColumn(s.column), ClampRow(s.row), s.cursorVisible);
}

void ResetScreenState() {
  ScreenState& s = State();
  s.stack.clear();
  s.area = {};
  s.cursorVisible = true;
  s.savedText = colour::kWhite;
  s.savedBackground = colour::kBlack;
  SetColours(colour::kWhite, colour::kBlack, true);
}

}  // namespace tellario
