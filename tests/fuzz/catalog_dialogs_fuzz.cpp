// The category picker, the unit overview and the edit dialogs on arbitrary
// REZEPTE.KAT and TL.MAS bytes, driven by a scripted console.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/config.h"
#include "catalogs/category_menu.h"
#include "catalogs/unit_menu.h"
#include "fuzz_support.h"
#include "ui/screen.h"
#include "ui/windows.h"

using namespace tellario;

using fuzz::PushKeys;

namespace {
// Runs one dialog; a script too short for it is no fault.
template <typename Dialog>
void Run(Dialog dialog) {
  try {
    dialog();
  } catch (const ScriptExhausted&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    std::filesystem::create_directories(fuzz::ScratchDir() + "/DATEN");
    std::filesystem::create_directories(fuzz::ScratchDir() + "/AUSGABE");
    return true;
  }();
  (void)ready;
  std::string_view parts[2];
  fuzz::SplitParts(std::string_view(reinterpret_cast<const char*>(data), size), parts);
  InitialisePaths(fuzz::ScratchDir());
  Config() = ProgramConfig{};
  SetActiveUnitTable();
  fuzz::WriteBytes(Paths().CategoryFile, parts[0]);
  fuzz::WriteBytes(Paths().ActiveUnitTable, parts[1]);

  ScriptedConsole console;
  SetConsole(&console);
  ResetScreenState();
  ClearHotkeyBar();
  PushKeys(console, {"Down", "End", "PgUp", "Enter"});
  Run([] { PickCategory(false); });
  PushKeys(console, {"PgDn", "End", "Esc", "Esc"});
  Run([] { PrintUnitOverview(true); });
  // Change the chosen entry: the name stays as it is, Enter takes it.
  PushKeys(console, {"End", "Enter", "Enter", "Enter", "Enter", "Esc", "Esc"});
  Run([] { EditCategory(false); });
  PushKeys(console, {"End", "Enter", "Enter", "Enter", "Enter", "Esc", "Esc"});
  Run([] { EditUnit(false); });
  SetConsole(nullptr);
  return 0;
}
