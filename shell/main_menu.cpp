#include "shell/main_menu.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/config.h"
#include "base/textutil.h"
#include "extras/tips.h"
#include "platform/cp437.h"
#include "platform/pc_keys.h"
#include "platform/version.h"
#include "shell/commands.h"
#include "shell/shell_state.h"
#include "ui/clock.h"
#include "ui/help.h"
#include "ui/keyboard.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {
namespace {

constexpr std::string_view kSeparator = "___";
constexpr int kMenuRightLimit = 75;  // a pull-down box ends before this column

struct ItemDefinition {
  int command;  // 0 for a separator
  std::string text;
};

struct MenuDefinition {
  std::string title;
  std::vector<ItemDefinition> items;
};

const ItemDefinition kLine = {0, std::string(kSeparator)};

// The program's menus, each item with its command.
const MenuDefinition kMenus[] = {
    {"~Datei",
     {{command::kAbout, std::string("~Tellario v") + kVersion + "...|UEBER"},
      kLine,
      {command::kSystemInfo, "~System-Info...|SYSINFO"},
      kLine,
      {command::kFileFunctions, "Datei ~Funktionen... Strg+F|DATEIFUNK"},
      kLine,
      {command::kLauncher, "Pr~ogramm starten... Strg+G|DOS"},
      kLine,
      {command::kProgramEnd, "~Programmende...     Strg+X|ENDE"}}},
    {"~Rezept",
     {{command::kRecipeList, "~Anzeigen...            Strg+A|REZANZ"},
      {command::kSearch, "~Suchen...              Strg+S|REZSU"},
      kLine,
      {command::kEnterRecipe, "~Eingeben...            Strg+E|EDREZEPTMNU"},
      kLine,
      {command::kSortIndex, "S~ortieren...           Strg+R|REZSORT"},
      kLine,
      {command::kManageDatabases, "~Datenbankverwaltung... Strg+W|DBWECHSELN"}}},
    {"~Markierte",
     {{command::kMarkedRecipes, "~Anzeigen...       Strg+M|REZANZMARK"},
      kLine,
      {command::kUnmarkAll, "~Demarkieren...    Strg+D|DEMARKIEREN"},
      {command::kShoppingList, "~Einkaufsliste...  Strg+K|EKLISTEMNU"},
      {command::kExportMarked, "~Export...         Strg+X|MARKEXPMNU"},
      kLine,
      {command::kDeleteMarked, "~Löschen...        Strg+L|MARKLOE"_cp}}},
    {"~Organisation",
     {{command::kImport, "~Import...                    Strg+P|IMPMNU"},
      {command::kExportAll, "~Export... |EXPMNU"},
      kLine,
      {command::kCreateIndex, "Inde~x erstellen... |INDEXMNU"},
      kLine,
      {command::kDeleteAll, "Alle Rezepte ~löschen... |ALLELOEMNU"_cp},
      kLine,
      {command::kEditShoppingList, "Ein~kaufsliste bearbeiten...|EKLSTED"},
      kLine,
      {command::kCategories, "Kateg~orien bearbeiten...     Strg+O|KATBEARBMNU"},
      {command::kUnits, "M~aß-Einheiten bearbeiten... |MASBEARBMNU"_cp},
      kLine,
      {command::kInventory, "Bestands-In~formation...      Strg+I|BESTAND"}}},
    {"~Sonstiges",
     {{command::kManual, "~Handbuch ansehen...          Strg+H|HANDBUCH"},
      kLine,
      {command::kTips, "~Tip's, Trick's & Info's... |TIPS"},
      kLine,
      {command::kLexicon, "~Lexikon...                   F8|LEXIKON"},
      kLine,
      {command::kSettings, "System-~Einstellungen...|SYSCFGMNU"},
      kLine,
      {command::kBackup, "~Backup durchführen...        Strg+B|BACKIT"_cp},
      {command::kRestore, "~Restauration durchführen... |RESTIT"_cp}}},
};

MainLoopState& Loop() { return TheShellState().Loop; }

// The letter after the "~" (0 when there is none).
std::uint8_t HotkeyOf(std::string_view text) {
  const std::size_t tilde = text.find('~');
  if (tilde == std::string_view::npos || tilde + 1 >= text.size()) return 0;
  return static_cast<std::uint8_t>(text[tilde + 1]);
}

// The label of an item: its text up to the "|", the "~" kept.
std::string_view LabelOf(std::string_view item) { return item.substr(0, item.find('|')); }

std::string_view TopicOf(std::string_view item) {
  const std::size_t bar = item.find('|');
  return bar == std::string_view::npos ? std::string_view() : item.substr(bar + 1);
}

// Writes a text with a "~" hotkey at column/row: the letter in red, the rest
// in textColour, padded with blanks to width characters.
void WriteHotkeyText(int column, int row, std::string_view text, int textColour, int background, std::size_t width) {
  std::string shown;
  std::size_t hotkeyAt = std::string::npos;
  for (const char c : text) {
    if (c == '~' && hotkeyAt == std::string::npos) {
      hotkeyAt = shown.size();
      continue;
    }
    shown.push_back(c);
  }
  shown = PadRight(shown, std::max(width, shown.size()));
  WriteAtColours(column, row, background, textColour, shown);
  if (hotkeyAt < shown.size())
    WriteAtColours(column + static_cast<int>(hotkeyAt), row, background, colour::kRed, shown.substr(hotkeyAt, 1));
}

int ItemCount(const Menu& m) {
  int n = 0;
  while (n < kMenuItemCount && !m.Items[static_cast<std::size_t>(n)].empty()) ++n;
  return n;
}

int MenuCount() {
  int n = 0;
  while (n < kMenuCount && !MenuTable()[static_cast<std::size_t>(n)].Title.empty()) ++n;
  return n;
}

bool IsSeparator(const Menu& m, int item) { return m.Items[static_cast<std::size_t>(item - 1)] == kSeparator; }

struct PullDownBox {
  int x = 0;
  int w = 0;
};

PullDownBox LayoutOf(int menu) {
  PullDownBox box;
  box.x = 2;
  for (int i = 1; i < menu; ++i)
    box.x += static_cast<int>(MenuTable()[static_cast<std::size_t>(i - 1)].Title.size()) + 1;
  const Menu& m = MenuTable()[static_cast<std::size_t>(menu - 1)];
  std::size_t longest = 0;
  for (int i = 1; i <= ItemCount(m); ++i)
    longest = std::max(longest, LabelOf(m.Items[static_cast<std::size_t>(i - 1)]).size());
  box.w = 2 + static_cast<int>(longest);
  if (box.x + box.w > kMenuRightLimit) box.x = kMenuRightLimit - box.w;
  return box;
}

// One row of the box: a blank, the left piece, w fill characters, the right piece, a blank, the shadow.
void DrawBoxRow(const PullDownBox& b, int row, std::string_view left, std::string_view fill, std::string_view right) {
  std::string line = " ";
  line += left;
  for (int i = 0; i < b.w; ++i) line += fill;
  line += right;
  line += " ";
  WriteAtColours(b.x, row, colour::kLightGrey, colour::kBlack, line);
  WriteAtColours(b.x + b.w + 4, row, colour::kBlack, colour::kBlack, "  ");
}

void DrawItem(const Menu& m, const PullDownBox& b, int item, bool selected) {
  const std::string_view label = LabelOf(m.Items[static_cast<std::size_t>(item - 1)]);
  const int row = 2 + item;
  const int background = selected ? colour::kGreen : colour::kLightGrey;
  WriteAtColours(b.x + 2, row, background, colour::kBlack, " ");
  WriteHotkeyText(b.x + 3, row, label, colour::kBlack, background, static_cast<std::size_t>(b.w - 1));
}

void DrawPullDown(const Menu& m, const PullDownBox& b) {
  DrawBoxRow(b, 2, "┌"_cp, "─"_cp, "┐"_cp);
  const int count = ItemCount(m);
  for (int i = 1; i <= count; ++i) {
    if (IsSeparator(m, i)) {
      DrawBoxRow(b, 2 + i, "├"_cp, "─"_cp, "┤"_cp);
      continue;
    }
    DrawBoxRow(b, 2 + i, "│"_cp, " ", "│"_cp);
    DrawItem(m, b, i, false);
  }
  DrawBoxRow(b, 3 + count, "└"_cp, "─"_cp, "┘"_cp);
  WriteAtColours(b.x + 2, 4 + count, colour::kBlack, colour::kBlack,
                 std::string(static_cast<std::size_t>(b.w + 4), ' '));
}

// The next item from item in direction step (+1 or -1), stepping over a separator, wrapping around.
int NextItem(const Menu& m, int item, int step) {
  const int count = ItemCount(m);
  const auto wrap = [count](int i) { return i < 1 ? count : (i > count ? 1 : i); };
  item = wrap(item + step);
  if (IsSeparator(m, item)) item = wrap(item + step);
  return item;
}

// The last item of the menu whose hotkey is the key, or 0.
int ItemForHotkey(const Menu& m, KeyCode k) {
  int found = 0;
  for (int i = 1; i <= ItemCount(m); ++i)
    if (m.ItemHotkeys[static_cast<std::size_t>(i - 1)] == k && k != 0) found = i;
  return found;
}

// The letter of an Alt+letter scan code by the PC key positions; other codes unchanged.
std::uint8_t LetterOfScan(std::uint8_t code) {
  for (char c = 'A'; c <= 'Z'; ++c)
    if (scan::AltLetter(c) == code) return static_cast<std::uint8_t>(c);
  return code;
}

void BlankScreen() {
  MainLoopState& s = Loop();
  SaveScreen(s.BlankedScreen);
  s.Blanked = true;
  SetDrawColours(DrawTextColour(), colour::kBlack);
  ClearTextArea();
}

// Puts the blanked screen back.
void WakeScreen() {
  MainLoopState& s = Loop();
  if (!s.Blanked) return;
  RestoreScreen(s.BlankedScreen, false);
  s.Blanked = false;
}

bool ConfirmProgramEnd() {
  if (Config().NoExitQuestion == "X") return true;
  return AskYesNo(21, 19, "Programmende", "Programm wirklich beenden");
}

// Handles one key of the main screen; true when program end is requested and confirmed.
bool HandleKey() {
  MainLoopState& s = Loop();
  const std::uint8_t k = ReadRawKey();
  const bool extended = ExtendedKey();
  SaveScreen(s.MainScreen);
  bool endRequested = false;
  bool blankRequested = false;
  const int shortcut = TextKeyDown() ? 0 : command::ForShortcut(k, extended, CtrlKeyDown());
  if (shortcut == command::kBlankScreen) {
    s.LastKeyTime = "00:00:00";
    FlushKeyboard();
    blankRequested = true;
  } else if (shortcut == command::kProgramEnd) {
    endRequested = true;
  } else if (shortcut != 0) {
    command::Run(shortcut);
  }
  RestoreScreen(s.MainScreen, true);
  const int chosen = MenuForKey(k);
  if (chosen == command::kProgramEnd) {
    endRequested = true;
  } else if (chosen != kNoCommand) {
    SaveScreen(s.MainScreen);
    command::Run(chosen);
    RestoreScreen(s.MainScreen, true);
  }
  // A long command must not count as idle time; Ctrl+Z keeps its mark.
  if (!blankRequested) s.LastKeyTime = TimeText();
  return endRequested && ConfirmProgramEnd();
}

}  // namespace

