#include "extras/backup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <system_error>

#include "base/config.h"
#include "base/file_change.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "base/work_files.h"
#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/host_names.h"
#include "platform/process.h"
#include "platform/writer_lock.h"
#include "ui/clock.h"
#include "ui/help.h"
#include "ui/keyboard.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {
namespace {

namespace fs = std::filesystem;

constexpr const char* kArchiver = "arj";
// Work names in the data directory: the archive being made, the files being restored.
constexpr std::string_view kWorkArchive = work_file::kBackupArchive;
constexpr std::string_view kRestoreDirectory = work_file::kRestoreDirectory;

std::string InData(const std::string& dataDir, std::string_view name) {
  std::string path = dataDir;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + std::string(name);
}

// Name and size of every file in the archive, from ARJ's verbose listing:
// a line "NNN) NAME", then one whose third field is the original size.
std::map<std::string, std::uintmax_t> ArchiveContents(const std::string& archive) {
  std::string listing;
  std::map<std::string, std::uintmax_t> contents;
  if (RunTool({kArchiver, "v", archive}, {}, &listing) != 0) return contents;
  std::istringstream lines(listing);
  std::string line, name;
  while (std::getline(lines, line)) {
    const auto close = line.find(") ");
    if (close != std::string::npos && close > 0 &&
        std::all_of(line.begin(), line.begin() + static_cast<long>(close), ::isdigit)) {
      name = line.substr(close + 2);
      continue;
    }
    if (name.empty()) continue;
    std::istringstream fields(line);
    std::string version, system, size;
    if (fields >> version >> system >> size && std::all_of(size.begin(), size.end(), ::isdigit))
      contents[name] = std::stoull(size);
    name.clear();
  }
  return contents;
}

bool HoldsFiles(const std::string& archive, const std::string& dataDir, const std::vector<std::string>& files) {
  const auto contents = ArchiveContents(archive);
  for (const std::string& file : files) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(InData(dataDir, file), ec);
    const auto found = contents.find(file);
    if (ec || found == contents.end() || found->second != size) return false;
  }
  return true;
}

// The wait for F10 (true), Esc (false) or F1 (help), the clock going on.
bool ConfirmWithF10(HelpId helpTopic) {
  FullScreenArea();
  for (;;) {
    do DrawClock();  // the clock asks KeyPressed to return for its next second
    while (!KeyPressed());
    const KeyCode k = ReadKeyCode();
    if (k == key::kF1) ShowHelp(helpTopic);
    if (k == key::kEsc) return false;
    if (k == key::kF10) return true;
  }
}

// The framed window of both dialogs with its lines ("\n" ends a line).
void OpenArchiveWindow(std::string_view actionLabel, std::string_view text) {
  ClearHotkeyBar();
  AddHotkey(key::kF1, "F1", "Hilfe");
  AddHotkey(key::kEsc, "ESC", "Abbruch");
  AddHotkey(key::kF10, "F10", actionLabel);
  DrawHotkeyBar();
  OpenWindow({.Left = 2, .Top = 4, .Right = 79, .Bottom = 22, .TopTitle = " Backup "});
  SetTextArea(3, 5, 78, 21);
  GotoXY(3, 5);
  std::string lines;
  for (const char c : text) lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
  WriteText(lines);
}

bool DatabaseFilesPresent() {
  const ProgramPaths& p = Paths();
  return FileExists(ResolvePath(p.IndexFile)) && FileExists(ResolvePath(p.RecipeTextFile)) &&
         FileExists(ResolvePath(p.IngredientFile));
}

// The texts of one archiver run: the notice while it works (row 4) and the outcome.
struct ArchiverTexts {
  int workingColumn;
  std::string_view title, working;
  int doneColumn;
  std::string_view done, failed;
};

// Shows the working notice while the work runs, then its outcome.
void RunArchiver(const ArchiverTexts& texts, const std::function<ArchiveOutcome()>& work) {
  ScreenGuard notice({.FullScreenArea = true});
  ShowMessage({.Column = texts.workingColumn, .Row = 4, .Title = texts.title, .Text = texts.working,
               .Wait = NoticeWait::kNone});
  PresentScreen();
  const ArchiveOutcome outcome = work();
  notice.Restore();
  if (outcome == ArchiveOutcome::NoArchiver) {
    ShowError("Das Archivprogramm ARJ ist nicht installiert !");
  } else if (outcome == ArchiveOutcome::Done) {
    ShowMessage({.Column = texts.doneColumn, .Row = 19, .Title = texts.title, .Text = texts.done,
                 .Wait = NoticeWait::kEsc});
  } else {
    ShowError(texts.failed);
  }
}

}  // namespace

std::vector<std::string> DatabaseFileNames(const std::string& dataDir, std::string_view database) {
  const std::string prefix = UpCaseText(database) + ".";
  std::vector<std::string> names;
  for (const HostDirectoryEntry& e : ReadHostDirectory(dataDir)) {
    if (e.Directory || !UpCaseText(e.Shown).starts_with(prefix)) continue;
    if (e.Host == kBackupArchive || e.Host == kWorkArchive || e.Host == kWriterLockFile) continue;
    std::error_code ec;
    if (fs::is_regular_file(InData(dataDir, e.Host), ec)) names.push_back(e.Host);
  }
  std::sort(names.begin(), names.end());
  return names;
}

