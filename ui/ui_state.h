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
  ScreenCopy Cells;
  int Column;
  int Row;
};

// The display memory and what is drawn with.
struct ScreenState {
  ScreenCopy Cells{};
  int DrawText = colour::kWhite, DrawBackground = colour::kBlack;
  int PairText = colour::kWhite, PairBackground = colour::kBlack;
  int SavedText = colour::kWhite, SavedBackground = colour::kBlack;
  TextArea Area;
  int Column = 1, Row = 1;
  bool CursorVisible = true;
  std::optional<ScreenRegion> ShownOnly;  // set: only these cells are shown, over a child's output
  std::vector<std::unique_ptr<PushedScreen>> Stack;
};

struct HotkeyEntry {
  KeyCode Code = 0;
  std::string Name;
  std::string Label;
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
