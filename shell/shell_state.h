// The shell's run state: the main screen's menus and information lines,
// and what the main loop keeps between passes.
#pragma once
#include <array>
#include <string>

#include "base/run_state.h"
#include "shell/menu_table.h"
#include "ui/screen.h"

namespace tellario {

struct MainLoopState {
  std::string lastKeyTime = "00:00:00";
  bool blanked = false;
  ScreenCopy blankedScreen{};
  ScreenCopy mainScreen{};
};

struct ShellState {
  std::array<Menu, kMenuCount> Menus;
  std::array<std::string, kInfoLineCount> InfoLines;
  MainLoopState Loop;
};

inline ShellState& TheShellState() { return RunState<ShellState>(); }

}  // namespace tellario
