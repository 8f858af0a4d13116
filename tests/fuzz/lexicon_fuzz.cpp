// TELLARIO.LEX and TELLARIO.LIX from arbitrary bytes: every entry read and
// broken into lines, then the lexicon dialog's search and index on the
// scripted console.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/config.h"
#include "base/fileutil.h"
#include "extras/lexicon.h"
#include "fuzz_support.h"
#include "ui/screen.h"
#include "ui/windows.h"

using namespace tellario;

using fuzz::PushKeys;

namespace {
void Run(void (*dialog)()) {
  try {
    dialog();
  } catch (const ScriptExhausted&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view parts[3];  // lexicon, index (none when empty), search text
  fuzz::SplitParts(std::string_view(reinterpret_cast<const char*>(data), size), parts);
  InitialisePaths(fuzz::ScratchDir());
  Config() = ProgramConfig{};
  fuzz::WriteBytes(std::string(kLexiconFile), parts[0]);
  DeleteFile(kLexiconIndexFile);
  if (!parts[1].empty()) fuzz::WriteBytes(std::string(kLexiconIndexFile), parts[1]);

  const LexiconReader reader(kLexiconFile);
  for (long n = 0; n <= reader.Count() + 1; ++n) {
    const LexiconEntry entry = reader.Entry(n);
    if (entry.Keyword.size() > kLexiconKeywordWidth || entry.Explanation.size() > kLexiconExplanationWidth)
      std::abort();
    for (const std::size_t limit : {68u, 70u})
      for (const std::string& line : BreakExplanation(entry.Explanation, limit))
        if (line.size() > limit) std::abort();
    if (reader.Candidate(n).size() > kLexiconKeywordWidth) std::abort();
  }

  ScriptedConsole console;
  SetConsole(&console);
  ResetScreenState();
  ClearHotkeyBar();
  // The search with the given text, on through every match; then the index.
  PushKeys(console, {"Enter", "Ctrl+Y"});
  for (const char c : parts[2].substr(0, 20)) console.PushKey(KeyByName(std::string(1, c == 0 ? ' ' : c)));
  PushKeys(console, {"Enter"});
  for (int i = 0; i < 8; ++i) PushKeys(console, {"Enter"});
  PushKeys(console, {"Esc", "Esc", "Down", "Enter", "Enter", "Esc", "End", "Enter", "Esc", "Esc", "Esc"});
  Run(ShowLexicon);
  SetConsole(nullptr);
  return 0;
}
