/*
 * Plays a script of keys and pauses to the program under test and records what it draws. Waiting,
 * sleeping and sounding a tone move the clock by adding to clockMs_, so a long pause costs no real
 * time. WaitForKey and TakeKey work from the front of one event queue, where a pause holds back
 * the keys behind it until its time is used up. The screen is copied when a key is taken, so a
 * test can look at what the program showed before it reacted.
 */
#include "platform/scripted_console.h"

#include <cstring>
#include <string>

#include "platform/pc_keys.h"

namespace tellario {
namespace {

// Fake time waited with an empty script before the test is ended (a wait
// without a time limit ends it at once): ten minutes, enough for idle-time features.
constexpr long long kMaxEmptyWaitMilliseconds = 600000;

struct NamedScan {
  std::string_view name;
  std::uint8_t scan;
};

constexpr NamedScan kNamedScans[] = {
    {"Home", scan::kHome},
    {"Up", scan::kUp},
    {"PgUp", scan::kPgUp},
    {"Left", scan::kLeft},
    {"Right", scan::kRight},
    {"End", scan::kEnd},
    {"Down", scan::kDown},
    {"PgDn", scan::kPgDn},
    {"Ins", scan::kIns},
    {"Del", scan::kDel},
    {"Ctrl+PrtSc", scan::kCtrlPrtSc},
    {"Ctrl+Left", scan::kCtrlLeft},
    {"Ctrl+Right", scan::kCtrlRight},
    {"Ctrl+End", scan::kCtrlEnd},
    {"Ctrl+PgDn", scan::kCtrlPgDn},
    {"Ctrl+Home", scan::kCtrlHome},
    {"Ctrl+PgUp", scan::kCtrlPgUp},
    {"Shift+Tab", scan::kShiftTab},
};

// Writes key only on success, so the attempts in KeyByName can share one variable. The scan codes
// of a group are consecutive: "Shift+F3" gives first + 2.
bool FunctionKey(std::string_view name, std::string_view prefix, std::uint8_t first, RawKey& key) {
  if (name.substr(0, prefix.size()) != prefix) return false;
  const std::string_view rest = name.substr(prefix.size());
  if (rest.empty() || rest[0] != 'F' || rest.size() < 2) return false;
  int n = 0;
  for (const char c : rest.substr(1)) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 10) return false;
  key = {0, static_cast<std::uint8_t>(first + n - 1), prefix == "Ctrl+"};
  return true;
}

}  // namespace

RawKey KeyByName(std::string_view name) {
  if (name.size() == 1) {
    const auto c = static_cast<std::uint8_t>(name[0]);
    return {c, 0, false, c >= 32};  // a control byte is its Ctrl key
  }
  if (name == "Enter") return {13, 0, false};
  if (name == "Esc") return {27, 0, false};
  if (name == "Tab") return {9, 0, false};
  if (name == "Backspace") return {8, 0, false};
  for (const auto& n : kNamedScans) {
    // The name itself supplies the Ctrl flag, so a new Ctrl entry in the table must begin with
    // "Ctrl+".
    if (n.name == name) return {0, n.scan, name.substr(0, 5) == "Ctrl+"};
  }
  RawKey key;
  if (FunctionKey(name, "", scan::kF1, key) || FunctionKey(name, "Shift+", scan::kShiftF1, key) ||
      FunctionKey(name, "Ctrl+", scan::kCtrlF1, key) || FunctionKey(name, "Alt+", scan::kAltF1, key)) {
    return key;
  }
  if (name.size() == 6 && name.substr(0, 5) == "Ctrl+") {
    // Capitals only: "Ctrl+M" becomes 13, the code of Enter, and only the flag tells the two
    // apart.
    const char c = name[5];
    if (c >= 'A' && c <= 'Z') return {static_cast<std::uint8_t>(c - 'A' + 1), 0, true};
  }
  if (name.size() == 5 && name.substr(0, 4) == "Alt+") {
    const std::uint8_t s = name[4] >= '0' && name[4] <= '9' ? scan::AltDigit(name[4]) : scan::AltLetter(name[4]);
    if (s != 0) return {0, s, false};
  }
  throw std::invalid_argument("unknown key name: " + std::string(name));
}

ScriptedConsole::ScriptedConsole() {
  SetTime({2026, 12, 22, 10, 0, 0});
  for (std::size_t i = 0; i < shown_.size(); i += 2) {
    shown_[i] = ' ';
    shown_[i + 1] = 0x07;
  }
}

void ScriptedConsole::SetTime(LocalTime t) {
  start_ = t;
  // The date stays in start_ while the time of day moves into the clock, cut to whole seconds:
  // 10:00:00 becomes 36000000.
  clockMs_ = ((t.Hour * 60LL + t.Minute) * 60 + t.Second) * 1000;
}

