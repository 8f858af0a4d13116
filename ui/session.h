// The toolkit's run state (and, until they move to their folders, some of
// the features'), one of the states ResetSession resets.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "ui/menu_table.h"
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

// What the main loop keeps between passes.
struct MainLoopState {
  std::string lastKeyTime = "00:00:00";
  bool blanked = false;
  ScreenCopy blankedScreen{};
  ScreenCopy mainScreen{};
};

struct Session {
  // The toolkit.
  ScreenState Screen;
  std::array<HotkeyEntry, kHotkeyEntries> Hotkeys;
  RawKey LastKey;
  bool LastKeyExtended = false;
  PickListPosition PickListLeft;               // where the last pick list was left
  std::vector<std::string> FileDialogAnswers;  // the newest last
  std::optional<std::string> SpoolerDestination;
  bool PrinterFileNamed = false;  // the first printout into AUSGABE/LPTn.PRN said where it went
  // The main screen.
  std::array<Menu, kMenuCount> Menus;
  std::array<std::string, kInfoLineCount> InfoLines;
  MainLoopState Loop;
  // The features: what the recipe page tells its list, where the catalog
  // menus and lists were left.
  std::string RecipeSignal, RecipeResult;
  PickListPosition UnitMenu, UnitEdit, CategoryMenu, CategoryEdit;
  // The lexicon's and the tips' menus and lists, and the tip shown at start.
  PickListPosition LexiconMenu, LexiconIndex, TipsMenu;
  int TipNumber = 1;
};

Session& TheSession();
// Forgets everything of the run (every folder's state, see base/run_state.h)
// and clears the screen (white on black, the whole screen as text area,
// cursor shown).
void ResetSession();

}  // namespace tellario
