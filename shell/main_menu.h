// The main screen: desktop, info box, menu bar with clock, pull-down menus,
// screen blanking and the main loop that starts every command.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "shell/menu_table.h"

namespace tellario {

// What RunPullDown and MenuForKey return when nothing was chosen.
inline constexpr int kNoCommand = -999;

std::array<Menu, kMenuCount>& MenuTable();
// Up to 20 lines of the info box; "" is not shown, "___" is a blank line.
std::array<std::string, kInfoLineCount>& InfoLines();

// Empties the menu table and the info lines, then fills them with the program's menus.
void FillMainScreenTables();

void DrawDesktop();
void DrawMenuBar();
// Draws desktop, menu bar and the main HotkeyBar.
void DrawMainScreen();
// Runs menu m (1-based); the chosen item's command id, or kNoCommand after Esc.
int RunPullDown(int menu);
// The pull-down choice for a key from ReadRawKey (an Alt+letter), or kNoCommand.
int MenuForKey(std::uint8_t key);
// Blanks the screen when the idle time on the main screen has passed.
void CheckScreenSaver();
// The about window; any key closes it.
void ShowAbout();
// Runs the main screen until program end is requested and confirmed.
void MainLoop();
// Clears the screen, says farewell and ends the program with exit code 0.
void EndSession();

}  // namespace tellario
