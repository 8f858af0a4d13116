// The console on a real terminal: raw mode, alternate screen, escape sequences.
#pragma once
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/terminal_render.h"

namespace tellario {

class TerminalConsole : public Console {
 public:
  // Takes over the terminal on inputFd/outputFd (both the same terminal).
  // Only one may exist at a time: signal handlers restore its terminal.
  TerminalConsole(int inputFd, int outputFd);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void Present(const std::uint8_t* cells, int column, int row, bool cursorVisible) override;
  void PresentRegion(const std::uint8_t* cells, const ScreenRegion& region) override;
  bool WaitForKey(int timeoutMs) override;
  RawKey TakeKey() override;
  void FlushKeys() override;
  LocalTime Now() override;
  void Sleep(int milliseconds) override;
  void Tone(int hertz, int milliseconds) override;
  void Suspend() override;
  void Resume(bool keepOutput) override;
  [[noreturn]] void EndProgram(int exitCode, std::string_view stdoutText, std::string_view stderrText) override;

 private:
  using Clock = std::chrono::steady_clock;
  // Waits for input until the deadline (none: forever); true when a key is queued.
  bool WaitUntil(const Clock::time_point* deadline);
  void DecodePending(bool timedOut);
  void ReadInput();
  void HandleWakeups();
  void Redraw();
  void Show();
  void Send(std::string_view bytes) const;

  int in_, out_;
  std::deque<RawKey> keys_;
  std::string pending_;  // bytes received, not yet a whole key
  KeyStream stream_;
  Clock::time_point lastInput_{};
  Clock::time_point toneEnds_{};                 // when the last tone has sounded its length
  TerminalFrame frame_;                          // what the program presented last
  TerminalFrame shown_;                          // what the terminal shows
  bool shownKnown_ = false;                      // false: redraw everything next time
  std::optional<ScreenRegion> region_;           // set: only these cells are drawn, over other contents
  Scrolling scrolling_ = Scrolling::kCellsOnly;  // how rows that moved are sent
  bool tooSmall_ = false;
  bool suspended_ = false;
};

// Opens the console on stdin/stdout. Without a terminal there, writes a
// message to stderr and returns nullptr.
std::unique_ptr<Console> OpenTerminalConsole();

}  // namespace tellario