std::array<Menu, kMenuCount>& MenuTable() { return TheShellState().Menus; }

std::array<std::string, kInfoLineCount>& InfoLines() { return TheShellState().InfoLines; }

void FillMainScreenTables() {
  MenuTable() = {};
  InfoLines() = {};
  std::size_t n = 0;
  for (const MenuDefinition& d : kMenus) {
    Menu& m = MenuTable()[n++];
    m.Title = d.title;
    m.TitleHotkey = HotkeyOf(d.title);
    for (std::size_t i = 0; i < d.items.size(); ++i) {
      m.Items[i] = d.items[i].text;
      m.Commands[i] = d.items[i].command;
      if (m.Items[i] != kSeparator) m.ItemHotkeys[i] = UpCaseAscii(HotkeyOf(LabelOf(m.Items[i])));
    }
  }
  InfoLines()[0] = std::string("      Tellario - Version ") + kVersion;
  InfoLines()[1] = kSeparator;
}

void DrawDesktop() {
  const std::string pattern(kScreenColumns, static_cast<char>(178));
  for (int row = 1; row <= kScreenRows; ++row) WriteAtColours(1, row, colour::kBlack, colour::kLightGrey, pattern);
  std::size_t longest = 0;
  int lines = 0;
  for (const std::string& l : InfoLines()) {
    if (l.empty()) continue;
    longest = std::max(longest, l.size());
    ++lines;
  }
  const int w = static_cast<int>(longest) + 2;
  const int x = (kScreenColumns - w) / 2;
  const int y = (kScreenRows - lines) / 2;
  SetDrawColours(colour::kWhite, colour::kBrown);
  DrawFrame(x, y, x + w, y + lines + 1, frame::kSingle, false, "", "");
  int j = 0;
  for (const std::string& l : InfoLines()) {
    if (l.empty()) continue;
    ++j;
    const std::string_view text = l == kSeparator ? std::string_view() : std::string_view(l);
    WriteAtColours(x + 1, y + j, colour::kBrown, colour::kWhite, PadRight(text, static_cast<std::size_t>(w - 1)));
  }
}

