#include "shell/startup.h"

#include <optional>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/work_files.h"
#include "extras/launcher.h"
#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/host_names.h"
#include "platform/writer_lock.h"
#include "shell/main_menu.h"
#include "store/recipe_save.h"
#include "store/record_batch.h"
#include "ui/printer.h"
#include "ui/screen.h"
#include "ui/session.h"
#include "ui/windows.h"

namespace tellario {
namespace {

void CheckProgramDirectory(const std::string& executableDir) {
  if (SameDirectory(executableDir, CurrentDirectory())) return;
  ShowMessage(
      {.Column = 2,
       .Row = 20,
       .Title = "Fehler",
       .Text = "Starten Sie Tellario aus dem Verzeichnis wo " + HostNameToScreen(ExecutableName()) + " liegt !  <ESC>",
       .Wait = NoticeWait::kEsc});
  TheConsole().EndProgram(0, "", "");
}

// Held for the whole run: a second program on the same directory would
// write into the databases behind this one's back.
std::optional<WriterLock>& TheWriterLock() {
  static std::optional<WriterLock> lock;
  return lock;
}

void LockProgramDirectory() {
  TheWriterLock().reset();  // a new session in this process takes it anew
  TheWriterLock() = TryLockWriter(Paths().DataDir);
  if (TheWriterLock()) return;
  ShowMessage({.Column = 2,
               .Row = 20,
               .Title = "Fehler",
               .Text = "Tellario ist in diesem Verzeichnis bereits geöffnet !  <ESC>"_cp,
               .Wait = NoticeWait::kEsc});
  TheConsole().EndProgram(1, "", "");
}

// Reads the configuration, or writes the defaults when there is none yet.
// A file that is there but cannot be read is left alone: the defaults stay
// in memory and the user's file is not overwritten.
void ReadOrCreateConfig() {
  Config() = ProgramConfig{};
  if (FileExists(kConfigFile)) {
    LoadConfig();
  } else if (!EntryExists(ResolvePath(kConfigFile))) {
    SaveConfig();
  }
  if (Config().TipsAtStart.empty()) Config().TipsAtStart.assign(1, 'X');  // assign(count, char): see input_form.cpp
}

}  // namespace

void InitialiseSession(const std::string& executableDir) {
  FillMainScreenTables();
  InitialisePaths(CurrentDirectory());
  CheckProgramDirectory(executableDir);
  LockProgramDirectory();
  FinishInterruptedRecordWrite(Paths().DataDir);
  FinishInterruptedSave(Paths().DataDir);
  RecoverInterruptedWork(Paths().ProgramDir);
  MakeDirectory("AUSGABE");  // it usually exists already
  ReadOrCreateConfig();
  SetActiveUnitTable();
}

void StartUp(const std::string& executableDir) {
  ResetSession();  // a fresh run: white on black, cleared, the whole screen as text area, cursor shown
  PushScreen();
  SetPrinterRawMode();
  CursorOff();
  ClearHotkeyBar();
  InitialiseSession(executableDir);
  EnsureLauncherMenu();
}

}  // namespace tellario
