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
  std::string LastKeyTime = "00:00:00";
  bool Blanked = false;
  ScreenCopy BlankedScreen{};
  ScreenCopy MainScreen{};
};

struct ShellState {
  std::array<Menu, kMenuCount> Menus;
  std::array<std::string, kInfoLineCount> InfoLines;
  MainLoopState Loop;
};

inline ShellState& TheShellState() { return RunState<ShellState>(); }

}  // namespace tellario
