// The console for tests: keys from a queue, time from a fake clock, the
// screen read back as cells. Never part of the product.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console.h"

namespace tellario {

// Thrown when the program waits for a key and the script has none left.
struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Thrown instead of ending the process.
struct ProgramEnded {
  int ExitCode;
  std::string StdoutText;
  std::string StderrText;
};

// The key of a name from the key table: "F1", "Shift+F3", "Ctrl+F6", "Alt+X",
// "Alt+1", "Ctrl+A", "Ctrl+Home", "Up", "PgDn", "Enter", "Esc", "Tab",
// "Backspace", "Ins", "Del"; a single character (CP437) is that character.
// Throws std::invalid_argument for an unknown name.
RawKey KeyByName(std::string_view name);

class ScriptedConsole : public Console {
 public:
  // Every cell a child program's output covers, as the scripted terminal shows it.
  static constexpr std::uint8_t kChildOutput = '#';

  ScriptedConsole();

  void PushKey(RawKey key) { events_.push_back({false, key, 0}); }
  // Lets time pass while the program waits for the next key.
  void PushIdle(int milliseconds) { events_.push_back({true, {}, milliseconds}); }
  void SetTime(LocalTime t);
  bool KeysLeft() const { return !events_.empty(); }
  int Tones() const { return tones_; }
  const std::uint8_t* Shown() const { return shown_.data(); }
  // The screen as it was shown when the last key was taken.
  const std::uint8_t* ShownAtLastKey() const { return shownAtKey_.data(); }
  // Called after every Present, for a test that watches a screen that changes while work runs.
  void OnPresent(std::function<void()> watcher) { onPresent_ = std::move(watcher); }
  int ShownCursorColumn() const { return cursorColumn_; }
  int ShownCursorRow() const { return cursorRow_; }

  void Present(const std::uint8_t* cells, int column, int row, bool cursorVisible) override;
  void PresentRegion(const std::uint8_t* cells, const ScreenRegion& region) override;
  bool WaitForKey(int timeoutMs) override;
  RawKey TakeKey() override;
  void FlushKeys() override;
  LocalTime Now() override;
  void Sleep(int milliseconds) override;
  void Tone(int hertz, int milliseconds) override;
  void Suspend() override {}
  // With keepOutput the shown cells become kChildOutput, the stand-in for what a child program wrote.
  void Resume(bool keepOutput) override;
  [[noreturn]] void EndProgram(int exitCode, std::string_view stdoutText, std::string_view stderrText) override;

 private:
  struct Event {
    bool Idle;
    RawKey Key;
    int Milliseconds;
  };
  void Advance(long long milliseconds);
  void SkipIdle();

  std::deque<Event> events_;
  long long clockMs_ = 0;  // milliseconds since the start date at 00:00
  LocalTime start_{};
  std::array<std::uint8_t, kScreenBytes> shown_{};
  std::array<std::uint8_t, kScreenBytes> shownAtKey_{};
  int cursorColumn_ = 1, cursorRow_ = 1;
  int tones_ = 0;
  std::function<void()> onPresent_;
  long long emptyWaitMs_ = 0;
};

}  // namespace tellario
