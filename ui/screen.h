// The 80 x 25 text screen: cells, colours, text area, cursor, tone, screen
// copies and the ScreenStack. All drawing of the program goes through here.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/console.h"

namespace tellario {

using ScreenCopy = std::array<std::uint8_t, kScreenBytes>;

namespace colour {
inline constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6, kLightGrey = 7,
                     kDarkGrey = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11, kLightRed = 12,
                     kLightMagenta = 13, kYellow = 14, kWhite = 15;
}

struct TextArea {
  int X1 = 1, Y1 = 1, X2 = 80, Y2 = 25;
};

// The display memory: 2000 cells of character and attribute, row by row.
std::uint8_t* ScreenCells();
std::uint8_t CharAt(int column, int row);
std::uint8_t AttrAt(int column, int row);
void PutCell(int column, int row, std::uint8_t character, std::uint8_t attribute);

// Colours. The drawing colours are what every write uses.
void SetColours(int text, int background, bool clear);
void PushColours(int text, int background, bool clear);
void PopColours(bool clear);
int CurrentTextColour();
int CurrentBackground();
// Sets only the drawing colours (the current pair is unchanged).
void SetDrawColours(int text, int background);
int DrawTextColour();
int DrawBackground();
// The attribute byte of the drawing colours (text above 15: low bits plus blink).
std::uint8_t DrawAttribute();
std::uint8_t MakeAttribute(int text, int background);
bool IsColourScreen();

// Line-editor colours (field background 15 shown as light grey, text 0).
inline constexpr int kFieldBackground = 15;
inline constexpr int kFieldText = 0;

// Text area: cursor positioning and clearing refer to it.
void SetTextArea(int x1, int y1, int x2, int y2);
void FullScreenArea();
TextArea CurrentTextArea();
void SetTextAreaRaw(const TextArea& area);
// Clears the text area with the drawing colours and homes the cursor.
void ClearTextArea();

// Cursor, in whole-screen coordinates.
void GotoXY(int column, int row);
int CursorColumn();
int CursorRow();
void CursorOff();
void CursorOn();
bool CursorVisible();

void Beep(int n);
void Delay(int milliseconds);

// Screen copies.
void SaveScreen(ScreenCopy& buffer);
void RestoreScreen(const ScreenCopy& buffer, bool reset);

// What a ScreenGuard puts back besides the screen's cells.
struct ScreenGuardOptions {
  bool FullScreenArea = false;  // the whole screen as the text area afterwards
  bool TextArea = false;        // the text area as it was
  bool Cursor = false;          // the cursor's place and whether it shows
  bool DrawColours = false;     // the colours text is drawn with
};

// Keeps the screen as it is and puts it back when it goes out of scope, or
// earlier with Restore(). Not while an exception passes: the program is
// ending then, and the screen it leaves shows where it stood.
class ScreenGuard {
 public:
  explicit ScreenGuard(ScreenGuardOptions options = {});
  ~ScreenGuard();
  ScreenGuard(const ScreenGuard&) = delete;
  ScreenGuard& operator=(const ScreenGuard&) = delete;
  // Puts everything back now; the guard then has nothing left to do.
  void Restore();

 private:
  ScreenGuardOptions options_;
  bool restored_ = false;
  int exceptions_;
  ScreenCopy cells_;
  TextArea area_;
  int column_, row_;
  bool cursorVisible_;
  int drawText_, drawBackground_;
};

// ScreenStack: at most 25 entries; the 26th push ends the program.
inline constexpr int kScreenStackLimit = 25;
void PushScreen();
void PopScreen();
int ScreenStackDepth();
// Ends the program unless the given amount of memory is available.
void EnsureHeap(std::size_t bytes);

// Shows the screen on the console (done when the program waits for a key).
void PresentScreen();
// From now on PresentScreen shows only the region's cells, over what the
// terminal shows besides (a child program's output); std::nullopt shows the
// whole screen again.
void ShowOnlyInside(std::optional<ScreenRegion> region);
// Resets the whole screen state (tests and start-up).
void ResetScreenState();

}  // namespace tellario
