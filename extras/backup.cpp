#include "extras/backup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <system_error>
#include <utility>

#include "base/config.h"
#include "base/file_change.h"
#include "base/file_journal.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "base/work_files.h"
#include "databases/reorganise_dialogs.h"
#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/host_names.h"
#include "platform/process.h"
#include "platform/writer_lock.h"
#include "ui/clock.h"
#include "ui/help.h"
#include "ui/keyboard.h"
#include "ui/progress_bar.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {
namespace {

namespace fs = std::filesystem;

constexpr const char* kArchiver = "arj";
// Work names in the data directory: the archive being made, the files being restored.
constexpr std::string_view kWorkArchive = work_file::kBackupArchive;
constexpr std::string_view kRestoreDirectory = work_file::kRestoreDirectory;

struct ArchivedFile {
  std::string Name;
  std::uintmax_t Size;
};

std::string InData(const std::string& dataDir, std::string_view name) {
  std::string path = dataDir;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + std::string(name);
}

// Name and size of every file in the archive in its order, from ARJ's verbose
// listing: a line "NNN) NAME", then one whose third field is the original size.
std::vector<ArchivedFile> ArchiveContents(const std::string& archive) {
  std::string listing;
  std::vector<ArchivedFile> contents;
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
      contents.push_back({name, std::stoull(size)});
    name.clear();
  }
  return contents;
}

bool HoldsFiles(const std::string& archive, const std::string& dataDir, const std::vector<std::string>& files) {
  const auto contents = ArchiveContents(archive);
  for (const std::string& file : files) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(InData(dataDir, file), ec);
    const auto found =
        std::find_if(contents.begin(), contents.end(), [&](const ArchivedFile& f) { return f.Name == file; });
    if (ec || found == contents.end() || found->Size != size) return false;
  }
  return true;
}

