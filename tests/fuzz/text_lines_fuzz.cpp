// The text viewer's line index and the line reader on an arbitrary file.
#include <cstdint>
#include <string>

#include "base/text_lines.h"
#include "fuzz_support.h"
#include "ui/text_viewer.h"

using namespace tellario;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t limit = data[0] % 90;
  const std::size_t capacity = 1 + data[1] % 64;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::string file = fuzz::ScratchDir() + "/VIEW.TXT";
  fuzz::WriteBytes(file, bytes);

  const LineIndex index = BuildLineIndex(file, capacity);
  if (index.Starts.size() > capacity) std::abort();
  for (std::size_t i = 0; i < index.Starts.size(); ++i) {
    if (index.Starts[i] > bytes.size()) std::abort();
    if (i > 0 && index.Starts[i] <= index.Starts[i - 1]) std::abort();
  }

  // Every indexed line reads back from its start as the sequential read gave it.
  TextLineReader reader(file);
  if (!reader.IsOpen()) std::abort();
  std::string line, again;
  std::size_t n = 0;
  while (reader.ReadLine(line, limit)) {
    if (line.size() > limit) std::abort();
    if (n < index.Starts.size()) {
      const std::uint64_t next = reader.Offset();
      TextLineReader other(file);
      other.Seek(index.Starts[n]);
      if (!other.ReadLine(again, limit) || again != line) std::abort();
      reader.Seek(next);
    }
    ++n;
  }
  reader.Seek(bytes.size() + 10);
  if (reader.ReadLine(line, limit) || reader.SkipLine()) std::abort();
  return 0;
}