void DrawMenuBar() {
  WriteAtColours(1, 1, colour::kLightGrey, colour::kLightGrey, std::string(kScreenColumns, ' '));
  int column = 1;
  for (int i = 0; i < MenuCount(); ++i) {
    const Menu& m = MenuTable()[static_cast<std::size_t>(i)];
    WriteHotkeyText(column + 2, 1, m.Title, colour::kBlack, colour::kLightGrey, 0);
    column += 2 + static_cast<int>(m.Title.size()) - 1;
  }
}

void DrawMainScreen() {
  DrawDesktop();
  DrawMenuBar();
  AddHotkey(key::kF1, "F1", "Hilfe");
  AddHotkey(key::AltKey('X'), "Alt+X", "Programmende");
  AddHotkey(key::CtrlKey('A'), "Strg+A", "Rezepte anzeigen");
  AddHotkey(key::CtrlKey('S'), "Strg+S", "Rezepte suchen");
  DrawHotkeyBar();
  if (Config().TipsAtStart == "X") ShowStartupTips();
  Loop() = MainLoopState{};
  Loop().LastKeyTime = TimeText();
}

int RunPullDown(int menu) {
  ScreenCopy under;
  SaveScreen(under);
  const int text = CurrentTextColour();
  const int background = CurrentBackground();
  const int menus = MenuCount();
  int result = kNoCommand;
  for (bool open = true; open;) {
    const Menu& m = MenuTable()[static_cast<std::size_t>(menu - 1)];
    const PullDownBox box = LayoutOf(menu);
    DrawPullDown(m, box);
    int item = 1;
    DrawItem(m, box, item, true);
    for (;;) {
      do DrawClock();
      while (!KeyPressed());
      const KeyCode k = UpCaseKey(ReadKeyCode());
      if (k == key::kLeft || k == key::kRight) {
        RestoreScreen(under, false);
        menu = k == key::kLeft ? (menu == 1 ? menus : menu - 1) : (menu == menus ? 1 : menu + 1);
        break;
      }
      int next = item;
      if (k == key::kDown || k == key::kUp) {
        next = NextItem(m, item, k == key::kDown ? 1 : -1);
      } else if (k == key::kF1) {
        ShowHelp(HelpId::FromText(TopicOf(m.Items[static_cast<std::size_t>(item - 1)])));
      } else if (k == key::kEnter) {
        result = m.Commands[static_cast<std::size_t>(item - 1)];
      } else if (k == key::kEsc) {
        open = false;
        break;
      } else if (const int hit = ItemForHotkey(m, k); hit != 0) {
        next = hit;
        result = m.Commands[static_cast<std::size_t>(hit - 1)];
      }
      if (next != item) {
        DrawItem(m, box, item, false);
        item = next;
        DrawItem(m, box, item, true);
      }
      if (result != kNoCommand) {
        open = false;
        break;
      }
    }
  }
  RestoreScreen(under, false);
  SetColours(text, background, false);
  return result;
}

