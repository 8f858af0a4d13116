// The main screen's menu table: what the menu bar and its pull-downs show.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tellario {

inline constexpr int kMenuCount = 15;
inline constexpr int kMenuItemCount = 20;
inline constexpr int kInfoLineCount = 20;

struct Menu {
  std::string Title;                                       // one "~" before the hotkey letter; empty ends the table
  std::uint8_t TitleHotkey = 0;                            // the letter after the "~", as written
  std::array<std::string, kMenuItemCount> Items;           // "label|TOPIC" or "___"; empty ends the menu
  std::array<std::uint8_t, kMenuItemCount> ItemHotkeys{};  // upper-cased; 0 for separators
  std::array<int, kMenuItemCount> Commands{};              // what each item runs; 0 for separators
};

}  // namespace tellario
