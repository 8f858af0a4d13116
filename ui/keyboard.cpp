#include "ui/keyboard.h"

#include <algorithm>
#include <utility>

#include "platform/pc_keys.h"
#include "ui/screen.h"
#include "ui/ui_state.h"

namespace tellario {
namespace {
// The byte a terminal sends for Esc; the program's Esc is key::kEsc.
constexpr KeyCode kEscCharacter = 27;

// KeyCodes of the scan codes 0-129; 0 where the table has none.
constexpr std::array<KeyCode, 130> kScanToKeyCode = [] {
  std::array<KeyCode, 130> t{};
  const KeyCode qRow[] = {209, 208, 207, 206, 205, 204, 203, 202, 201, 200};
  const KeyCode aRow[] = {199, 198, 197, 196, 195, 194, 193, 192, 191};
  const KeyCode zRow[] = {190, 189, 188, 187, 186, 185, 184};
  for (int i = 0; i < 10; ++i) t[static_cast<std::size_t>(scan::kAltQ + i)] = qRow[i];
  for (int i = 0; i < 9; ++i) t[static_cast<std::size_t>(scan::kAltA + i)] = aRow[i];
  for (int i = 0; i < 7; ++i) t[static_cast<std::size_t>(scan::kAltZ + i)] = zRow[i];
  const KeyCode ctrlF[] = {230, 229, 228, 227, 226, 224, 223, 222, 221, 220};
  for (int i = 0; i < 10; ++i) {
    t[static_cast<std::size_t>(scan::kF1 + i)] = static_cast<KeyCode>(250 - i);
    t[static_cast<std::size_t>(scan::kShiftF1 + i)] = static_cast<KeyCode>(240 - i);
    t[static_cast<std::size_t>(scan::kCtrlF1 + i)] = ctrlF[i];
    t[static_cast<std::size_t>(scan::kAltF1 + i)] = static_cast<KeyCode>(219 - i);
    t[static_cast<std::size_t>(scan::kAlt1 + i)] = static_cast<KeyCode>(183 - i);
  }
  t[scan::kHome] = key::kHome;
  t[scan::kUp] = key::kUp;
  t[scan::kPgUp] = key::kPgUp;
  t[scan::kLeft] = key::kLeft;
  t[scan::kRight] = key::kRight;
  t[scan::kEnd] = key::kEnd;
  t[scan::kDown] = key::kDown;
  t[scan::kPgDn] = key::kPgDn;
  t[scan::kIns] = key::kIns;
  t[scan::kDel] = key::kDel;
  t[scan::kCtrlPrtSc] = key::kCtrlPrtSc;
  t[scan::kCtrlLeft] = key::kCtrlLeft;
  t[scan::kCtrlRight] = key::kCtrlRight;
  t[scan::kCtrlEnd] = key::kCtrlEnd;
  t[scan::kCtrlPgDn] = key::kCtrlPgDn;
  t[scan::kCtrlHome] = key::kCtrlHome;
  return t;
}();

RawKey TakeKey() {
  PresentScreen();
  TheUiState().LastKey = TheConsole().TakeKey();
  return TheUiState().LastKey;
}

}  // namespace

namespace key {
KeyCode AltKey(char letter) { return KeyCodeOf({0, scan::AltLetter(letter), false}); }
}  // namespace key

KeyCode KeyCodeOf(const RawKey& raw) {
  const KeyCode c = raw.Character;
  if (c != 0) {
    if (raw.Pasted) return key::kPasted | c;
    if (raw.Typed && !IsTextKey(c)) return key::kTyped | c;
    return c == kEscCharacter ? key::kEsc : c;
  }
  return raw.Scan < kScanToKeyCode.size() ? kScanToKeyCode[raw.Scan] : 0;
}

bool IsKeyIn(std::string_view keys, KeyCode k) {
  return k != 0 && k <= 0xFF && keys.find(static_cast<char>(k)) != std::string_view::npos;
}

void WakeWithin(int milliseconds) {
  int& wake = TheUiState().WakeWithin;
  if (wake < 0 || milliseconds < wake) wake = std::max(milliseconds, 0);
}

bool KeyPressed() {
  PresentScreen();
  const int wait = std::exchange(TheUiState().WakeWithin, -1);
  return TheConsole().WaitForKey(wait < 0 ? kWaitForever : wait);
}

std::uint8_t ReadRawKey() {
  const RawKey k = TakeKey();
  TheUiState().LastKeyExtended = k.Character == 0;
  return TheUiState().LastKeyExtended ? k.Scan : k.Character;
}

bool ExtendedKey() { return TheUiState().LastKeyExtended; }

KeyCode ReadKeyCode() { return KeyCodeOf(TakeKey()); }

bool CtrlKeyDown() { return TheUiState().LastKey.Ctrl; }

bool TextKeyDown() { return TheUiState().LastKey.Typed || TheUiState().LastKey.Pasted; }

void FlushKeyboard() { TheConsole().FlushKeys(); }

bool EscTyped() { return TheConsole().WaitForKey(0) && ReadKeyCode() == key::kEsc; }

void WaitAnyKey() { ReadKeyCode(); }

void WaitForKeyCode(KeyCode k) {
  while (ReadKeyCode() != k) {
  }
}

}  // namespace tellario