int MenuForKey(std::uint8_t key) {
  if (!ExtendedKey()) return kNoCommand;
  const std::uint8_t letter = LetterOfScan(key);
  for (int i = 1; i <= MenuCount(); ++i)
    if (MenuTable()[static_cast<std::size_t>(i - 1)].TitleHotkey == letter) return RunPullDown(i);
  return kNoCommand;
}

void CheckScreenSaver() {
  MainLoopState& s = Loop();
  if (s.Blanked) return;
  bool error = false;
  const long seconds = SecondsBetween(s.LastKeyTime, TimeText(), error);
  const int minutes = Config().ScreenSaverMinutes;
  if (minutes > 0 && seconds > minutes * 60L) BlankScreen();
}

void ShowAbout() {
  OpenWindow({.Left = 3,
              .Top = 3,
              .Right = 78,
              .Bottom = 23,
              .TextColour = colour::kLightGrey,
              .TopTitle = " Über... Tellario "_cp,
              .BottomTitle = "<TASTE>"});
  WriteCentred(3, 78, 5, std::string("Tellario - Version ") + kVersion, false, false);
  WaitAnyKey();
}

void MainLoop() {
  DrawMainScreen();
  for (;;) {
    CheckScreenSaver();
    if (!Loop().Blanked) DrawClock();
    if (!KeyPressed()) continue;
    Loop().LastKeyTime = TimeText();
    WakeScreen();
    if (HandleKey()) return;
  }
}

void EndSession() {
  const std::string thanks = "Vielen Dank für die Benutzung von \"Tellario\" v"_cp + kVersion;
  const std::string wish = "Und einen 'köstlichen' Tag noch ;-9"_cp;
  SetColours(colour::kLightGrey, colour::kBlack, true);
  WriteAt(1, 2, thanks);
  WriteAt(1, 4, wish);
  CursorOn();
  TheConsole().EndProgram(0, "\n" + thanks + "\n\n" + wish + "\n", "");
}

}  // namespace tellario
