#include "ui/help.h"

#include <string>
#include <vector>

#include "base/config.h"
#include "base/topic_file.h"
#include "base/work_files.h"
#include "ui/keyboard.h"
#include "ui/page_scroll.h"
#include "ui/printer.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {
namespace {

constexpr int kHelpRows = 22;
constexpr int kHelpText = colour::kYellow;
constexpr int kHelpBackground = colour::kBlue;
constexpr int kHelpRight = 79;  // the text area stops before the frame
constexpr std::string_view kPrintFile = work_file::kHelpPrint;

// Writes a held line from column 2 of the row, each colour code switching the colour; clears the rest.
void DrawHelpLine(int row, std::string_view line, int& colourNow) {
  int column = 2;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const int code = ColourCodeAt(line, i);
    if (code >= 0) {
      colourNow = code;
      i += 2;
    } else if (column <= kHelpRight) {
      PutCell(column++, row, static_cast<std::uint8_t>(line[i]), MakeAttribute(colourNow, kHelpBackground));
    }
  }
  while (column <= kHelpRight) PutCell(column++, row, ' ', MakeAttribute(colourNow, kHelpBackground));
}

// The colour at the first line of the page is the one in effect at that point of the topic.
void DrawHelpPage(const std::vector<std::string>& lines, std::size_t top) {
  SetTextArea(1, 1, kHelpRight, kScreenRows);
  int colourNow = kHelpText;
  for (std::size_t i = 0; i < top && i < lines.size(); ++i) colourNow = ColourAfter(lines[i], colourNow);
  for (int r = 1; r <= kHelpRows; ++r) {
    const std::size_t n = top + static_cast<std::size_t>(r) - 1;
    DrawHelpLine(r + 1, n < lines.size() ? std::string_view(lines[n]) : std::string_view(), colourNow);
  }
}

// The printout holds the text as shown: colour codes are markup, not text.
void PrintTopic(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += StripColourCodes(line) + "\r\n";
  PrintText(kPrintFile, text, "Akktuellen Hilfepunkt", kHelpPageFeed);
}

void ShowTopicWindow(std::vector<std::string>& lines) {
  for (auto& line : lines) line.insert(line.begin(), ' ');
  AddHotkey(key::kEsc, "ESC", "Abbruch");
  AddHotkey(key::kUp, "\x18", "Rauf");
  AddHotkey(key::kDown, "\x19", "Runter");
  AddHotkey(key::kPgUp, "Bild\x18", "SeiteRauf");
  AddHotkey(key::kPgDn, "Bild\x19", "SeiteRunter");
  AddHotkey(key::kF9, "F9", "Druck");
  DrawHotkeyBar();
  OpenWindow({.Left = 1,
              .Top = 1,
              .Right = 80,
              .Bottom = 24,
              .TextColour = kHelpText,
              .Background = kHelpBackground,
              .TopTitle = ">>> Hilfe <<<"});
  CursorOff();
  std::size_t top = 0;
  DrawHelpPage(lines, top);
  for (;;) {
    if (!KeyPressed()) continue;
    const KeyCode k = ReadKeyCode();
    if (k == key::kEsc) return;
    if (k == key::kF9) {
      PrintTopic(lines);
      continue;
    }
    const auto moved = static_cast<std::size_t>(
        ScrolledTop(k, static_cast<long long>(top), static_cast<long long>(lines.size()), kHelpRows));
    if (moved == top) continue;
    top = moved;
    DrawHelpPage(lines, top);
  }
}

}  // namespace

void ShowHelp(HelpId topic) {
  ScreenGuard caller({.TextArea = true, .Cursor = true});
  PushColours(kHelpText, kHelpBackground, false);
  std::vector<std::string> lines;
  switch (ReadTopic(Paths().HelpFileName, topic.Text(), kHelpTopicLines, lines)) {
    case TopicStatus::kNoFile:
      Beep(1);
      ShowMessage({.Column = 23,
                   .Row = 20,
                   .Title = "ERROR",
                   .Text = "Hilfe-Datei nicht gefunden !",
                   .Wait = NoticeWait::kNone});
      Delay(2000);
      break;
    case TopicStatus::kNotFound: ShowError("Zu diesem Punkt, gibt es keine Hilfe"); break;
    case TopicStatus::kFound: ShowTopicWindow(lines); break;
  }
  PopColours(false);
}

}  // namespace tellario
