// The text viewer and the help window on arbitrary files, driven by a
// scripted console: every line is drawn, scrolled and left with Esc.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/config.h"
#include "fuzz_support.h"
#include "ui/help.h"
#include "ui/screen.h"
#include "ui/text_viewer.h"
#include "ui/windows.h"

using namespace tellario;

using fuzz::PushKeys;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view parts[2];
  fuzz::SplitParts(std::string_view(reinterpret_cast<const char*>(data), size), parts);  // topic id, file
  const std::string file = fuzz::ScratchDir() + "/VIEW.TXT";
  fuzz::WriteBytes(file, parts[1]);
  Paths().HelpFileName = file;
  ScriptedConsole console;
  SetConsole(&console);
  ResetScreenState();
  ClearHotkeyBar();
  PushKeys(console, {"PgDn", "Down", "End", "Up", "PgUp", "Home", "Esc"});
  ShowTextFile(file, "Fuzz", HelpId::FromText("FUZZ"));
  PushKeys(console, {"PgDn", "Down", "End", "Up", "PgUp", "Home", "Esc", "Esc", "Esc"});
  ShowHelp(HelpId::FromText(parts[0]));
  SetConsole(nullptr);
  return 0;
}
