#include "extras/tips.h"

#include "base/config.h"
#include "base/textutil.h"
#include "base/topic_file.h"
#include "base/work_files.h"
#include "catalogs/table_dialog.h"
#include "extras/extras_state.h"
#include "platform/cp437.h"
#include "ui/clock.h"
#include "ui/help.h"
#include "ui/keyboard.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {

namespace {

constexpr std::size_t kTipLines = 25;
constexpr int kTipRows = 7;            // rows 10-16 inside the window
constexpr std::size_t kTipWidth = 55;  // columns 13-67
constexpr std::string_view kMenuFile = work_file::kTipMenu;
constexpr auto kMenuItems =
    " Programmbedienung ? \r\n"
    " Was soll ich heute nur kochen ? \r\n"
    " Alles über Pasteten\r\n"
    " Daten von einer Datenbank in die andere kopieren/verschieben\r\n"_cp;
constexpr HelpId kMenuTopics[] = {"PROGBED", "WASKOCHEN", "PASTETE", "DBMOVE"};

// The lines of the session's tip, going back to tip 1 when it is missing.
std::vector<std::string> CurrentTip() {
  int& number = TheExtrasState().TipNumber;
  std::vector<std::string> lines = ReadTip(number);
  if (lines.empty() && number > 1) {
    number = 1;
    lines = ReadTip(number);
  }
  return lines;
}

void DrawTipHotkeys(bool offerSwitchOff) {
  SetHotkey(1, key::kEsc, "ESC", "Abbruch");
  SetHotkey(2, key::kEnter, "ENTER", "Nächster Tip"_cp);
  if (offerSwitchOff) SetHotkey(3, key::kF5, "F5", "Beim nächsten Start keine Tip's anzeigen"_cp);
  DrawHotkeyBar();
}

void DrawTip(const std::vector<std::string>& lines) {
  OpenWindow({.Number = 2, .Left = 12, .Top = 9, .Right = 68, .Bottom = 17, .TopTitle = " Wußten Sie schon... "_cp});
  for (int i = 0; i < kTipRows && i < static_cast<int>(lines.size()); ++i)
    WriteAt(13, 10 + i, CutTo(lines[static_cast<std::size_t>(i)], kTipWidth));
}

}  // namespace

std::vector<std::string> ReadTip(int number) {
  std::vector<std::string> topic;
  if (ReadTopic(Paths().HelpFileName, "TIP" + ZeroPad(number, 3), kTipLines, topic) != TopicStatus::kFound) return {};
  std::vector<std::string> lines;
  for (const std::string& line : topic) lines.push_back(" " + line);
  return lines;
}

void ShowTipsMenu() {
  for (;;) {
    SetHotkey(1, key::kEsc, "ESC", "Abbruch");
    SetHotkey(2, key::kEnter, "ENTER", "Info/Tip/Trick anzeigen");
    DrawHotkeyBar();
    const int item =
        ChooseMenuItem("NNNNNNN", "Tip's, Trick's & Info's", kMenuFile, kMenuItems, TheExtrasState().TipsMenu);
    if (item < 1 || item > 4) return;
    ShowHelp(kMenuTopics[item - 1]);
  }
}

void ShowStartupTips() {
  std::vector<std::string> lines = CurrentTip();
  if (lines.empty()) return;
  const ScreenGuard mainScreen;
  bool offerSwitchOff = true;
  DrawTipHotkeys(offerSwitchOff);
  DrawTip(lines);
  for (;;) {
    DrawClock();
    if (!KeyPressed()) continue;
    const KeyCode k = ReadKeyCode();
    if (k == key::kEsc) return;
    if (k == key::kEnter) {
      ++TheExtrasState().TipNumber;
      lines = CurrentTip();
      if (lines.empty()) return;
      DrawTip(lines);
    } else if (k == key::kF5 && offerSwitchOff) {
      Config().TipsAtStart = " ";
      SaveConfig();
      offerSwitchOff = false;
      DrawTipHotkeys(offerSwitchOff);
    }
  }
}

}  // namespace tellario