void ScriptedConsole::Present(const std::uint8_t* cells, int column, int row, bool /*cursorVisible*/) {
  std::memcpy(shown_.data(), cells, shown_.size());
  cursorColumn_ = column;
  cursorRow_ = row;
  if (onPresent_) onPresent_();
}

void ScriptedConsole::PresentRegion(const std::uint8_t* cells, const ScreenRegion& region) {
  const ScreenRegion r = OnScreen(region);
  for (int row = r.Top; row <= r.Bottom; ++row) {
    for (int column = r.Left; column <= r.Right; ++column) {
      // Rows and columns count from 1 and a cell takes two bytes, character then attribute: row 1,
      // column 3 starts at byte 4. The same index serves both buffers because cells holds the
      // whole screen.
      const std::size_t i = static_cast<std::size_t>(((row - 1) * kScreenColumns + column - 1) * 2);
      shown_[i] = cells[i];
      shown_[i + 1] = cells[i + 1];
    }
  }
  if (onPresent_) onPresent_();
}

void ScriptedConsole::Resume(bool keepOutput) {
  if (!keepOutput) return;
  for (std::size_t i = 0; i < shown_.size(); i += 2) {
    shown_[i] = kChildOutput;
    shown_[i + 1] = 0x07;
  }
}

void ScriptedConsole::Advance(long long milliseconds) { clockMs_ += milliseconds; }

// Afterwards the front is a key, a pause with time left, or nothing.
void ScriptedConsole::SkipIdle() {
  while (!events_.empty() && events_.front().Idle && events_.front().Milliseconds <= 0) events_.pop_front();
}

bool ScriptedConsole::WaitForKey(int timeoutMs) {
  SkipIdle();
  if (!events_.empty() && !events_.front().Idle) {
    emptyWaitMs_ = 0;
    return true;
  }
  if (!events_.empty()) {
    Event& idle = events_.front();
    // A pause of 500 ms met by timeouts of 200 is used up in steps of 200, 200 and 100; the key
    // behind it is reported by the third call.
    const int step = timeoutMs != kWaitForever && timeoutMs < idle.Milliseconds ? timeoutMs : idle.Milliseconds;
    Advance(step);
    idle.Milliseconds -= step;
    SkipIdle();
    return !events_.empty() && !events_.front().Idle;
  }
  if (timeoutMs == kWaitForever) throw ScriptExhausted("the program waits for a key; the script has none left");
  Advance(timeoutMs);
  // A timeout of 0 counts as 1 ms, or a loop that polls without waiting would never reach the
  // limit.
  emptyWaitMs_ += timeoutMs > 0 ? timeoutMs : 1;
  if (emptyWaitMs_ > kMaxEmptyWaitMilliseconds)
    throw ScriptExhausted("the program waits for a key; the script has none left");
  return false;
}

RawKey ScriptedConsole::TakeKey() {
  for (;;) {
    SkipIdle();
    if (events_.empty()) throw ScriptExhausted("the program waits for a key; the script has none left");
    Event e = events_.front();
    events_.pop_front();
    if (!e.Idle) {
      emptyWaitMs_ = 0;
      // Saved before the program can react to the key and draw over the screen.
      shownAtKey_ = shown_;
      return e.Key;
    }
    Advance(e.Milliseconds);
  }
}

// Stops at the first pause, since keys behind it have not been typed yet.
void ScriptedConsole::FlushKeys() {
  while (!events_.empty() && !events_.front().Idle) events_.pop_front();
}

LocalTime ScriptedConsole::Now() {
  LocalTime t = start_;
  long long secs = clockMs_ / 1000;
  // Counted from midnight of the start date: 15 hours after 10:00 is 90000 seconds, one day and
  // 3600 seconds, so 01:00 on the next day.
  const long long days = secs / 86400;
  secs %= 86400;
  t.Day += static_cast<int>(days);  // tests stay within a month
  t.Hour = static_cast<int>(secs / 3600);
  t.Minute = static_cast<int>(secs / 60 % 60);
  t.Second = static_cast<int>(secs % 60);
  t.Millisecond = static_cast<int>(clockMs_ % 1000);
  return t;
}

void ScriptedConsole::Sleep(int milliseconds) { Advance(milliseconds); }

void ScriptedConsole::Tone(int /*hertz*/, int milliseconds) {
  ++tones_;
  Advance(milliseconds);
}

// Throwing keeps the promise not to return and leaves the test running. The texts are copied
// because the views may point at data destroyed while the stack unwinds.
void ScriptedConsole::EndProgram(int exitCode, std::string_view stdoutText, std::string_view stderrText) {
  throw ProgramEnded{exitCode, std::string(stdoutText), std::string(stderrText)};
}

}  // namespace tellario
