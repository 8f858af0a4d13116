#include "extras/file_functions.h"

#include <algorithm>
#include <string>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/work_files.h"
#include "extras/text_editor.h"
#include "platform/cp437.h"
#include "platform/host_names.h"
#include "platform/process.h"
#include "ui/file_dialog.h"
#include "ui/output_file.h"
#include "ui/picklist.h"
#include "ui/printer.h"
#include "ui/screen.h"
#include "ui/text_viewer.h"
#include "ui/windows.h"

namespace tellario {
namespace {

constexpr std::string_view kListFile = work_file::kList;
constexpr std::string_view kSaveLabel = "Speichern unter...";

void SetHint(std::string_view hint) {
  ClearHotkeyBar();
  AddHotkey(key::kEsc, "ESC", "Abbruch");
  AddHotkey(0, "", hint);
  DrawHotkeyBar();
}

// The file chosen in the current directory; empty after Esc or for a missing
// file, which gets its notice.
std::string ChooseExistingFile(std::string_view hint, bool showCursor) {
  SetHint(hint);
  if (showCursor) CursorOn();
  const std::string path = ChooseFile("", "");
  if (showCursor) CursorOff();
  if (path.empty()) return {};
  if (FileExists(path)) return path;
  ShowMessage({.Column = 13,
               .Row = 20,
               .Title = "Fehler",
               .Text = "Datei nicht gefunden !  Drücke <ESC>"_cp,
               .Wait = NoticeWait::kEsc});
  return {};
}

void ShowChosenFile() {
  const std::string path = ChooseExistingFile("Datei zum anzeigen wählen..."_cp, true);
  if (!path.empty()) ShowTextFile(path, "", "ZEIGASCII");
}

void DeleteChosenFile() {
  const std::string path = ChooseExistingFile("Datei zum löschen wählen..."_cp, false);
  if (path.empty()) return;
  if (IsFileInUse(path)) {
    ShowError("Die Datei " + HostNameToScreen(FileNameOf(path)) + " ist in Gebrauch und wird nicht gelöscht !"_cp);
    return;
  }
  const std::string q = "Datei " + HostNameToScreen(path.substr(path.find_last_of('/') + 1)) + " wirklich löschen"_cp;
  if (AskYesNo(std::max(1, 34 - static_cast<int>(q.size()) / 2), 19, "Datei löschen"_cp, q)) DeleteFile(path);
}

void PrintChosenFile() {
  const std::string path = ChooseExistingFile("Datei zum drucken wählen..."_cp, true);
  if (!path.empty()) PrintOutsideFile(path);
}

// The outside editor, without arguments; for a new text in the directory of its program.
void RunOutsideEditor(bool inItsDirectory) {
  const std::string editor = Config().ExternalEditor;
  const std::string before = CurrentDirectory();
  const std::string program = HostPath(editor);
  const auto slash = program.find_last_of('/');
  // A directory that cannot be entered leaves the editor in the current one.
  if (inItsDirectory && slash != std::string::npos)
    (void)ChangeDirectory(ScreenNameToHost(program.substr(0, std::max<std::size_t>(slash, 1))));
  RunProgram(editor, true, true, true);
  (void)ChangeDirectory(before);  // where the program was a moment ago: there is no better place to go back to
}

void CreateText() {
  if (Config().ExternalEditor.empty()) {
    EditText("Text anlegen", kSaveLabel, "", "");
  } else {
    RunOutsideEditor(true);
  }
}

void EditChosenText() {
  if (Config().ExternalEditor.empty()) {
    EditText("Text editieren", kSaveLabel, "", "*.*");
  } else {
    RunOutsideEditor(false);
  }
}

}  // namespace

void ShowFileFunctions() {
  SetHint("Wählen Sie die Rezept-Datenbank..."_cp);
  if (!WriteListFile(kListFile,
                     " Datei anzeigen...  \r\n Datei löschen...  \r\n Datei anlegen...  \r\n"
                     " Datei editieren...  \r\n Datei drucken...  \r\n"_cp))
    return;
  const std::string answer = ShowPickList("NNNNNNN", "Datei-Funktionen", kListFile);
  DeleteFile(kListFile);
  switch (PickListNumber(answer)) {
    case 1: ShowChosenFile(); break;
    case 2: DeleteChosenFile(); break;
    case 3: CreateText(); break;
    case 4: EditChosenText(); break;
    case 5: PrintChosenFile(); break;
    default: break;
  }
}

void EditShoppingList() {
  EditText("Einkaufsliste bearbeiten", kSaveLabel, Paths().ProgramDir + "/AUSGABE", "EINKAUF.LST");
}

}  // namespace tellario
