#include "platform/key_decoder.h"

#include <array>
#include <cstdint>
#include <optional>

#include "platform/cp437.h"
#include "platform/pc_keys.h"

// The tables of keys and cases keep their columns: a row per line of thought.
// clang-format off
namespace tellario {
namespace {

constexpr char kEsc = '\x1b';
// The longest escape sequence we wait for; anything longer is garbage.
constexpr std::size_t kMaxSequence = 32;

// Modifier bits as terminals send them (parameter value minus one).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4;

// A key before it becomes a PC key: a named key with modifiers, or a
// character (Unicode code point) with modifiers.
enum class Named : std::uint8_t {
  kChar,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel,
  kTab, kEnter, kBackspace, kEscape,
};

struct Press {
  Named named = Named::kChar;
  char32_t character = 0;
  int mods = 0;
};

constexpr Press Key(Named named, int mods = 0) { return {named, 0, mods}; }
constexpr Press Char(char32_t c, int mods = 0) { return {Named::kChar, c, mods}; }

struct Parse {
  DecodeStatus status = DecodeStatus::kPartial;
  std::size_t length = 0;
  Press press;
};

constexpr Parse Complete(std::size_t length, Press press) { return {DecodeStatus::kComplete, length, press}; }
constexpr Parse Invalid(std::size_t length) { return {DecodeStatus::kInvalid, length, {}}; }
constexpr Parse Partial() { return {}; }

// ---- PC keys ---------------------------------------------------------------

struct NavScans {
  std::uint8_t plain, ctrl, alt;
};

constexpr NavScans NavScansOf(Named key) {
  switch (key) {
    case Named::kUp: return {scan::kUp, scan::kCtrlUp, 152};
    case Named::kDown: return {scan::kDown, scan::kCtrlDown, 160};
    case Named::kLeft: return {scan::kLeft, scan::kCtrlLeft, 155};
    case Named::kRight: return {scan::kRight, scan::kCtrlRight, 157};
    case Named::kHome: return {scan::kHome, scan::kCtrlHome, 151};
    case Named::kEnd: return {scan::kEnd, scan::kCtrlEnd, 159};
    case Named::kPgUp: return {scan::kPgUp, scan::kCtrlPgUp, 153};
    case Named::kPgDn: return {scan::kPgDn, scan::kCtrlPgDn, 161};
    case Named::kIns: return {scan::kIns, scan::kCtrlIns, 162};
    default: return {scan::kDel, scan::kCtrlDel, 163};
  }
}

// The BIOS gives Alt precedence over Ctrl, and Ctrl over Shift.
std::uint8_t FunctionKeyScan(int n, int mods) {
  if (n > 10) {
    const int base = (mods & kAlt) ? 139 : (mods & kCtrl) ? 137 : (mods & kShift) ? 135 : scan::kF11;
    return static_cast<std::uint8_t>(base + n - 11);
  }
  const int base = (mods & kAlt)     ? scan::kAltF1
                   : (mods & kCtrl)  ? scan::kCtrlF1
                   : (mods & kShift) ? scan::kShiftF1
                                     : scan::kF1;
  return static_cast<std::uint8_t>(base + n - 1);
}

// Scan codes of Alt with the punctuation keys of the PC keyboard.
std::uint8_t AltPunctuation(char32_t c) {
  struct Entry {
    char32_t c;
    std::uint8_t scan;
  };
  static constexpr Entry kTable[] = {{'-', 130}, {'=', 131}, {'[', 26}, {']', 27}, {';', 39}, {'\'', 40},
                                     {'`', 41},  {'\\', 43}, {',', 51}, {'.', 52}, {'/', 53}};
  for (const Entry& e : kTable) {
    if (e.c == c) return e.scan;
  }
  return 0;
}

// Control characters of Ctrl with the punctuation keys (Ctrl+[ is Esc).
std::uint8_t CtrlPunctuation(char32_t c) {
  switch (c) {
    case '[': return 27;
    case '\\': return 28;
    case ']': return 29;
    case '^': case '6': return 30;
    case '_': case '-': return 31;
    case ' ': return 32;
    default: return 0;
  }
}

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::optional<RawKey> CharacterKey(char32_t c, int mods) {
  bool ctrl = (mods & kCtrl) != 0;
  if ((mods & kAlt) && ctrl) {
    // Some terminals report AltGr as Ctrl+Alt: its characters are typed text.
    if (IsAsciiLetter(c) || (c >= '0' && c <= '9')) return std::nullopt;
    mods = 0;
    ctrl = false;
  }
  if (mods & kAlt) {
    std::uint8_t s = 0;
    if (IsAsciiLetter(c)) {
      s = scan::AltLetter(static_cast<char>(c));
    } else if (c >= '0' && c <= '9') {
      s = scan::AltDigit(static_cast<char>(c));
    } else {
      s = AltPunctuation(c);
    }
    if (s == 0) return std::nullopt;
    return RawKey{0, s, false};
  }
  if (ctrl) {
    const std::uint8_t b = IsAsciiLetter(c) ? static_cast<std::uint8_t>(c & 0x1F) : CtrlPunctuation(c);
    if (b == 0) return std::nullopt;
    return RawKey{b, 0, true};
  }
  if ((mods & kShift) && c >= 'a' && c <= 'z') c -= 'a' - 'A';
  const int b = Cp437FromUnicode(c);
  if (b <= 0) return std::nullopt;
  return RawKey{static_cast<std::uint8_t>(b), 0, false, true};
}

std::optional<RawKey> PcKey(const Press& p) {
  const bool alt = (p.mods & kAlt) != 0, ctrl = (p.mods & kCtrl) != 0, shift = (p.mods & kShift) != 0;
  switch (p.named) {
    case Named::kChar:
      return CharacterKey(p.character, p.mods);
    case Named::kTab:
      if (alt) return RawKey{0, 165, false};
      if (ctrl) return RawKey{0, 148, true};
      if (shift) return RawKey{0, scan::kShiftTab, false};
      return RawKey{9, 0, false};
    case Named::kEnter:
      if (alt) return RawKey{0, 28, false};
      if (ctrl) return RawKey{10, 0, true};  // Ctrl+Enter is LF on the PC
      return RawKey{13, 0, false};
    case Named::kBackspace:
      if (alt) return RawKey{0, 14, false};
      if (ctrl) return RawKey{127, 0, true};
      return RawKey{8, 0, false};
    case Named::kEscape:
      if (alt) return RawKey{0, 1, false};
      return RawKey{27, 0, ctrl};
    default:
      break;
  }
  if (p.named >= Named::kF1 && p.named <= Named::kF12) {
    const int n = static_cast<int>(p.named) - static_cast<int>(Named::kF1) + 1;
    return RawKey{0, FunctionKeyScan(n, p.mods), ctrl};
  }
  const NavScans s = NavScansOf(p.named);
  return RawKey{0, alt ? s.alt : ctrl ? s.ctrl : s.plain, ctrl};
}

// ---- sequences ---------------------------------------------------------------

// A code point as kitty (CSI k u) and modifyOtherKeys (CSI 27;m;k ~) send it.
Press CodePointPress(int code, int mods) {
  switch (code) {
    case 9: return Key(Named::kTab, mods);
    case 13: return Key(Named::kEnter, mods);
    case 27: return Key(Named::kEscape, mods);
    case 8: case 127: return Key(Named::kBackspace, mods);
    default: break;
  }
  // kitty's keypad keys (reported apart from the main keys).
  constexpr int kKp0 = 57399, kKpBegin = 57427;
  if (code >= kKp0 && code < kKp0 + 10) return Char(static_cast<char32_t>('0' + code - kKp0), mods);
  if (code > kKp0 + 9 && code <= kKpBegin) {
    static constexpr Press kKeypad[] = {
        Char('.'), Char('/'), Char('*'), Char('-'), Char('+'), Key(Named::kEnter), Char('='), Char(','),
        Key(Named::kLeft), Key(Named::kRight), Key(Named::kUp), Key(Named::kDown), Key(Named::kPgUp),
        Key(Named::kPgDn), Key(Named::kHome), Key(Named::kEnd), Key(Named::kIns), Key(Named::kDel),
        Char(0),  // Begin (5 without Num Lock) has no PC key
    };
    Press p = kKeypad[code - kKp0 - 10];
    p.mods = mods;
    return p;
  }
  // Other private-use code points are kitty's keys without a PC counterpart.
  if (code >= 0xE000 && code <= 0xF8FF) return Char(0);
  return Char(static_cast<char32_t>(code), mods);
}

// Final bytes shared by CSI and SS3 (xterm, kitty, VT100).
std::optional<Named> LetterKey(char final) {
  switch (final) {
    case 'A': return Named::kUp;
    case 'B': return Named::kDown;
    case 'C': return Named::kRight;
    case 'D': return Named::kLeft;
    case 'H': return Named::kHome;
    case 'F': return Named::kEnd;
    case 'P': return Named::kF1;
    case 'Q': return Named::kF2;
    case 'R': return Named::kF3;
    case 'S': return Named::kF4;
    default: return std::nullopt;
  }
}

// rxvt's lower-case arrows: CSI a-d with Shift, SS3 a-d with Ctrl.
std::optional<Named> RxvtArrow(char final) {
  switch (final) {
    case 'a': return Named::kUp;
    case 'b': return Named::kDown;
    case 'c': return Named::kRight;
    case 'd': return Named::kLeft;
    default: return std::nullopt;
  }
}

// CSI n ~ on the Linux console, where 25-34 are Shift+F1..F8.
std::optional<Press> LinuxConsoleShiftKey(int n) {
  static constexpr int kNumbers[] = {25, 26, 28, 29, 31, 32, 33, 34};
  for (int i = 0; i < 8; ++i) {
    if (kNumbers[i] == n) return Key(static_cast<Named>(static_cast<int>(Named::kF1) + i), kShift);
  }
  return std::nullopt;
}

// CSI n ~ (xterm, VT220, rxvt, Linux console). 25-34 are rxvt's Shift+F3..F10.
std::optional<Press> TildeKey(int n, bool linuxConsole) {
  if (linuxConsole && n >= 25 && n <= 34) return LinuxConsoleShiftKey(n);
  struct Entry {
    int n;
    Press press;
  };
  static constexpr Entry kTable[] = {
      {1, Key(Named::kHome)},  {2, Key(Named::kIns)},   {3, Key(Named::kDel)},   {4, Key(Named::kEnd)},
      {5, Key(Named::kPgUp)},  {6, Key(Named::kPgDn)},  {7, Key(Named::kHome)},  {8, Key(Named::kEnd)},
      {11, Key(Named::kF1)},   {12, Key(Named::kF2)},   {13, Key(Named::kF3)},   {14, Key(Named::kF4)},
      {15, Key(Named::kF5)},   {17, Key(Named::kF6)},   {18, Key(Named::kF7)},   {19, Key(Named::kF8)},
      {20, Key(Named::kF9)},   {21, Key(Named::kF10)},  {23, Key(Named::kF11)},  {24, Key(Named::kF12)},
      {25, Key(Named::kF3, kShift)}, {26, Key(Named::kF4, kShift)}, {28, Key(Named::kF5, kShift)},
      {29, Key(Named::kF6, kShift)}, {31, Key(Named::kF7, kShift)}, {32, Key(Named::kF8, kShift)},
      {33, Key(Named::kF9, kShift)}, {34, Key(Named::kF10, kShift)},
  };
  for (const Entry& e : kTable) {
    if (e.n == n) return e.press;
  }
  return std::nullopt;
}

// The modifier bits of a parameter (1 + Shift 1 + Alt 2 + Ctrl 4); higher
// bits (Meta/Super, Caps Lock, Num Lock) do not exist on the PC.
int ModsOf(int parameter) { return parameter > 1 ? (parameter - 1) & 7 : 0; }

// Parameters of a CSI sequence: the first sub-parameter of each, -1 if empty.
struct Parameters {
  std::array<int, 4> values{-1, -1, -1, -1};
  int count = 0;
  int operator[](int i) const { return i < count ? values[static_cast<std::size_t>(i)] : -1; }
};

Parameters ParseParameters(std::string_view text) {
  Parameters p;
  p.count = 1;
  bool inSub = false;
  for (const char c : text) {
    if (c == ';') {
      inSub = false;
      if (p.count < static_cast<int>(p.values.size())) ++p.count;
      continue;
    }
    if (c == ':') {
      inSub = true;
      continue;
    }
    int& v = p.values[static_cast<std::size_t>(p.count - 1)];
    if (inSub || c < '0' || c > '9') continue;
    if (v < 0) v = 0;
    if (v < 1000000) v = v * 10 + (c - '0');
  }
  return p;
}

Parse FromFinal(std::size_t length, std::string_view params, char final, bool linuxConsole) {
  const Parameters p = ParseParameters(params);
  const int mods = ModsOf(p[1]);
  switch (final) {
    case 'u':
      return Complete(length, CodePointPress(p[0], mods));
    case '~':
      if (p[0] == 27) return Complete(length, CodePointPress(p[2], mods));  // modifyOtherKeys
      [[fallthrough]];
    case '^': case '$': case '@': {
      std::optional<Press> press = TildeKey(p[0], linuxConsole);
      if (!press) return Invalid(length);
      const int rxvt = final == '^' ? kCtrl : final == '$' ? kShift : final == '@' ? kCtrl | kShift : 0;
      press->mods |= mods | rxvt;
      return Complete(length, *press);
    }
    case 'Z':
      return Complete(length, Key(Named::kTab, mods | kShift));
    default:
      break;
  }
  if (const auto named = LetterKey(final)) return Complete(length, Key(*named, mods));
  if (const auto arrow = RxvtArrow(final)) return Complete(length, Key(*arrow, kShift));
  return Invalid(length);
}

// input starts with ESC [.
Parse ParseCsi(std::string_view input, bool linuxConsole) {
  std::size_t i = 2;
  if (i < input.size() && input[i] == '[') {  // Linux console F1-F5: ESC [ [ A-E
    if (input.size() < 4) return Partial();
    if (input[3] >= 'A' && input[3] <= 'E') {
      return Complete(4, Key(static_cast<Named>(static_cast<int>(Named::kF1) + input[3] - 'A')));
    }
    return Invalid(3);
  }
  const bool privateMarker = i < input.size() && input[i] >= '<' && input[i] <= '?';
  const std::size_t paramStart = i;
  // Both loops stop at the limit, so that a sequence too long is cut at the
  // same byte however its bytes arrive.
  while (i < input.size() && input[i] >= 0x30 && input[i] <= 0x3F && i < kMaxSequence) ++i;
  const std::size_t paramEnd = i;
  if (i >= kMaxSequence) return Invalid(i);
  // '$' ends rxvt's Shift sequences (ESC [ 2 $) although it is an intermediate byte.
  if (i < input.size() && input[i] == '$' && !privateMarker) {
    return FromFinal(i + 1, input.substr(paramStart, paramEnd - paramStart), '$', linuxConsole);
  }
  while (i < input.size() && input[i] >= 0x20 && input[i] <= 0x2F && i < kMaxSequence) ++i;
  if (i >= kMaxSequence) return Invalid(i);
  if (i == input.size()) return Partial();
  const char final = input[i];
  if (final < 0x40 || final > 0x7E) return Invalid(i);  // not a sequence: keep the byte
  if (privateMarker || i != paramEnd) return Invalid(i + 1);  // replies and unknown forms
  return FromFinal(i + 1, input.substr(paramStart, paramEnd - paramStart), final, linuxConsole);
}

// input starts with ESC O. Some terminals put the modifier before the final
// (ESC O 2 P, ESC O 1;2 P).
Parse ParseSs3(std::string_view input) {
  std::size_t i = 2;
  while (i < input.size() && input[i] >= 0x30 && input[i] <= 0x3F && i < kMaxSequence) ++i;
  if (i >= kMaxSequence) return Invalid(i);
  if (i == input.size()) return Partial();
  const char final = input[i];
  if (final < 0x40 || final > 0x7E) return Invalid(i);
  const Parameters p = ParseParameters(input.substr(2, i - 2));
  const int mods = ModsOf(p.count > 1 ? p[1] : p[0]);
  if (const auto named = LetterKey(final)) return Complete(i + 1, Key(*named, mods));
  if (const auto arrow = RxvtArrow(final)) return Complete(i + 1, Key(*arrow, kCtrl));
  if (final == 'M') return Complete(i + 1, Key(Named::kEnter, mods));
  return Invalid(i + 1);
}

// A single byte that is not ESC, as the terminal's legacy encoding sends it.
Press BytePress(unsigned char b) {
  switch (b) {
    case 8: case 127: return Key(Named::kBackspace);
    case 9: return Key(Named::kTab);
    case 13: return Key(Named::kEnter);
    case 0: return Char(' ', kCtrl);  // Ctrl+Space
    default: break;
  }
  if (b >= 1 && b <= 26) return Char(static_cast<char32_t>('a' + b - 1), kCtrl);
  if (b >= 28 && b <= 31) return Char(static_cast<char32_t>("\\]^_"[b - 28]), kCtrl);
  return Char(b);
}

Parse ParseUtf8(std::string_view input) {
  const auto b0 = static_cast<unsigned char>(input[0]);
  const std::size_t need = b0 >= 0xF8 ? 0 : b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 ? 2 : 0;
  if (need == 0) return Invalid(1);
  for (std::size_t i = 1; i < need; ++i) {
    if (i == input.size()) return Partial();
    if ((static_cast<unsigned char>(input[i]) & 0xC0) != 0x80) return Invalid(i);
  }
  std::size_t pos = 0;
  return Complete(need, Char(DecodeUtf8(input.substr(0, need), pos)));
}

Parse ParseEscape(std::string_view input, bool linuxConsole);

// ESC ESC [ ... is Alt with a key sequence (rxvt, and tmux's Meta prefix);
// ESC ESC alone is Alt+Esc.
Parse ParseAltSequence(std::string_view input, bool linuxConsole) {
  if (input.size() < 3) return Partial();
  if (input[2] != '[' && input[2] != 'O') return Complete(2, Key(Named::kEscape, kAlt));
  const Parse inner = ParseEscape(input.substr(1), linuxConsole);
  if (inner.status == DecodeStatus::kPartial) return inner;
  if (inner.status == DecodeStatus::kInvalid || inner.press.named == Named::kChar) {
    return Complete(1, Key(Named::kEscape));
  }
  Press press = inner.press;
  press.mods |= kAlt;
  return Complete(inner.length + 1, press);
}

// input starts with ESC.
Parse ParseEscape(std::string_view input, bool linuxConsole) {
  if (input.size() < 2) return Partial();
  switch (input[1]) {
    case '[': return ParseCsi(input, linuxConsole);
    case 'O': return ParseSs3(input);
    case kEsc: return ParseAltSequence(input, linuxConsole);
    default: break;
  }
  const auto b = static_cast<unsigned char>(input[1]);
  if (b >= 0x80) return Complete(1, Key(Named::kEscape));
  Press press = BytePress(b);
  if (press.mods != 0) return Complete(1, Key(Named::kEscape));  // ESC then a control character
  press.mods = kAlt;
  if (!PcKey(press)) return Complete(1, Key(Named::kEscape));
  return Complete(2, press);
}

Parse ParseAny(std::string_view input, bool linuxConsole) {
  const auto b = static_cast<unsigned char>(input[0]);
  if (b == 0x1B) return ParseEscape(input, linuxConsole);
  if (b >= 0x80) return ParseUtf8(input);
  return Complete(1, BytePress(b));
}

// An unfinished prefix after the wait: ESC is Esc, ESC [ and ESC O are Alt+[
// and Alt+O, ESC ESC is Alt+Esc; the rest is dropped.
Parse DecideAfterWait(std::string_view input) {
  if (input[0] == kEsc) {
    if (input.size() == 1) return Complete(1, Key(Named::kEscape));
    if (input.size() == 2 && input[1] == kEsc) return Complete(2, Key(Named::kEscape, kAlt));
    if (input.size() == 2) return Complete(2, Char(static_cast<unsigned char>(input[1]), kAlt));
  }
  return Invalid(input.size());
}

// Pasted text: printable characters become pasted keys, the end marker ends it.
KeyDecode DecodePasted(std::string_view input, bool timedOut, KeyStream& stream) {
  constexpr KeyDecode kWait{};
  const KeyDecode drop{DecodeStatus::kInvalid, 1, {}};
  const auto b = static_cast<unsigned char>(input[0]);
  if (b == 0x1B) {
    if (input.starts_with(kPasteEnd)) {
      stream.Pasting = false;
      return {DecodeStatus::kInvalid, kPasteEnd.size(), {}};
    }
    return kPasteEnd.starts_with(input) && !timedOut ? kWait : drop;
  }
  if (b < 0x20 || b == 0x7F) return drop;  // control bytes and line ends
  Parse text = Complete(1, Char(b));
  if (b >= 0x80) {
    text = ParseUtf8(input);
    if (text.status == DecodeStatus::kPartial) return timedOut ? KeyDecode{DecodeStatus::kInvalid, input.size(), {}} : kWait;
    if (text.status == DecodeStatus::kInvalid) return {DecodeStatus::kInvalid, text.length, {}};
  }
  const int cp437 = Cp437FromUnicode(text.press.character);
  if (cp437 <= 0) return {DecodeStatus::kInvalid, text.length, {}};
  return {DecodeStatus::kComplete, text.length, RawKey{static_cast<std::uint8_t>(cp437), 0, false, true, true}};
}

}  // namespace

KeyDecode DecodeKey(std::string_view input, bool timedOut, KeyStream& stream) {
  if (stream.Pasting) return DecodePasted(input, timedOut, stream);
  if (input.starts_with(kPasteStart)) {
    stream.Pasting = true;
    return {DecodeStatus::kInvalid, kPasteStart.size(), {}};
  }
  Parse parse = ParseAny(input, stream.LinuxConsole);
  if (parse.status == DecodeStatus::kPartial && timedOut) parse = DecideAfterWait(input);
  KeyDecode out;
  out.Status = parse.status;
  out.Length = parse.length;
  if (parse.status == DecodeStatus::kComplete) {
    const std::optional<RawKey> key = PcKey(parse.press);
    if (key) {
      out.Key = *key;
    } else {
      out.Status = DecodeStatus::kInvalid;
    }
  }
  return out;
}

}  // namespace tellario
// clang-format on
