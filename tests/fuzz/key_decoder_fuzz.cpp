// DecodeKey on arbitrary terminal bytes, whole and cut at every split point.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/key_decoder.h"

using namespace tellario;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Decodes what arrived so far; an unfinished prefix waits for more unless timedOut.
KeyDecode DecodeChecked(std::string_view input, bool timedOut, KeyStream& stream) {
  const KeyDecode d = DecodeKey(input, timedOut, stream);
  if (d.Status == DecodeStatus::kPartial) {
    Check(d.Length == 0);
    Check(!timedOut);  // after the wait every prefix is decided
  } else {
    Check(d.Length > 0 && d.Length <= input.size());
  }
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string_view rest = bytes;
  KeyStream stream;
  stream.LinuxConsole = size > 0 && data[0] == 'L';
  while (!rest.empty()) {
    const KeyStream before = stream;
    KeyDecode whole = DecodeChecked(rest, false, stream);
    if (whole.Status == DecodeStatus::kPartial) whole = DecodeChecked(rest, true, stream);
    // A prefix that already decides a key decides the same one when more bytes
    // are there; one that waits must not decide a different, longer key.
    for (std::size_t cut = 1; cut < rest.size() && cut <= 40; ++cut) {
      KeyStream partStream = before;
      const KeyDecode part = DecodeChecked(rest.substr(0, cut), false, partStream);
      if (part.Status == DecodeStatus::kPartial) continue;
      Check(part.Status == whole.Status && part.Length == whole.Length && partStream.Pasting == stream.Pasting);
      if (part.Status == DecodeStatus::kComplete) Check(part.Key == whole.Key);
      break;
    }
    rest.remove_prefix(whole.Length);
  }
  return 0;
}
