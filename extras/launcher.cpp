#include "extras/launcher.h"

#include <vector>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "base/work_files.h"
#include "platform/cp437.h"
#include "platform/host_names.h"
#include "platform/process.h"
#include "platform/text_encoding.h"
#include "platform/version.h"
#include "ui/picklist.h"
#include "ui/windows.h"

namespace tellario {
namespace {

constexpr std::string_view kListFile = work_file::kList;
constexpr std::string_view kFileManager = "mc";

std::string MenuPath() { return Paths().ProgramDir + "/" + std::string(kLauncherMenuFile); }

// The text before the first ";" (all of it without one) and the rest after it.
std::string_view Before(std::string_view text) { return text.substr(0, text.find(';')); }
std::string_view After(std::string_view text) {
  const auto at = text.find(';');
  return at == std::string_view::npos ? std::string_view{} : text.substr(at + 1);
}

std::vector<std::string> MenuLines() {
  std::string bytes;
  if (!ReadWholeFile(ResolvePath(MenuPath()), bytes)) return {};
  // Also a menu that was edited as UTF-8 or Latin-1 text.
  return SplitTextLines(DecodeOutsideText(bytes).Text);
}

}  // namespace

LauncherEntry ParseLauncherLine(std::string_view line) {
  LauncherEntry entry;
  entry.Title = std::string(Before(line));
  std::string rest = Trim(After(line));
  std::string* fields[] = {&entry.Directory, &entry.Program, &entry.Parameters, nullptr};
  for (std::string* field : fields) {
    const bool hasSeparator = rest.find(';') != std::string::npos;
    const std::string piece = hasSeparator ? Trim(Before(rest)) : std::string{};
    if (field != nullptr) *field = piece;
    if (hasSeparator) rest = Trim(After(rest));
  }
  entry.Wait = rest;
  return entry;
}

std::string DefaultLauncherMenu(bool withFileManager) {
  std::string menu = "DOS aufrufen;;;;N\r\n";
  if (withFileManager) menu += "Midnight Commander;;" + std::string(kFileManager) + ";;N\r\n";
  menu += "Plattenplatz anzeigen;;df;-h;J\r\n";
  menu += "Memory-Info anzeigen;;free;-h;J\r\n";
  return menu;
}

void EnsureLauncherMenu() {
  if (FileExists(ResolvePath(MenuPath()))) return;
  ShowMessage({.Column = 2,
               .Row = 20,
               .Title = std::string(" Neustart-Info ") + kVersion,
               .Text = "Schnellstart-Menü nicht gefunden. Default-Menü wird angelegt <TASTE>."_cp,
               .Wait = NoticeWait::kAnyKey});
  if (ReplaceFile(MenuPath(), DefaultLauncherMenu(ToolOnPath(kFileManager)))) return;
  ShowMessage({.Column = 2,
               .Row = 20,
               .Title = " Fehler bei TELLARIO.MNU !",
               .Text = "Installieren Sie Tellario Neu <TASTE>.",
               .Wait = NoticeWait::kAnyKey});
  TheConsole().EndProgram(0, "", "");
}

void ShowLauncher() {
  if (!FileExists(ResolvePath(MenuPath()))) {
    const std::string m = "Datei \"" + std::string(kLauncherMenuFile) + "\" nicht gefunden ! <ESC>";
    ShowMessage({.Column = 37 - static_cast<int>(m.size()) / 2,
                 .Row = 20,
                 .Title = "Fehler",
                 .Text = m,
                 .Wait = NoticeWait::kEsc});
    return;
  }
  ClearHotkeyBar();
  AddHotkey(key::kEsc, "ESC", "Abbruch");
  AddHotkey(0, "", "Wählen Sie das zu startende Programm..."_cp);
  DrawHotkeyBar();
  const std::vector<std::string> lines = MenuLines();
  std::string list;
  for (const std::string& line : lines) list += " " + std::string(Before(line)) + "\r\n";
  if (!WriteListFile(kListFile, list)) return;
  const std::string answer = ShowPickList("NNNNNNN", "Programm starten", kListFile);
  DeleteFile(kListFile);
  const int n = PickListNumber(answer);
  if (n < 1 || n > static_cast<int>(lines.size())) return;
  const LauncherEntry entry = ParseLauncherLine(lines[static_cast<std::size_t>(n - 1)]);
  if (!entry.Directory.empty() && !ChangeDirectory(ScreenNameToHost(HostPath(entry.Directory)))) return;
  const bool waits = entry.Wait == "J";
  RunProgram(entry.Program + " " + entry.Parameters, true, true, !waits);
  if (waits) {
    ShowMessage({.Column = 64,
                 .Row = 22,
                 .Title = "Hinweis",
                 .Text = "<TASTE>",
                 .Wait = NoticeWait::kAnyKey,
                 .OverOutput = true});
  }
  (void)ChangeDirectory(Paths().ProgramDir);  // where the run started: there is no better place to go back to
}

}  // namespace tellario