// Runs ARJ over files of these sizes, in the order it takes them, telling
// progress how far it is from its output.
int RunArchiverTool(const std::vector<std::string>& args, const std::vector<std::uintmax_t>& sizes,
                    const WorkProgress& progress) {
  if (!progress) return RunTool(args, {}, nullptr);
  ArjProgressReader reader(sizes, progress);
  return RunToolStreaming(args, {}, [&](std::string_view piece) { reader.Read(piece); });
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
// The bar below it shows the share of the files ARJ has worked through.
void RunArchiver(const ArchiverTexts& texts, const std::function<ArchiveOutcome(const WorkProgress&)>& work) {
  ScreenGuard notice({.FullScreenArea = true});
  ShowMessage({.Column = texts.workingColumn,
               .Row = 4,
               .Title = texts.title,
               .Text = texts.working,
               .Wait = NoticeWait::kNone});
  ArchiveOutcome outcome;
  {
    ProgressBar bar({.Row = 7, .Title = texts.title});
    bar.Update(0, 1);
    outcome = work(bar.Reporter());
  }
  notice.Restore();
  if (outcome == ArchiveOutcome::NoArchiver) {
    ShowError("Das Archivprogramm ARJ ist nicht installiert !");
  } else if (outcome == ArchiveOutcome::Done) {
    ShowMessage(
        {.Column = texts.doneColumn, .Row = 19, .Title = texts.title, .Text = texts.done, .Wait = NoticeWait::kEsc});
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

ArjProgressReader::ArjProgressReader(std::vector<std::uintmax_t> sizes, WorkProgress progress)
    : sizes_(std::move(sizes)), progress_(std::move(progress)) {
  for (const std::uintmax_t s : sizes_) total_ += s;
}

void ArjProgressReader::Read(std::string_view piece) {
  for (const char c : piece) {
    if (c != '\b' && c != '\n' && c != '\r') {
      token_ += c;
      continue;
    }
    Take(token_);
    token_.clear();
  }
}

void ArjProgressReader::Take(std::string_view token) {
  const auto first = token.find_first_not_of(' ');
  if (first == std::string_view::npos) return;
  token.remove_prefix(first);
  if (token.starts_with("Adding ") || token.starts_with("Extracting ")) {
    before_ += Current();
    ++file_;
    percent_ = 0;
  } else if (token.size() >= 2 && token.back() == '%' && file_ > 0 &&
             std::all_of(token.begin(), token.end() - 1, ::isdigit)) {
    percent_ = std::min(100, std::stoi(std::string(token.substr(0, token.size() - 1))));
  } else {
    return;
  }
  progress_(std::min(total_, before_ + Current() * static_cast<std::uintmax_t>(percent_) / 100), total_);
}

ArchiveOutcome BackupDatabase(const std::string& dataDir, std::string_view database, const WorkProgress& progress) {
  if (!ToolOnPath(kArchiver)) return ArchiveOutcome::NoArchiver;
  const std::vector<std::string> files = DatabaseFileNames(dataDir, database);
  const std::string archive = InData(dataDir, kBackupArchive), work = InData(dataDir, kWorkArchive);
  if (files.empty() || (EntryExists(archive) && ::access(archive.c_str(), W_OK) != 0)) return ArchiveOutcome::Failed;
  DeleteFile(work);
  // Every failure removes the work file: a copy cut short by a full disk is no archive.
  const auto failed = [&] {
    DeleteFile(work);
    return ArchiveOutcome::Failed;
  };
  std::error_code ec;
  // ARJ changes a copy; the archive itself is replaced only by a complete, checked new one.
  if (EntryExists(archive) && !fs::copy_file(archive, work, ec)) return failed();
  std::vector<std::string> args = {kArchiver, "a", "-e", "-y", work};
  std::vector<std::uintmax_t> sizes;
  for (const std::string& f : files) {
    args.push_back(InData(dataDir, f));
    sizes.push_back(fs::file_size(args.back(), ec));
  }
  const bool made = RunArchiverTool(args, sizes, progress) == 0 && HoldsFiles(work, dataDir, files);
  // Synced before the rename, and the rename synced: a power cut leaves the old archive or the new one whole.
  if (!made || !SyncFile(work) || !CommitRename(work, archive)) return failed();
  return ArchiveOutcome::Done;
}

ArchiveOutcome RestoreArchive(const std::string& dataDir, const WorkProgress& progress) {
  if (!ToolOnPath(kArchiver)) return ArchiveOutcome::NoArchiver;
  const std::string archive = InData(dataDir, kBackupArchive), work = InData(dataDir, kRestoreDirectory);
  RemoveTree(work);
  std::error_code ec;
  if (!fs::create_directory(work, ec)) return ArchiveOutcome::Failed;
  file_journal::MadeDirectory(work);
  std::vector<std::uintmax_t> sizes;
  if (progress)
    for (const ArchivedFile& f : ArchiveContents(archive)) sizes.push_back(f.Size);
  bool done = RunArchiverTool({kArchiver, "e", "-y", archive, work + "/"}, sizes, progress) == 0;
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
  RemoveTree(work);
  return done ? ArchiveOutcome::Done : ArchiveOutcome::Failed;
}

void StartBackup() {
  if (!DatabaseFilesPresent()) {
    ShowNoRecipeBase();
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
  RunArchiver(
      {15, "Backup", "  Backup wird durchgeführt. Bitte warten..."_cp, 14,
       " OK. Backup durchgeführt. Drücken Sie <ESC>."_cp, "Backup konnte nicht durchgeführt werden !"_cp},
      [](const WorkProgress& progress) { return BackupDatabase(Paths().DataDir, Paths().CurrentDatabase, progress); });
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
  RunArchiver(
      {12, "Restauration", "  Restauration wird durchgeführt. Bitte warten..."_cp, 11,
       "  OK. Restauration durchgeführt. Drücken Sie <ESC>."_cp, "Restauration konnte nicht durchgeführt werden !"_cp},
      [](const WorkProgress& progress) { return RestoreArchive(Paths().DataDir, progress); });
}

}  // namespace tellario
