#include "extras/settings.h"

#include "base/config.h"
#include "base/textutil.h"
#include "platform/cp437.h"
#include "ui/input_form.h"
#include "ui/printer.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {

namespace {

enum Field { kEditor, kPort, kPageFeed, kUmlauts, kMealMaster, kScreenSaver, kNoExitQuestion, kTips };

InputForm SettingsForm(const ProgramConfig& c) {
  InputForm form;
  form.HelpTopic = "SYSCFG";
  // Only the port is capitalised: the editor is a command line, and command
  // and file names keep their case on this system.
  form.Fields = {{8, 8, "Externer-Editor", 51, c.ExternalEditor},
                 {12, 10, "Druckerport", 4, c.PrinterPort, FieldKind::kText, true},
                 {9, 12, "Seitenvorschub", 40, c.PageFeed},
                 {8, 14, "Umlautkonverter [ ]", 0, c.UmlautConverter, FieldKind::kCheckBox},
                 {43, 14, "Mealmaster Einheiten [ ]", 0, c.MealMasterUnits, FieldKind::kCheckBox},
                 {6, 16, "Bildschirmschoner", 3, std::to_string(c.ScreenSaverMinutes)},
                 {40, 16, "Keine Programmendefrage [ ]", 0, c.NoExitQuestion, FieldKind::kCheckBox},
                 {40, 18, "Tip's bei Programmstart [ ]", 0, c.TipsAtStart, FieldKind::kCheckBox}};
  form.Check = [](const std::vector<FormField>& fields) {
    if (IsPrinterPort(fields[kPort].Value)) return true;
    ShowMessage({.Column = 17,
                 .Row = 20,
                 .Title = "Fehler",
                 .Text = "Druckerport nicht vorhanden ! Drück <ESC>"_cp,
                 .Wait = NoticeWait::kEsc});
    return false;
  };
  return form;
}

std::string CheckBoxValue(const FormField& f) { return IsChecked(f) ? "X" : " "; }

void StoreSettings(const std::vector<FormField>& fields, ProgramConfig& c) {
  c.ExternalEditor = CutTo(fields[kEditor].Value, 80);
  c.PrinterPort = CutTo(fields[kPort].Value, 10);
  c.PageFeed = CutTo(fields[kPageFeed].Value, 40);
  c.UmlautConverter = CheckBoxValue(fields[kUmlauts]);
  c.MealMasterUnits = CheckBoxValue(fields[kMealMaster]);
  long long minutes = 0;
  c.ScreenSaverMinutes = ParseInt(fields[kScreenSaver].Value, minutes) ? static_cast<int>(minutes) : 0;
  c.NoExitQuestion = CheckBoxValue(fields[kNoExitQuestion]);
  c.TipsAtStart = CheckBoxValue(fields[kTips]);
}

}  // namespace

void ShowSettings() {
  ScreenGuard beforeForm({.FullScreenArea = true});
  SetHotkey(1, key::kF1, "F1", "Hilfe");
  SetHotkey(2, key::kEsc, "ESC", "Abbruch");
  SetHotkey(3, key::kF10, "F10", "Speichern");
  DrawHotkeyBar();
  OpenWindow({.Left = 4, .Top = 6, .Right = 76, .Bottom = 20, .TopTitle = " System-Einstellungen "});
  InputForm form = SettingsForm(Config());
  const bool accepted = RunInputForm(form);
  beforeForm.Restore();
  if (!accepted) return;
  StoreSettings(form.Fields, Config());
  SetActiveUnitTable();
  SaveConfig();
}

}  // namespace tellario
