// The one interface between the program and the terminal it runs in.
#pragma once
#include <cstdint>
#include <string_view>

namespace tellario {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr int kScreenBytes = kScreenColumns * kScreenRows * 2;

// A key press as the PC BIOS delivered it: a character, or 0 and a scan code.
struct RawKey {
  std::uint8_t Character = 0;
  std::uint8_t Scan = 0;
  bool Ctrl = false;    // Ctrl was held, where the terminal can tell
  bool Typed = false;   // a character of text, not a command key (Ctrl+letter, Enter, Esc)
  bool Pasted = false;  // a character of pasted text
  bool operator==(const RawKey&) const = default;
};

// A rectangle of screen cells, columns and rows counted from 1, its edges included.
struct ScreenRegion {
  int Left = 1, Top = 1, Right = kScreenColumns, Bottom = kScreenRows;
};
// The part of the region that lies on the screen (no cells when none does).
ScreenRegion OnScreen(const ScreenRegion& region);

inline constexpr int kWaitForever = -1;

struct LocalTime {
  int Year = 0, Month = 0, Day = 0;
  int Hour = 0, Minute = 0, Second = 0;
  int Millisecond = 0;  // into the second
};

class Console {
 public:
  virtual ~Console() = default;
  // Shows the 4000-byte screen (character, attribute per cell) and the cursor
  // at column/row counted from 1.
  virtual void Present(const std::uint8_t* cells, int column, int row, bool cursorVisible) = 0;
  // Shows only the region's cells of the screen, the cursor hidden, over whatever
  // the terminal shows (a child program's output kept by Resume); its other cells
  // stay as they are, so the next Present draws the whole screen.
  virtual void PresentRegion(const std::uint8_t* cells, const ScreenRegion& region) = 0;
  // Waits at most timeoutMs (kWaitForever: without a limit) for a key; true
  // when one is ready. Never spins.
  virtual bool WaitForKey(int timeoutMs) = 0;
  // Takes the next key, waiting as long as needed.
  virtual RawKey TakeKey() = 0;
  virtual void FlushKeys() = 0;
  virtual LocalTime Now() = 0;
  virtual void Sleep(int milliseconds) = 0;
  virtual void Tone(int hertz, int milliseconds) = 0;
  // Hands the terminal back in its normal mode (around child programs) and takes it
  // again. With keepOutput the child's output stays on view: nothing of the screen
  // is drawn until PresentRegion draws over it or Present draws the whole screen.
  virtual void Suspend() = 0;
  virtual void Resume(bool keepOutput) = 0;
  // Restores the terminal, writes the texts (CP437) to stdout and stderr, and ends the process.
  [[noreturn]] virtual void EndProgram(int exitCode, std::string_view stdoutText, std::string_view stderrText) = 0;
};

// The local time of the system clock.
LocalTime LocalTimeNow();

// The console in use; set once at start (terminal) or per test (scripted).
Console& TheConsole();
void SetConsole(Console* console);

// Ends the program with the terminal restored and a message naming the file
// and the reason (an input or output error no dialog handles); the notice set
// with SetFileFailureNotice is shown first.
[[noreturn]] void FailOnFile(std::string_view path, std::string_view reason);
// FailOnFile with the reason of an errno value, in German.
[[noreturn]] void FailOnFileError(std::string_view path, int error);
// The reason of an errno value as the program's notices say it ("Datenträger voll").
std::string FileErrorText(int error);
// What FailOnFile shows inside the program before it ends (the toolkit's notice box).
using FileFailureNotice = void (*)(std::string_view path, std::string_view reason);
void SetFileFailureNotice(FileFailureNotice notice);

}  // namespace tellario
