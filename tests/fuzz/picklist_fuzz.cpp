// The pick list on an arbitrary list file and remembered position, and the
// database dialog on an arbitrary DB-IDX.DAT, driven by a scripted console.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/config.h"
#include "databases/databases_dialog.h"
#include "fuzz_support.h"
#include "ui/picklist.h"
#include "ui/screen.h"
#include "ui/windows.h"

using namespace tellario;

using fuzz::PushKeys;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // A position left by an earlier (perhaps longer) list: top 0-599, row 0-18.
  const int startTop = (data[0] | data[1] << 8) % 600;
  const int startRow = data[2] % kPickListRows;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 3), size - 3);
  static const bool ready = [] {
    std::filesystem::create_directories(fuzz::ScratchDir() + "/DATEN");
    return true;
  }();
  (void)ready;
  InitialisePaths(fuzz::ScratchDir());
  const std::string list = fuzz::ScratchDir() + "/LISTE.$$$";
  fuzz::WriteBytes(list, bytes);

  ScriptedConsole console;
  SetConsole(&console);
  ResetScreenState();
  ClearHotkeyBar();
  PushKeys(console, {"Down", "PgDn", "End", "Up", "PgUp", "Enter"});
  const std::string result =
      ShowPickList(HelpId::FromText("FUZZ"), "Liste", list,
                   {.TextColour = 15, .Background = 1, .ExitKeys = "AB", .StartTop = startTop, .StartRow = startRow});
  PickListNumber(result);
  PickListHiddenValue(PickListEntry(result));
  if (PickListTop() < 0 || PickListRow() < 0 || PickListRow() >= kPickListRows) std::abort();

  fuzz::WriteBytes(Paths().DataDir + "DB-IDX.DAT", bytes);
  PushKeys(console, {"Down", "End", "Esc", "Esc", "Esc", "Esc"});
  try {
    ManageDatabases();
  } catch (const ScriptExhausted&) {
    // the dialog asked for more than the script holds; no fault
  }
  SetConsole(nullptr);
  return 0;
}
