// Writing, frames, windows, the HotkeyBar and the notices.
#pragma once
#include <string>
#include <string_view>

#include "ui/keyboard.h"
#include "ui/screen.h"

namespace tellario {

// Console writing at the cursor in the drawing colours, inside the text area:
// 7 bell, 8 back one column, 10 down a row, 13 to the left edge; wraps and scrolls.
void WriteText(std::string_view text);
void WriteAt(int column, int row, std::string_view text);
void WriteCentred(int left, int right, int row, std::string_view text, bool inverse, bool blink);
void WriteAtColour(int column, int row, int colour, std::string_view text);
void WriteAtColours(int column, int row, int background, int textColour, std::string_view text);
void DrawHLine(int column, int row, int count, std::uint8_t character);
void DrawVLine(int column, int row, int count, std::uint8_t character);

namespace frame {
inline constexpr int kDouble = 205, kHalfBlocks = 220, kSquares = 254, kSingle = 196;
}
void DrawFrame(int left, int top, int right, int bottom, int style, bool clear, std::string_view topTitle,
               std::string_view bottomTitle);

// A window cleared in its colours, with its frame and titles (a title too
// wide for the frame is left out).
struct WindowOptions {
  int Number = 1;  // 1-25; any other opens nothing
  int Left = 1, Top = 1, Right = 80, Bottom = 25;
  int Frame = 1;  // 0 none, 1 single, 2 double
  int TextColour = colour::kWhite;
  int Background = colour::kBlue;
  std::string_view TopTitle = {}, BottomTitle = {};
};
void OpenWindow(const WindowOptions& window);

// HotkeyBar: up to 20 entries, drawn on row 25 and emptied by DrawHotkeyBar.
inline constexpr int kHotkeyEntries = 20;
void SetHotkey(int entry, KeyCode code, std::string_view name, std::string_view label);
// Appends an entry after the last one set.
void AddHotkey(KeyCode code, std::string_view name, std::string_view label);
void DrawHotkeyBar();
void ClearHotkeyBar();

// What a notice waits for before it goes; kNone leaves it standing while work goes on.
enum class NoticeWait { kNone, kAnyKey, kEsc };
struct MessageOptions {
  int Column = 1, Row = 1;  // the box's top left corner
  std::string_view Title = {}, Text = {};
  NoticeWait Wait = NoticeWait::kNone;
  bool OverOutput = false;  // over a child program's output on view: only the box is drawn
};
void ShowMessage(const MessageOptions& message);
void ShowError(std::string_view text);
// A ShowMessage that waits for any key, centred about column 37 (never left of column 1).
void ShowCentredNotice(int row, std::string_view title, std::string_view text);
bool AskYesNo(int column, int row, std::string_view title, std::string_view question);
void ErrorBox(std::string_view text);
// The notice before the program ends on a file it cannot read or write (set as the FileFailureNotice).
void ShowFileFailure(std::string_view path, std::string_view reason);
// The notice for a save that the disk did not take (what was written is
// taken back; the user may free space and save again).
void ShowWriteFailure(std::string_view path, std::string_view reason);
// The same notice under another title, for a step after the save itself.
void ShowWriteFailure(std::string_view title, std::string_view path, std::string_view reason);
// The notice for a change that could not be written into the file.
void ShowUnsavedChange(std::string_view path);

}  // namespace tellario
