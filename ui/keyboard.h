// The program's KeyCode scheme: one byte per key press, told apart from text.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/console.h"

namespace tellario {

// The key's byte as the program's logic compares it (Esc 164, F1 250, 'J').
// A typed character whose byte a command key also gives (ñ is Esc's 164, ½ is
// PgDn's 170, ¶ is Ctrl+T's 20) carries kTyped above the byte, and every
// pasted character carries kPasted, so text never equals a command key;
// typed printable ASCII stays its plain byte, as letter commands compare it.
using KeyCode = std::uint16_t;

namespace key {
inline constexpr KeyCode kTyped = 0x100, kPasted = 0x200;
inline constexpr KeyCode kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 164;
inline constexpr KeyCode kF1 = 250, kF2 = 249, kF3 = 248, kF4 = 247, kF5 = 246, kF6 = 245, kF7 = 244, kF8 = 243,
                         kF9 = 242, kF10 = 241;
inline constexpr KeyCode kUp = 161, kDown = 160, kLeft = 158, kRight = 159, kPgUp = 172, kPgDn = 170, kHome = 173,
                         kEnd = 171, kIns = 163, kDel = 162;
inline constexpr KeyCode kCtrlPrtSc = 165, kCtrlLeft = 169, kCtrlRight = 168, kCtrlEnd = 167, kCtrlPgDn = 166,
                         kCtrlHome = 157;
inline constexpr KeyCode kCtrlEnter = 10;  // a line feed, as on the PC
// Ctrl+letter (A-Z) is the letter's place in the alphabet, e.g. CtrlKey('Y') == 25.
constexpr KeyCode CtrlKey(char letter) { return static_cast<KeyCode>(letter - 'A' + 1); }
// Alt+letter by PC position, e.g. AltKey('X') == 189; 0 if none.
KeyCode AltKey(char letter);
}  // namespace key

// The KeyCode of a BIOS key (character, or 0 and scan code).
KeyCode KeyCodeOf(const RawKey& raw);

// True when k is text (typed or pasted) that a field inserts.
constexpr bool IsTextKey(KeyCode k) { return (k >= 32 && k <= 126) || k > 0xFF; }
// True when k is pasted text (ignored outside fields).
constexpr bool IsPastedKey(KeyCode k) { return (k & key::kPasted) != 0; }
// The code page 437 character of a text key.
constexpr char TextOf(KeyCode k) { return static_cast<char>(k & 0xFF); }
// k with a typed letter a-z in capitals; every other key unchanged.
constexpr KeyCode UpCaseKey(KeyCode k) { return k >= 'a' && k <= 'z' ? static_cast<KeyCode>(k - 32) : k; }
// True when k is one of keys, a text of KeyCode bytes (pick-list exit keys, form keys); text never is.
bool IsKeyIn(std::string_view keys, KeyCode k);

// A key loop that has timed work (the clock's next second, the screen saver,
// a retry) asks for it before KeyPressed: the next KeyPressed waits no longer
// than the shortest such request. Without one it waits for a key, however long.
void WakeWithin(int milliseconds);
// True when a key is waiting: shows the screen, then waits for a key or the
// time asked for with WakeWithin, whichever comes first.
bool KeyPressed();
// Waits for a key; its character, or its scan code with ExtendedKey() set.
std::uint8_t ReadRawKey();
bool ExtendedKey();
// Waits for a key and returns its KeyCode.
KeyCode ReadKeyCode();
// True when the last key read arrived with Ctrl held.
bool CtrlKeyDown();
// True when the last key read was a typed or pasted character (text, never a command).
bool TextKeyDown();
void FlushKeyboard();
// True when Esc was typed: looks once, without waiting or showing the screen
// (a long scan asks now and then); another waiting key is taken and dropped.
bool EscTyped();
// How many records a scan over a database works through between two EscTyped looks.
inline constexpr long kRecordsPerEscCheck = 4096;
void WaitAnyKey();
void WaitForKeyCode(KeyCode k);

}  // namespace tellario
