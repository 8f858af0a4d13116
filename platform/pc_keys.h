// PC keyboard scan codes as the BIOS delivered them for extended keys.
#pragma once
#include <cstdint>

namespace tellario::scan {

inline constexpr std::uint8_t kAltQ = 16;  // 16-25: Alt+Q W E R T Y U I O P
inline constexpr std::uint8_t kAltA = 30;  // 30-38: Alt+A S D F G H J K L
inline constexpr std::uint8_t kAltZ = 44;  // 44-50: Alt+Z X C V B N M
inline constexpr std::uint8_t kF1 = 59;    // 59-68: F1-F10
inline constexpr std::uint8_t kF8 = 66;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPgUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPgDn = 81;
inline constexpr std::uint8_t kIns = 82;
inline constexpr std::uint8_t kDel = 83;
inline constexpr std::uint8_t kShiftF1 = 84;  // 84-93
inline constexpr std::uint8_t kCtrlF1 = 94;   // 94-103
inline constexpr std::uint8_t kAltF1 = 104;   // 104-113
inline constexpr std::uint8_t kCtrlPrtSc = 114;
inline constexpr std::uint8_t kCtrlLeft = 115;
inline constexpr std::uint8_t kCtrlRight = 116;
inline constexpr std::uint8_t kCtrlEnd = 117;
inline constexpr std::uint8_t kCtrlPgDn = 118;
inline constexpr std::uint8_t kCtrlHome = 119;
inline constexpr std::uint8_t kAlt1 = 120;  // 120-129: Alt+1..Alt+9, Alt+0
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kCtrlPgUp = 132;
inline constexpr std::uint8_t kCtrlUp = 141;
inline constexpr std::uint8_t kCtrlDown = 145;
inline constexpr std::uint8_t kCtrlIns = 146;
inline constexpr std::uint8_t kCtrlDel = 147;
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;

// The scan code of Alt+letter (a-z or A-Z) by the standard PC key positions; 0 if none.
constexpr std::uint8_t AltLetter(char letter) {
  constexpr const char* kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  constexpr std::uint8_t kStarts[] = {kAltQ, kAltA, kAltZ};
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; kRows[r][i] != 0; ++i) {
      if (kRows[r][i] == letter) return static_cast<std::uint8_t>(kStarts[r] + i);
    }
  }
  return 0;
}

// The scan code of Alt+digit ('0'-'9'); 0 if none.
constexpr std::uint8_t AltDigit(char digit) {
  if (digit < '0' || digit > '9') return 0;
  return digit == '0' ? static_cast<std::uint8_t>(kAlt1 + 9) : static_cast<std::uint8_t>(kAlt1 + (digit - '1'));
}

}  // namespace tellario::scan