ArchiveOutcome BackupDatabase(const std::string& dataDir, std::string_view database) {
  if (!ToolOnPath(kArchiver)) return ArchiveOutcome::NoArchiver;
  const std::vector<std::string> files = DatabaseFileNames(dataDir, database);
  const std::string archive = InData(dataDir, kBackupArchive), work = InData(dataDir, kWorkArchive);
  if (files.empty() || (EntryExists(archive) && ::access(archive.c_str(), W_OK) != 0)) return ArchiveOutcome::Failed;
  std::error_code ec;
  fs::remove(work, ec);
  // Every failure removes the work file: a copy cut short by a full disk is no archive.
  const auto failed = [&] {
    fs::remove(work, ec);
    return ArchiveOutcome::Failed;
  };
  // ARJ changes a copy; the archive itself is replaced only by a complete, checked new one.
  if (EntryExists(archive) && !fs::copy_file(archive, work, ec)) return failed();
  std::vector<std::string> args = {kArchiver, "a", "-e", "-y", work};
  for (const std::string& f : files) args.push_back(InData(dataDir, f));
  const bool made = RunTool(args, {}, nullptr) == 0 && HoldsFiles(work, dataDir, files);
  if (!made || ::rename(work.c_str(), archive.c_str()) != 0) return failed();
  return ArchiveOutcome::Done;
}

ArchiveOutcome RestoreArchive(const std::string& dataDir) {
  if (!ToolOnPath(kArchiver)) return ArchiveOutcome::NoArchiver;
  const std::string archive = InData(dataDir, kBackupArchive), work = InData(dataDir, kRestoreDirectory);
  std::error_code ec;
  fs::remove_all(work, ec);
  if (!fs::create_directory(work, ec)) return ArchiveOutcome::Failed;
  bool done = RunTool({kArchiver, "e", "-y", archive, work + "/"}, {}, nullptr) == 0;
  std::vector<std::string> names;
  for (const HostDirectoryEntry& e : ReadHostDirectory(work)) {
    if (!e.Directory) names.push_back(e.Host);
  }
  done = done && !names.empty();
  // Every restored file goes in place, or none: one change.
  FileChange change(dataDir);
  for (const std::string& name : names)
    if (name != kWriterLockFile) change.Replace(std::string(kRestoreDirectory) + "/" + name, name);
  done = done && change.Commit();
  fs::remove_all(work, ec);
  return done ? ArchiveOutcome::Done : ArchiveOutcome::Failed;
}

void StartBackup() {
  if (!DatabaseFilesPresent()) {
    ShowMessage({.Column = 13, .Row = 20, .Title = "Fehler",
                 .Text = "Keine Rezeptdatenbank gefunden !  Drücke <ESC>"_cp, .Wait = NoticeWait::kEsc});
    return;
  }
  ScreenGuard screen({.FullScreenArea = true});
  OpenArchiveWindow("Backup starten",
                    "\n Sie möchten eine Sicherheitskopie Ihrer Rezepte durchführen.\n"
                    "\n Dies kann je nach Rechnerleistung und Rezeptanzahl, einige Minuten dauern.\n"
                    "\n Wenn Sie fortfahren möchten, drücken Sie bitte die Taste <F10>.\n"
                    " Um kein Backup durchzuführen, drücken Sie bitte die Taste <ESC>.\n"_cp);
  if (!ConfirmWithF10("BACKUP")) return;
  screen.Restore();
  RunArchiver({15, "Backup", "  Backup wird durchgeführt. Bitte warten..."_cp, 14,
               " OK. Backup durchgeführt. Drücken Sie <ESC>."_cp, "Backup konnte nicht durchgeführt werden !"_cp},
              [] { return BackupDatabase(Paths().DataDir, Paths().CurrentDatabase); });
}

void StartRestore() {
  ScreenGuard screen({.FullScreenArea = true});
  OpenArchiveWindow("Restaurierung starten",
                    "\n Sie möchten gesicherte Rezepte restaurieren.\n"
                    "\n Bitte sind Sie sich im klaren darüber, daß alle Eingaben seit dem letzten\n"
                    " Backup dadurch verloren gehen !\n"
                    "\n Sie sollten diese Funktion also nur nutzen, wenn Sie z.B. aus versehen\n"
                    " Rezepte gelöscht haben etc. !\n"
                    "\n Die Restaurierung kann je nach Rechnerleistung und Rezeptanzahl, einige\n"
                    " Minuten dauern.\n"
                    "\n Wenn Sie fortfahren möchten, drücken Sie bitte die Taste <F10>.\n"
                    " Um keine Restauration durchzuführen, drücken Sie bitte die Taste <ESC>.\n"_cp);
  if (!ConfirmWithF10("RESTAURAT")) return;
  screen.Restore();
  if (!FileExists(ResolvePath(Paths().DataDir + std::string(kBackupArchive)))) {
    ShowError("Keine Backup-Datei gefunden !");
    return;
  }
  RunArchiver({12, "Restauration", "  Restauration wird durchgeführt. Bitte warten..."_cp, 11,
               "  OK. Restauration durchgeführt. Drücken Sie <ESC>."_cp,
               "Restauration konnte nicht durchgeführt werden !"_cp},
              [] { return RestoreArchive(Paths().DataDir); });
}

}  // namespace tellario
