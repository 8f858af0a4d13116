// The toolkit's run state: the display memory, the hotkey line, the last
// key, where the last pick list was left, the file dialog's answers and the
// printer's. One of the states ResetSession resets.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/run_state.h"
#include "platform/console.h"
#include "ui/picklist.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {

// A screen pushed by PushScreen, with its cursor.
struct PushedScreen {
  ScreenCopy cells;
  int column;
  int row;
};

// The display memory and what is drawn with.
struct ScreenState {
  ScreenCopy cells{};
  int drawText = colour::kWhite, drawBackground = colour::kBlack;
  int pairText = colour::kWhite, pairBackground = colour::kBlack;
  int savedText = colour::kWhite, savedBackground = colour::kBlack;
  TextArea area;
  int column = 1, row = 1;
  bool cursorVisible = true;
  std::vector<std::unique_ptr<PushedScreen>> stack;
};

struct HotkeyEntry {
  KeyCode code = 0;
  std::string name;
  std::string label;
};

struct UiState {
  ScreenState Screen;
  std::array<HotkeyEntry, kHotkeyEntries> Hotkeys;
  RawKey LastKey;
  bool LastKeyExtended = false;
  int WakeWithin = -1;                         // milliseconds asked for by the main loop; -1: none
  PickListPosition PickListLeft;               // where the last pick list was left
  std::vector<std::string> FileDialogAnswers;  // the newest last
  std::optional<std::string> SpoolerDestination;
  bool PrinterFileNamed = false;  // the first printout into AUSGABE/LPTn.PRN said where it went
};

inline UiState& TheUiState() { return RunState<UiState>(); }

}  // namespace tellario
