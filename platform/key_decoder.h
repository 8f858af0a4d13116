// Turns the bytes a terminal sends into the keys the PC BIOS delivered.
#pragma once
#include <cstddef>
#include <string_view>

#include "platform/console.h"

namespace tellario {

// How long a lone Esc (or another unfinished sequence) waits for more bytes
// before it counts as typed on its own.
inline constexpr int kEscapeWaitMilliseconds = 25;

// What the bytes at the start of the input make: a key, not yet one, or none.
enum class DecodeStatus { kComplete, kPartial, kInvalid };

struct KeyDecode {
  DecodeStatus Status = DecodeStatus::kPartial;
  // kComplete: bytes that made `Key`. kInvalid: bytes that give no key and are
  // dropped. kPartial: 0 (the bytes so far may begin a key; wait for more).
  std::size_t Length = 0;
  RawKey Key;
};

// Bracketed paste: the terminal sends pasted text between these markers.
inline constexpr std::string_view kPasteStart = "\x1b[200~", kPasteEnd = "\x1b[201~";

// What the decoder knows of the terminal and of the input before.
struct KeyStream {
  bool LinuxConsole = false;  // TERM=linux: CSI 25~..34~ are Shift+F1..F8 (elsewhere rxvt's Shift+F3..F10)
  bool Pasting = false;       // between the paste markers; DecodeKey keeps it
};

// Decodes the first key at the start of input (which must not be empty).
// timedOut: no further byte came within kEscapeWaitMilliseconds, so an
// unfinished prefix is decided now (a lone ESC is Esc, ESC [ is Alt+[).
// Pasted text gives pasted character keys; its control bytes and line ends,
// and the markers themselves, give none.
KeyDecode DecodeKey(std::string_view input, bool timedOut, KeyStream& stream);

}  // namespace tellario
